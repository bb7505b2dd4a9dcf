#include "early_start.h"

#include "pictures/builtin_pictures.h"

#include <QList>
#include <QThread>

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <pthread.h>
#include <sched.h>

#include <system_error>

namespace tavro::desktop {
namespace {

// The libraries the toolkit's plugin for the first window system it tries links:
// loading and relocating them is most of what loading the plugin costs.
QList<const char*> windowSystemLibraries(const QByteArray& windowSystems)
{
    const QByteArray first = windowSystems.split(';').value(0).split(':').value(0).trimmed();
    if (first == "xcb")
        return {"libQt6XcbQpa.so.6", "libXcursor.so.1"};
    return {};
}

// Keeps `thread` off the core the calling thread runs on, where there is another: its
// work pays only beside the main thread's, and a scheduler may otherwise queue both on
// one core while another stands idle (seen on a two-core machine, costing the start its
// whole gain). The thread is short-lived; the restriction ends with it.
void keepOffThisCore(std::thread& thread)
{
    cpu_set_t others;
    CPU_ZERO(&others);
    const int here = sched_getcpu();
    if (here < 0 || sched_getaffinity(0, sizeof others, &others) != 0)
        return;
    CPU_CLR(here, &others);
    if (CPU_COUNT(&others) > 0)
        pthread_setaffinity_np(thread.native_handle(), sizeof others, &others);
}

} // namespace

EarlyStart::EarlyStart(const QByteArray& windowSystems)
{
    // Qt takes the first thread that asks for its thread data for the main thread; the
    // thread below reads the preview through Qt, so this one asks first.
    QThread::currentThread();
    const QList<const char*> libraries = windowSystemLibraries(windowSystems);
    try {
        thread_ = std::thread([libraries] {
            // Kept loaded: the toolkit takes them over. One that is missing is the
            // toolkit's to report, when it loads its plugin.
            for (const char* library : libraries)
                dlopen(library, RTLD_LAZY);
            FcInit();
            builtInPreview();
        });
        keepOffThisCore(thread_);
    } catch (const std::system_error&) {
        // No thread to be had: each is done where it is first needed.
    }
}

void EarlyStart::join()
{
    if (thread_.joinable())
        thread_.join();
}

} // namespace tavro::desktop
