/* The side-by-side benchmark's X client, started before the program it
 * times, on the same display:
 *
 *   sbs_probe start [--frame] [--timeout S] [--log FILE] -- PROGRAM ARGS...
 *       Selects SubstructureNotify on the root, starts PROGRAM in a process
 *       group of its own and prints one line
 *           MAP_MS FRAME_MS WINDOW_PID WINDOW PROGRAM_PID
 *       MAP_MS: from just before the spawn to the MapNotify of the first
 *       managed top-level (a root child that is not override-redirect:
 *       the window manager's frame, or the window itself without one)
 *       holding a client window of the program: its _NET_WM_PID is the
 *       started process or one of its descendants (a window without the
 *       property counts too: nothing else makes windows on this display).
 *       FRAME_MS (with --frame, else -1): to the first read of the client
 *       window's pixels that holds at least two colours, i.e. more than the
 *       background the server fills on map; the window is read every
 *       0.25 ms from the map on. The program is left running, its output
 *       appended to FILE (default: discarded).
 *   sbs_probe move COUNT STEP_MS X Y [WIDTH]
 *       Warps the pointer COUNT times, STEP_MS apart on the absolute clock,
 *       along rows WIDTH pixels long (default 400), 10 pixels apart, from
 *       (X, Y): the server reports each warp as a pointer motion.
 *       Prints the wall time in nanoseconds. */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* The parent of a process, from /proc/PID/stat (its name may hold spaces). */
static long parent_of(long pid) {
    char path[64], buf[512];
    snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    FILE* f = fopen(path, "r");
    if (!f)
        return -1;
    size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    buf[n] = 0;
    char* close_paren = strrchr(buf, ')');
    long ppid = -1;
    if (close_paren && sscanf(close_paren + 2, "%*c %ld", &ppid) != 1)
        ppid = -1;
    return ppid;
}

static int descends_from(long pid, long ancestor) {
    for (int depth = 0; pid > 1 && depth < 64; ++depth, pid = parent_of(pid))
        if (pid == ancestor)
            return 1;
    return 0;
}

static Atom net_wm_pid;

/* 1 with *pid set (0 when the window does not name one) for a client
 * window: one with WM_CLASS or _NET_WM_PID. */
static int client_pid(Display* d, Window w, long* pid) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = NULL;
    *pid = 0;
    int has_pid = XGetWindowProperty(d, w, net_wm_pid, 0, 1, False, XA_CARDINAL, &type, &format,
                                     &count, &after, &data) == Success &&
                  type == XA_CARDINAL && count == 1;
    if (has_pid)
        *pid = (long)*(unsigned long*)data;
    if (data)
        XFree(data);
    if (has_pid)
        return 1;
    XClassHint hint;
    if (XGetClassHint(d, w, &hint)) {
        XFree(hint.res_name);
        XFree(hint.res_class);
        return 1;
    }
    return 0;
}

/* The program's client window at or under w (the window manager's frame
 * nests it a level or two down), or None. */
static Window find_client(Display* d, Window w, long program, long* pid, int depth) {
    if (client_pid(d, w, pid))
        return (*pid == 0 || descends_from(*pid, program)) ? w : None;
    if (depth == 0)
        return None;
    Window root, parent, *children = NULL, found = None;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &n))
        return None;
    for (unsigned int i = 0; i < n && found == None; ++i)
        found = find_client(d, children[i], program, pid, depth - 1);
    if (children)
        XFree(children);
    return found;
}

static int ignore_errors(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0;
}

/* At least two colours in the window's pixels (0 when it cannot be read). */
static int painted(Display* d, Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable)
        return 0;
    XImage* img = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!img)
        return 0;
    int two = 0;
    unsigned long first = XGetPixel(img, 0, 0);
    for (int y = 0; y < a.height && !two; ++y)
        for (int x = 0; x < a.width && !two; ++x)
            two = XGetPixel(img, x, y) != first;
    XDestroyImage(img);
    return two;
}

