/*
 * Opens libheif once per process and fills the function table from it, or yields null.
 */
#include "heif_library.h"

#include <dlfcn.h>

#include <optional>

namespace tavro {
namespace {

std::optional<HeifLibrary> openLibrary()
{
    // Kept open for the rest of the run: decoded pictures are released through it.
    void* handle = dlopen(TAVRO_LIBHEIF_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return std::nullopt;
    HeifLibrary library;
    bool complete = true;
#define TAVRO_HEIF_RESOLVE(name)                                                                   \
    library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, #name));                 \
    complete = complete && library.name;
    TAVRO_HEIF_FUNCTIONS(TAVRO_HEIF_RESOLVE)
#undef TAVRO_HEIF_RESOLVE
    if (!complete) {
        // One missing symbol refuses the whole library: the handle is closed and null is returned,
        // never a partly filled table.
        dlclose(handle);
        return std::nullopt;
    }
    // heif_init runs once, and only after every function has resolved.
    library.heif_init(nullptr);
    return library;
}

} // namespace

const HeifLibrary* heifLibrary()
{
    // A function-local static is initialised once, even under concurrent first calls.
    static const std::optional<HeifLibrary> library = openLibrary();
    return library ? &*library : nullptr;
}

} // namespace tavro
