// The reliability trials' hand on the X server, where timing matters more
// than a shell can give: finding a process's window, closing it as a window
// manager would and killing the process a chosen time later, and counting
// the windows of a title.
//
//   xtrial window PID TIMEOUT_MS       prints PID's viewable top-level window
//   xtrial close WINDOW PID X Y DELAY_US
//       moves WINDOW to X,Y, asks it to close (WM_DELETE_WINDOW) and sends
//       PID SIGKILL DELAY_US microseconds after the server has the request;
//       a negative delay waits for PID to end instead. Prints the microseconds
//       from the request to the kill (or to the end), and whether PID was
//       still running when it was killed.
//   xtrial close WINDOW PID X Y -1 DIR
//       the same without a kill, printing also when files of DIR were opened
//       for writing, created and renamed into ("lock T", "temp T", "rename T"),
//       which is where the save lies.
//   xtrial count TITLE                 prints how many viewable windows have TITLE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int usage() {
    std::fputs(
        "usage: xtrial window PID TIMEOUT_MS | close WINDOW PID X Y DELAY_US | count TITLE\n",
        stderr);
    return 2;
}

int64_t now_us() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t{ts.tv_sec} * 1000000 + ts.tv_nsec / 1000;
}

// A window that goes away while it is looked at is simply not counted.
int ignore_errors(Display*, XErrorEvent*) {
    return 0;
}

std::vector<Window> top_levels(Display* dpy) {
    Window root = DefaultRootWindow(dpy), parent = 0, *children = nullptr;
    unsigned n = 0;
    std::vector<Window> out;
    if (XQueryTree(dpy, root, &root, &parent, &children, &n)) {
        out.assign(children, children + n);
        XFree(children);
    }
    return out;
}

bool viewable(Display* dpy, Window w) {
    XWindowAttributes a{};
    return XGetWindowAttributes(dpy, w, &a) && a.map_state == IsViewable;
}

long pid_of(Display* dpy, Window w) {
    static const Atom net_wm_pid = XInternAtom(dpy, "_NET_WM_PID", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(dpy, w, net_wm_pid, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        data && format == 32 && count == 1)
        pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return pid;
}

std::string title_of(Display* dpy, Window w) {
    char* name = nullptr;
    std::string out;
    if (XFetchName(dpy, w, &name) && name)
        out = name;
    if (name)
        XFree(name);
    return out;
}

// The windows of the program are the top-level windows themselves (a window
// manager's frame holds them one level down).
std::vector<Window> client_windows(Display* dpy) {
    std::vector<Window> out;
    for (Window top : top_levels(dpy)) {
        if (!viewable(dpy, top))
            continue;
        if (pid_of(dpy, top) > 0 || !title_of(dpy, top).empty()) {
            out.push_back(top);
            continue;
        }
        Window root = 0, parent = 0, *children = nullptr;
        unsigned n = 0;
        if (XQueryTree(dpy, top, &root, &parent, &children, &n)) {
            for (unsigned i = 0; i < n; ++i)
                if (viewable(dpy, children[i]))
                    out.push_back(children[i]);
            XFree(children);
        }
    }
    return out;
}

int find_window(Display* dpy, long pid, int timeout_ms) {
    const int64_t deadline = now_us() + int64_t{timeout_ms} * 1000;
    while (now_us() < deadline) {
        for (Window w : client_windows(dpy))
            if (pid_of(dpy, w) == pid) {
                std::printf("%lu\n", w);
                return 0;
            }
        ::usleep(2000);
    }
    std::fprintf(stderr, "xtrial: no window of process %ld\n", pid);
    return 1;
}

// Reports the save's steps as the directory shows them, until PID ends.
int watch_until_end(int pidfd, int watch, int64_t sent) {
    std::vector<std::string> lines;
    for (;;) {
        pollfd p[2] = {{pidfd, POLLIN, 0}, {watch, POLLIN, 0}};
        if (::poll(p, 2, 120000) <= 0)
            return 1;
        const int64_t t = now_us() - sent;
        if (p[1].revents) {
            alignas(inotify_event) char buf[4096];
            const ssize_t n = ::read(watch, buf, sizeof buf);
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
                const std::string name = e->len ? e->name : "";
                const char* what = nullptr;
                if ((e->mask & IN_OPEN) && name.ends_with(".lock"))
                    what = "lock";
                else if ((e->mask & IN_CREATE) && name.find(".tmp-") != std::string::npos)
                    what = "temp";
                else if ((e->mask & IN_MOVED_TO) && name.ends_with(".reg"))
                    what = "rename";
                if (what)
                    lines.push_back(std::string(what) + " " + std::to_string(t));
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        if (p[0].revents) {
            std::printf("%lld ended\n", static_cast<long long>(t));
            for (const std::string& l : lines)
                std::printf("%s\n", l.c_str());
            return 0;
        }
    }
}

int close_and_kill(Display* dpy, Window w, pid_t pid, int x, int y, long delay_us,
                   const char* watch_dir) {
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0) {
        std::perror("xtrial: pidfd_open");
        return 1;
    }
    int watch = -1;
    if (watch_dir) {
        watch = ::inotify_init1(IN_CLOEXEC);
        if (watch < 0 ||
            ::inotify_add_watch(watch, watch_dir, IN_OPEN | IN_CREATE | IN_MOVED_TO) < 0) {
            std::perror("xtrial: inotify");
            return 1;
        }
    }
    XMoveWindow(dpy, w, x, y);
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy, w, False, NoEventMask, &ev);
    XSync(dpy, False);
    const int64_t sent = now_us();
    if (delay_us < 0 && watch >= 0)
        return watch_until_end(pidfd, watch, sent);
    if (delay_us < 0) {
        pollfd p{pidfd, POLLIN, 0};
        if (::poll(&p, 1, 120000) != 1) {
            std::fprintf(stderr, "xtrial: process %d did not end\n", static_cast<int>(pid));
            return 1;
        }
        std::printf("%lld ended\n", static_cast<long long>(now_us() - sent));
        return 0;
    }
    // Busy-waiting keeps the moment exact to a few microseconds.
    while (now_us() - sent < delay_us) {
    }
    pollfd p{pidfd, POLLIN, 0};
    const bool running = ::poll(&p, 1, 0) == 0;
    ::kill(pid, SIGKILL);
    std::printf("%lld %s\n", static_cast<long long>(now_us() - sent), running ? "killed" : "ended");
    return 0;
}

int count(Display* dpy, const char* title) {
    int n = 0;
    for (Window w : client_windows(dpy))
        if (title_of(dpy, w) == title)
            ++n;
    std::printf("%d\n", n);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return usage();
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fputs("xtrial: cannot open the display\n", stderr);
        return 1;
    }
    XSetErrorHandler(ignore_errors);
    const std::string cmd = argv[1];
    int status = 2;
    if (cmd == "window" && argc == 4)
        status = find_window(dpy, std::atol(argv[2]), std::atoi(argv[3]));
    else if (cmd == "close" && (argc == 7 || argc == 8))
        status =
            close_and_kill(dpy, std::strtoul(argv[2], nullptr, 0),
                           static_cast<pid_t>(std::atol(argv[3])), std::atoi(argv[4]),
                           std::atoi(argv[5]), std::atol(argv[6]), argc == 8 ? argv[7] : nullptr);
    else if (cmd == "count" && argc == 3)
        status = count(dpy, argv[2]);
    else
        usage();
    XCloseDisplay(dpy);
    return status;
}