static int start(int argc, char** argv) {
    int frame = 0, timeout_s = 20, i = 0;
    const char* log = "/dev/null";
    for (; i < argc && strcmp(argv[i], "--") != 0; ++i) {
        if (strcmp(argv[i], "--frame") == 0)
            frame = 1;
        else if (strcmp(argv[i], "--timeout") == 0 && i + 1 < argc)
            timeout_s = atoi(argv[++i]);
        else if (strcmp(argv[i], "--log") == 0 && i + 1 < argc)
            log = argv[++i];
    }
    if (i + 1 >= argc) {
        fprintf(stderr, "sbs_probe start: no program\n");
        return 2;
    }
    char** program_argv = argv + i + 1;
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "sbs_probe: no display\n");
        return 1;
    }
    XSetErrorHandler(ignore_errors); /* windows may go while we look at them */
    net_wm_pid = XInternAtom(d, "_NET_WM_PID", False);
    Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    /* The program's output goes to the log (or nowhere), never to ours:
     * our reader waits for our output to end, not for the program. */
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, log, O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid;
    const double t0 = now_ms();
    if (posix_spawnp(&pid, program_argv[0], &files, &attr, program_argv, environ) != 0) {
        fprintf(stderr, "sbs_probe: cannot start %s\n", program_argv[0]);
        return 1;
    }
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&files);

    double map_ms = -1, frame_ms = -1;
    long wpid = 0;
    Window client = None;
    struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
    while (client == None && now_ms() - t0 < timeout_s * 1e3) {
        if (!XPending(d)) {
            poll(&p, 1, 100);
            continue;
        }
        XEvent e;
        XNextEvent(d, &e);
        const double t = now_ms();
        if (e.type != MapNotify || e.xmap.event != root || e.xmap.override_redirect)
            continue;
        client = find_client(d, e.xmap.window, pid, &wpid, 3);
        if (client != None)
            map_ms = t - t0;
    }
    if (client == None) {
        fprintf(stderr, "sbs_probe: no window of %s within %d s\n", program_argv[0], timeout_s);
        printf("-1 -1 0 0 %ld\n", (long)pid);
        return 1;
    }
    while (frame && now_ms() - t0 < timeout_s * 1e3) {
        if (painted(d, client)) {
            frame_ms = now_ms() - t0;
            break;
        }
        struct timespec pause = {0, 250000};
        nanosleep(&pause, NULL);
    }
    printf("%.3f %.3f %ld %lu %ld\n", map_ms, frame_ms, wpid ? wpid : (long)pid,
           (unsigned long)client, (long)pid);
    XCloseDisplay(d);
    return 0;
}

static int move(int argc, char** argv) {
    if (argc < 4) {
        fprintf(stderr, "sbs_probe move COUNT STEP_MS X Y [WIDTH]\n");
        return 2;
    }
    const int count = atoi(argv[0]), x = atoi(argv[2]), y = atoi(argv[3]);
    const int width = argc > 4 && atoi(argv[4]) > 0 ? atoi(argv[4]) : 400;
    const long step_ns = (long)(atof(argv[1]) * 1e6);
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "sbs_probe: no display\n");
        return 1;
    }
    Window root = DefaultRootWindow(d);
    struct timespec t, start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    t = start;
    for (int i = 0; i < count; ++i) {
        XWarpPointer(d, None, root, 0, 0, 0, 0, x + i % width, y + i / width * 10);
        XFlush(d);
        t.tv_nsec += step_ns;
        while (t.tv_nsec >= 1000000000L) {
            t.tv_nsec -= 1000000000L;
            ++t.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, NULL);
    }
    XSync(d, False);
    struct timespec end;
    clock_gettime(CLOCK_MONOTONIC, &end);
    printf("%ld\n", (end.tv_sec - start.tv_sec) * 1000000000L + (end.tv_nsec - start.tv_nsec));
    XCloseDisplay(d);
    return 0;
}

int main(int argc, char** argv) {
    if (argc >= 2 && strcmp(argv[1], "start") == 0)
        return start(argc - 2, argv + 2);
    if (argc >= 2 && strcmp(argv[1], "move") == 0)
        return move(argc - 2, argv + 2);
    fprintf(stderr,
            "usage: sbs_probe start [--frame] [--timeout S] [--log FILE] -- PROGRAM ARGS...\n"
            "       sbs_probe move COUNT STEP_MS X Y [WIDTH]\n");
    return 2;
}
