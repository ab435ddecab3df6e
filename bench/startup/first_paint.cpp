// Times one start of a windowed program from outside: from just before the
// process is created to the first time the X server sees something drawn
// into one of its top-level windows (an XDamage report on a mapped window).
// Prints the microseconds, then ends the program.
//
//   first-paint PROGRAM [ARGUMENTS...]      (DISPLAY names an X server, e.g. Xvfb)
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

namespace {

long long nowMicroseconds()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;  // a window may be gone before it is watched
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: first-paint PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "first-paint: cannot open the display\n");
        return 2;
    }
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "first-paint: the X server has no DAMAGE extension\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const long long start = nowMicroseconds();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }

    // Every top-level window is watched from its creation, so that no
    // drawing between map and watch is missed; only a mapped one counts.
    std::map<Window, bool> mapped;
    long long painted = -1;
    while (painted < 0) {
        while (!XPending(display)) {
            int status = 0;
            if (waitpid(child, &status, WNOHANG) == child) {
                std::fprintf(stderr, "first-paint: %s ended before painting\n", argv[1]);
                return 1;
            }
            if (nowMicroseconds() - start > 60 * 1000000LL) {
                std::fprintf(stderr, "first-paint: nothing painted within a minute\n");
                kill(child, SIGKILL);
                return 1;
            }
            usleep(200);
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
            XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
            mapped[event.xcreatewindow.window] = false;
        } else if (event.type == MapNotify) {
            mapped[event.xmap.window] = true;
        } else if (event.type == damageEvent + XDamageNotify) {
            const auto* damage = reinterpret_cast<XDamageNotifyEvent*>(&event);
            if (mapped[damage->drawable])
                painted = nowMicroseconds();
            XDamageSubtract(display, damage->damage, None, None);
        }
    }
    std::printf("%lld\n", painted - start);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    return 0;
}
