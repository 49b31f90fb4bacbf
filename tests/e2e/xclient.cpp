// Other programs of the desktop, for the e2e tests: each mode is a small X
// client that stands for a kind of program the backend must live with.
//
//   xclient dock HEIGHT       a panel along the top edge that reserves HEIGHT
//                             pixels (_NET_WM_STRUT_PARTIAL)
//   xclient grab-key          holds Ctrl+Alt+P as a global key (XGrabKey)
//   xclient clipboard-manager owns CLIPBOARD_MANAGER and, when asked to
//                             SAVE_TARGETS, copies the CLIPBOARD text and
//                             serves it itself from then on
//   xclient says-wm           a window manager in name only: it announces
//                             itself (_NET_SUPPORTING_WM_CHECK) with
//                             _NET_WM_MOVERESIZE among what it supports, and
//                             then does nothing at all (a manager too busy
//                             to take the pointer in time)
//   xclient watch-root        what a manager and a launcher hear on the root
//                             window: prints each client message sent there,
//                             "message TYPE WINDOW L0 L1 L2 L3 L4" (decimal),
//                             each startup notification message whole,
//                             "startup TEXT", and each change of a root
//                             property with its server time, "property NAME
//                             TIME" (a test's way to read the server's clock)
//
// Each prints "ready" (or "failed") once set up, then runs until killed or
// until its standard input closes.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace {

Display* g_dpy;
Window g_root;

Atom atom(const char* name) {
    return XInternAtom(g_dpy, name, False);
}

int failed_errors = 0;
int count_error(Display*, XErrorEvent*) {
    ++failed_errors;
    return 0;
}

