// tavro-heif: decodes HEIC, HEIF and AVIF files for Tavro's picture loader, which starts
// it with its socket as descriptor 3. A few hundred bytes of a hostile file can make
// libheif or its decoders allocate hundreds of megabytes before they find it damaged;
// here the system caps what they may hold, and the loader kills the process when it is
// overdue or no longer wanted.
#include "heif_helper_protocol.h"
#include "heif_library.h"
#include "heif_service.h"

#include <malloc.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <new>
#include <string>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVRO_HELPER_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TAVRO_HELPER_CHECKED 1
#endif

#ifdef TAVRO_HELPER_CHECKED
#include <sanitizer/allocator_interface.h>

#include <atomic>
#endif

namespace {

using tavro::heif_helper::kExitOverCap;

#ifdef TAVRO_HELPER_CHECKED
// Checked builds reserve terabytes of address space for their shadow memory, so the
// system's limit cannot serve; the allocations are counted instead, and one that takes
// the process past its cap ends it before the memory is touched.
std::atomic<long long> held{0};
std::atomic<long long> cap{0}; // 0: no cap yet

void onMalloc(const volatile void*, std::size_t size)
{
    const long long now = held.fetch_add((long long)size) + (long long)size;
    const long long limit = cap.load();
    if (limit > 0 && now > limit)
        _exit(kExitOverCap);
}

void onFree(const volatile void* pointer)
{
    held.fetch_sub((long long)__sanitizer_get_allocated_size(const_cast<const void*>(pointer)));
}

void capAt(std::uint64_t bytes)
{
    cap = held.load() + (long long)bytes;
}

void startCounting()
{
    __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree);
}
#else
// The process's data (heap, anonymous mappings, thread stacks) in bytes, as the kernel
// counts it against RLIMIT_DATA.
std::uint64_t dataBytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmData:", 0) == 0)
            return std::stoull(line.substr(7)) << 10;
    return 0;
}

// The cap is what the process holds now plus `bytes`: the libraries, their threads and
// what earlier files left in the heap stay outside what one file may cost.
void capAt(std::uint64_t bytes)
{
    const rlimit limit{dataBytes() + bytes, RLIM_INFINITY};
    if (setrlimit(RLIMIT_DATA, &limit) != 0)
        _exit(kExitOverCap);
}

void startCounting() {}
#endif

} // namespace

int main()
{
    struct stat socket
    {
    };
    if (fstat(3, &socket) != 0 || !S_ISSOCK(socket.st_mode)) {
        std::fputs("tavro-heif is started by Tavro, with its socket as descriptor 3\n", stderr);
        return 2;
    }
    // One heap for every thread: a thread's own heap reserves its room ahead.
    mallopt(M_ARENA_MAX, 1);
    // An allocation that throws ends the process rather than a library's frames.
    std::set_new_handler([] { _exit(kExitOverCap); });
    startCounting();
    tavro::heifLibrary();
    capAt(tavro::heif_helper::capAboveRest(0));
    tavro::heif_helper::serve(
        3, [](std::uint64_t allowance) { capAt(tavro::heif_helper::capAboveRest(allowance)); });
    return 0;
}
