// Start-up timer: starts a program on the X display and prints, in milliseconds, the time
// from its start until its first window is mapped; then ends it.
//
//   map_timer PROGRAM [ARGUMENT...]

#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: map_timer PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "map_timer: no X display\n");
        return 1;
    }
    // Every window mapped on the screen, whether a window manager frames it or not.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    if (child < 0)
        return 1;
    int status = 0;
    for (;;) {
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "map_timer: %s ended without a window\n", argv[1]);
            return 1;
        }
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != MapNotify)
                continue;
            const auto mapped = std::chrono::steady_clock::now();
            std::printf("%.1f\n",
                        std::chrono::duration<double, std::milli>(mapped - start).count());
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return 0;
        }
        // Waits for the next event, or a moment, so that a child's end is seen.
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(ConnectionNumber(display), &readable);
        timeval moment{0, 20000};
        select(ConnectionNumber(display) + 1, &readable, nullptr, nullptr, &moment);
    }
}