// Runs the event loop until stdin closes, handing each event to `on_event`.
template <class F> void serve(F on_event) {
    for (;;) {
        while (XPending(g_dpy)) {
            XEvent ev;
            XNextEvent(g_dpy, &ev);
            on_event(ev);
        }
        pollfd fds[2] = {{ConnectionNumber(g_dpy), POLLIN, 0}, {0, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0)
            return;
        if (fds[1].revents) {
            char buf[64];
            if (read(0, buf, sizeof buf) <= 0)
                return;
        }
    }
}

int dock(int height) {
    const int width = DisplayWidth(g_dpy, DefaultScreen(g_dpy));
    XSetWindowAttributes a{};
    a.background_pixel = 0x303030;
    Window w = XCreateWindow(g_dpy, g_root, 0, 0, width, height, 0, CopyFromParent, InputOutput,
                             CopyFromParent, CWBackPixel, &a);
    Atom dock_type = atom("_NET_WM_WINDOW_TYPE_DOCK");
    XChangeProperty(g_dpy, w, atom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&dock_type), 1);
    // left, right, top, bottom, then the start and end of each edge's span.
    long strut[12] = {0, 0, height, 0, 0, 0, 0, 0, 0, width - 1, 0, 0};
    XChangeProperty(g_dpy, w, atom("_NET_WM_STRUT_PARTIAL"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(strut), 12);
    XChangeProperty(g_dpy, w, atom("_NET_WM_STRUT"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(strut), 4);
    XMapWindow(g_dpy, w);
    XSync(g_dpy, False);
    std::printf("ready 0x%lx\n", w);
    std::fflush(stdout);
    serve([](XEvent&) {});
    return 0;
}

int grab_key() {
    XSetErrorHandler(count_error);
    XGrabKey(g_dpy, XKeysymToKeycode(g_dpy, XK_p), ControlMask | Mod1Mask, g_root, False,
             GrabModeAsync, GrabModeAsync);
    XSync(g_dpy, False);
    std::printf(failed_errors ? "failed\n" : "ready\n");
    std::fflush(stdout);
    serve([](XEvent&) {});
    return 0;
}

int clipboard_manager() {
    const Atom manager = atom("CLIPBOARD_MANAGER"), clipboard = atom("CLIPBOARD");
    const Atom save_targets = atom("SAVE_TARGETS"), utf8 = atom("UTF8_STRING");
    const Atom targets = atom("TARGETS"), prop = atom("KEEPER_DATA");
    Window w = XCreateSimpleWindow(g_dpy, g_root, 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(g_dpy, manager, w, CurrentTime);
    if (XGetSelectionOwner(g_dpy, manager) != w) {
        std::printf("failed\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    std::string saved;
    bool have = false;
    serve([&](XEvent& ev) {
        if (ev.type != SelectionRequest)
            return;
        XSelectionRequestEvent req = ev.xselectionrequest;
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = req.requestor;
        reply.xselection.selection = req.selection;
        reply.xselection.target = req.target;
        reply.xselection.time = req.time;
        reply.xselection.property = None;
        if (req.selection == manager && req.target == save_targets) {
            // Fetch the owner's text as UTF-8 (small texts: no INCR here).
            XConvertSelection(g_dpy, clipboard, utf8, prop, w, CurrentTime);
            XEvent got;
            do
                XNextEvent(g_dpy, &got);
            while (got.type != SelectionNotify);
            if (got.xselection.property != None) {
                Atom type;
                int format;
                unsigned long n, after;
                unsigned char* data = nullptr;
                XGetWindowProperty(g_dpy, w, prop, 0, 1 << 20, True, AnyPropertyType, &type,
                                   &format, &n, &after, &data);
                if (data) {
                    saved.assign(reinterpret_cast<char*>(data), n);
                    XFree(data);
                    have = true;
                    XSetSelectionOwner(g_dpy, clipboard, w, CurrentTime);
                    std::printf("saved %zu\n", saved.size());
                    std::fflush(stdout);
                }
            }
            reply.xselection.property = req.property;
        } else if (req.selection == clipboard && have && req.target == utf8) {
            XChangeProperty(g_dpy, req.requestor, req.property, utf8, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(saved.data()),
                            static_cast<int>(saved.size()));
            reply.xselection.property = req.property;
        } else if (req.selection == clipboard && have && req.target == targets) {
            Atom list[] = {targets, utf8};
            XChangeProperty(g_dpy, req.requestor, req.property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(list), 2);
            reply.xselection.property = req.property;
        }
        XSendEvent(g_dpy, req.requestor, False, NoEventMask, &reply);
        XFlush(g_dpy);
    });
    return 0;
}

int says_wm() {
    Window w = XCreateSimpleWindow(g_dpy, g_root, -10, -10, 1, 1, 0, 0, 0);
    const Atom check = atom("_NET_SUPPORTING_WM_CHECK");
    XChangeProperty(g_dpy, w, check, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&w), 1);
    Atom supported[] = {atom("_NET_WM_MOVERESIZE")};
    XChangeProperty(g_dpy, g_root, atom("_NET_SUPPORTED"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(supported), 1);
    XChangeProperty(g_dpy, g_root, check, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&w), 1);
    XSync(g_dpy, False);
    std::printf("ready\n");
    serve([](XEvent&) {});
    return 0;
}

int watch_root() {
    XSelectInput(g_dpy, g_root, SubstructureNotifyMask | PropertyChangeMask);
    const Atom begin = atom("_NET_STARTUP_INFO_BEGIN"), more = atom("_NET_STARTUP_INFO");
    XSync(g_dpy, False);
    std::printf("ready\n");
    // Startup messages come in pieces of 20 bytes from one window each,
    // up to a zero byte.
    std::map<Window, std::string> pieces;
    serve([&](XEvent& ev) {
        if (ev.type == PropertyNotify) {
            char* name = XGetAtomName(g_dpy, ev.xproperty.atom);
            std::printf("property %s %lu\n", name ? name : "?", ev.xproperty.time);
            if (name)
                XFree(name);
            return;
        }
        if (ev.type != ClientMessage)
            return;
        const XClientMessageEvent& m = ev.xclient;
        if ((m.message_type == begin || m.message_type == more) && m.format == 8) {
            std::string& text = pieces[m.window];
            if (m.message_type == begin)
                text.clear();
            for (int i = 0; i < 20; ++i) {
                if (m.data.b[i] == 0) {
                    std::printf("startup %s\n", text.c_str());
                    pieces.erase(m.window);
                    return;
                }
                text += m.data.b[i];
            }
            return;
        }
        char* name = XGetAtomName(g_dpy, m.message_type);
        std::printf("message %s %lu %ld %ld %ld %ld %ld\n", name ? name : "?", m.window,
                    m.data.l[0], m.data.l[1], m.data.l[2], m.data.l[3], m.data.l[4]);
        if (name)
            XFree(name);
    });
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    g_dpy = XOpenDisplay(nullptr);
    if (!g_dpy || argc < 2) {
        std::fprintf(stderr,
                     "usage: xclient dock HEIGHT | grab-key | clipboard-manager | watch-root | "
                     "says-wm\n");
        return 2;
    }
    g_root = DefaultRootWindow(g_dpy);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (!std::strcmp(argv[1], "dock") && argc > 2)
        return dock(std::atoi(argv[2]));
    if (!std::strcmp(argv[1], "grab-key"))
        return grab_key();
    if (!std::strcmp(argv[1], "clipboard-manager"))
        return clipboard_manager();
    if (!std::strcmp(argv[1], "watch-root"))
        return watch_root();
    if (!std::strcmp(argv[1], "says-wm"))
        return says_wm();
    return 2;
}
