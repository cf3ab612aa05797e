// map_watch TITLE PROGRAM [ARGS...]
// Starts PROGRAM and prints the seconds from just before its exec to the moment a
// top-level window titled TITLE is mapped on the X display, and then the processor
// seconds (user and system) the program had used by then, which a busy machine changes
// less; then ends the program.
// Exit status 1 when no such window is mapped within 60 seconds.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

bool IsTitled(Display* display, Window window, const char* title) {
    char* name = nullptr;
    const bool match = XFetchName(display, window, &name) && name && std::strcmp(name, title) == 0;
    if (name) XFree(name);
    return match;
}

// Waits for the MapNotify of a window titled `title`; false after `limit`.
bool WaitForMap(Display* display, const char* title, Clock::time_point limit) {
    const int fd = ConnectionNumber(display);
    while (Clock::now() < limit) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && IsTitled(display, event.xmap.window, title)) return true;
        }
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        timeval wait{0, 50'000};
        select(fd + 1, &readable, nullptr, nullptr, &wait);
    }
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: map_watch TITLE PROGRAM [ARGS...]\n");
        return 2;
    }
    // A busy server may refuse a connection now and then; it is not worth a failed run.
    Display* display = nullptr;
    for (int attempt = 0; attempt < 40 && !display; ++attempt) {
        display = XOpenDisplay(nullptr);
        if (!display) usleep(50'000);
    }
    if (!display) {
        std::fprintf(stderr, "map_watch: no X display\n");
        return 2;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[2], argv + 2);
        _exit(127);
    }
    const bool mapped = WaitForMap(display, argv[1], start + std::chrono::seconds(60));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    kill(child, SIGTERM);
    rusage used{};
    wait4(child, nullptr, 0, &used);
    const auto toSeconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    const double processor = toSeconds(used.ru_utime) + toSeconds(used.ru_stime);
    XCloseDisplay(display);
    if (!mapped) {
        std::fprintf(stderr, "map_watch: no window \"%s\" was mapped\n", argv[1]);
        return 1;
    }
    std::printf("%.4f %.4f\n", seconds, processor);
    return 0;
}
