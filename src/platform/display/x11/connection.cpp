// The connection: opening it, the event loop, the clock and the wake pipe.
#include "x11_display.h"

#include "display/x11.h"
#include "errors.h"

#include <X11/XKBlib.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace dw::display {

std::unique_ptr<Display> create_x11_display(const char* display_name) {
    x11::install_error_handler();
    ::Display* dpy = XOpenDisplay(display_name);
    if (!dpy)
        return nullptr;
    return std::make_unique<x11::X11Display>(dpy);
}

} // namespace dw::display

namespace dw::display::x11 {

void Atoms::intern(::Display* dpy) {
    const char* names[] = {
#define DW_X11_NAME(name) #name,
        DW_X11_ATOMS(DW_X11_NAME)
#undef DW_X11_NAME
    };
    Atom* slots[] = {
#define DW_X11_SLOT(name) &name,
        DW_X11_ATOMS(DW_X11_SLOT)
#undef DW_X11_SLOT
    };
    constexpr int n = sizeof(names) / sizeof(names[0]);
    const char* all_names[n + 2];
    Atom* all_slots[n + 2];
    for (int i = 0; i < n; ++i) {
        all_names[i] = names[i];
        all_slots[i] = slots[i];
    }
    all_names[n] = "text/plain;charset=utf-8";
    all_slots[n] = &text_plain_utf8;
    all_names[n + 1] = "text/plain";
    all_slots[n + 1] = &text_plain;
    Atom atoms[n + 2];
    XInternAtoms(dpy, const_cast<char**>(all_names), n + 2, False, atoms);
    for (int i = 0; i < n + 2; ++i)
        *all_slots[i] = atoms[i];
}

namespace {
// MIT-SHM only helps when the server runs on this machine; a TCP connection
// (ssh forwarding included) may reach a server elsewhere whose segment of
// the same number is not ours.
bool connection_is_local(::Display* dpy) {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    return getsockname(ConnectionNumber(dpy), reinterpret_cast<sockaddr*>(&addr), &len) == 0 &&
           addr.ss_family == AF_UNIX;
}
} // namespace

X11Display::X11Display(::Display* dpy)
    : m_dpy(dpy), m_screen(DefaultScreen(dpy)), m_root(RootWindow(dpy, m_screen)) {
    XSetIOErrorExitHandler(m_dpy, &X11Display::on_io_error_exit, this);
    m_atoms.intern(m_dpy);
    take_startup_id();
    // The program lays out and draws everything at one DPI, as a Win32
    // session does: a later change of Xft.dpi takes effect at the next start.
    m_dpi = read_xft_dpi();

    m_image_ctx.dpy = m_dpy;
    m_image_ctx.visual = DefaultVisual(m_dpy, m_screen);
    m_image_ctx.depth = DefaultDepth(m_dpy, m_screen);
    int bpp = 32;
    int count = 0;
    if (XPixmapFormatValues* formats = XListPixmapFormats(m_dpy, &count)) {
        for (int i = 0; i < count; ++i)
            if (formats[i].depth == m_image_ctx.depth)
                bpp = formats[i].bits_per_pixel;
        XFree(formats);
    }
    m_image_ctx.format = PixelFormat::of(m_image_ctx.visual, m_image_ctx.depth, bpp);
    m_image_ctx.shm = XShmQueryExtension(m_dpy) && connection_is_local(m_dpy);
    m_gc = XCreateGC(m_dpy, m_root, 0, nullptr);

    // Held keys repeat as presses only, so a repeat is told from a new press.
    Bool detectable = False;
    XkbSetDetectableAutoRepeat(m_dpy, True, &detectable);
    update_modifier_masks();

    // Requests past the core size limit would need BIG-REQUESTS on the
    // requestor's side too; selections larger than this go out as INCR.
    m_max_property_bytes = static_cast<size_t>(XMaxRequestSize(m_dpy)) * 4 - 1024;

    // The root's own changes too (StructureNotify): its size follows the
    // screen's (RandR).
    m_screen_rect = {0, 0, DisplayWidth(m_dpy, m_screen), DisplayHeight(m_dpy, m_screen)};
    XSelectInput(m_dpy, m_root, PropertyChangeMask | StructureNotifyMask | SubstructureNotifyMask);
    XSetWindowAttributes a{};
    a.event_mask = PropertyChangeMask;
    m_clip_window = XCreateWindow(m_dpy, m_root, -10, -10, 1, 1, 0, CopyFromParent, InputOnly,
                                  CopyFromParent, CWEventMask, &a);

    if (pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0)
        m_wake[0] = m_wake[1] = -1;
    fcntl(ConnectionNumber(m_dpy), F_SETFD, FD_CLOEXEC);
    XFlush(m_dpy);
}

X11Display::~X11Display() {
    // After a lost connection only client-side memory is freed.
    for (auto& [id, s] : m_surfaces) {
        s->image.reset(alive());
        if (s->window && alive())
            XDestroyWindow(m_dpy, s->window);
    }
    m_surfaces.clear();
    m_root_shm.destroy(m_dpy, alive());
    // Snapshots the layer above still holds free only their own memory.
    m_snapshots.prepare(false, {});
    m_snapshots.disconnect();
    if (alive())
        for (auto& [c, cursor] : m_cursors)
            XFreeCursor(m_dpy, cursor);
    // Frees client memory too; on a dead connection Xlib drops the request.
    if (m_gc)
        XFreeGC(m_dpy, m_gc);
    XCloseDisplay(m_dpy);
    for (int fd : m_wake)
        if (fd >= 0)
            close(fd);
}

// Called by Xlib once the connection is gone. Returning (instead of exiting,
// Xlib's default) leaves the connection marked dead: every later Xlib call
// returns at once, and we make none but XCloseDisplay.
void X11Display::on_io_error_exit(::Display*, void* self) {
    auto* d = static_cast<X11Display*>(self);
    if (d->m_lost)
        return;
    d->m_lost = true;
    d->m_clipboard.owned = d->m_primary.owned = false;
    d->m_snapshots.disconnect();
    d->push({.type = EventType::DisplayLost});
}

uint64_t X11Display::now_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000;
}

void X11Display::push(Event e) {
    e.time_ms = now_ms();
    m_events.push_back(e);
}

void X11Display::wake() {
    if (m_wake[1] >= 0) {
        const char c = 1;
        [[maybe_unused]] ssize_t n = write(m_wake[1], &c, 1);
    }
}

// Moves everything the server has sent into our event queue. The socket is
// read once (when Xlib has nothing queued), not again after the last event:
// a read that finds nothing is a system call per pointer motion, and what
// comes meanwhile is read by the next pump or wakes the next wait.
void X11Display::pump() {
    int n = alive() ? XPending(m_dpy) : 0; // sends what was asked, too
    if (alive()) {
        m_flushed_request = NextRequest(m_dpy);
        // Taken before the events are handled: a handler's round trip may
        // leave what came with its reply in Xlib's connection, and the
        // next look must then read it (see pump_if_readable).
        m_pumped_request = LastKnownRequestProcessed(m_dpy);
    }
    for (; n > 0 && alive(); n = alive() ? XEventsQueued(m_dpy, QueuedAlready) : 0) {
        XEvent ev;
        XNextEvent(m_dpy, &ev);
        dispatch(ev);
    }
    pump_tail();
}

// What every pump does besides reading: transfers that timed out, and the
// band of topmost windows back on top when something covered it.
void X11Display::pump_tail() {
    if (!alive())
        return;
    expire_transfers();
    if (m_band_dirty) {
        m_band_dirty = false;
        raise_topmost_band();
        XFlush(m_dpy);
    }
}

// The message loop looks for events many times between two waits. Xlib
// reads the socket at every look even when nothing came, and its flush
// reads too, even with nothing to send (four system calls a look). Here a
// look sends what was asked since the last send and polls the socket, at
// most once per millisecond of the clock: what comes meanwhile is read by
// the next look after that, or at once by the wait, which always reads,
// and what a step asks of the server (a property, then its frame) goes out
// in one write at the wait.
// What Xlib may have read while it waited for a reply (the events before
// it) sits in its connection's own queue, out of the poll's sight: a reply
// read since the last pump therefore makes the pump a full one.
void X11Display::pump_if_readable() {
    if (!alive())
        return;
    if (!xlib_may_hold_events()) {
        const uint64_t now = now_ms();
        if (now == m_polled_ms) {
            pump_tail();
            return;
        }
        m_polled_ms = now;
        flush();
        pollfd fd{ConnectionNumber(m_dpy), POLLIN, 0};
        if (!xlib_may_hold_events() && ::poll(&fd, 1, 0) == 0) {
            pump_tail();
            return;
        }
    }
    pump();
}

// Events that Xlib has read but the pump has not taken: in its queue, or
// (after a reply) possibly still in its connection's, out of a poll's sight.
bool X11Display::xlib_may_hold_events() {
    return XEventsQueued(m_dpy, QueuedAlready) > 0 ||
           LastKnownRequestProcessed(m_dpy) != m_pumped_request;
}

void X11Display::flush() {
    if (!alive() || NextRequest(m_dpy) == m_flushed_request)
        return;
    XFlush(m_dpy);
    m_flushed_request = NextRequest(m_dpy);
}

bool X11Display::next_event(Event& out) {
    if (m_events.empty())
        pump_if_readable();
    if (m_events.empty())
        return false;
    out = m_events.front();
    m_events.pop_front();
    return true;
}

// X events that concern nobody above (a selection request, a repaint) are
// handled here and do not end the wait; only display events do. The socket
// is read when the poll finds it readable, or first when Xlib may hold
// events already (see pump_if_readable).
bool X11Display::wait(int timeout_ms, std::span<const int> extra_fds) {
    const uint64_t deadline = now_ms() + static_cast<uint64_t>(std::max(timeout_ms, 0));
    std::vector<pollfd> fds;
    bool quiet = false; // the last poll found none of extra_fds readable
    for (;;) {
        if (alive()) {
            // Xlib's flush reads what has come meanwhile into its queue,
            // where the poll below would not see it.
            if (!xlib_may_hold_events())
                flush();
            if (xlib_may_hold_events())
                pump();
            else
                pump_tail();
        }
        if (!m_events.empty())
            return !quiet;
        fds.clear();
        if (alive())
            fds.push_back({ConnectionNumber(m_dpy), POLLIN, 0});
        const size_t first_other = fds.size();
        if (m_wake[0] >= 0)
            fds.push_back({m_wake[0], POLLIN, 0});
        for (int fd : extra_fds)
            fds.push_back({fd, POLLIN, 0});
        int wait_ms = -1;
        if (timeout_ms >= 0) {
            const uint64_t now = now_ms();
            wait_ms = now >= deadline ? 0 : static_cast<int>(deadline - now);
        }
        int n;
        do
            n = ::poll(fds.data(), fds.size(), wait_ms);
        while (n < 0 && errno == EINTR);
        m_polled_ms = now_ms(); // a look in the same millisecond need not poll again
        if (n <= 0)
            return n < 0; // timed out
        bool other = false, extra = false;
        for (size_t i = first_other; i < fds.size(); ++i) {
            other = other || fds[i].revents != 0;
            extra = extra || (i >= fds.size() - extra_fds.size() && fds[i].revents != 0);
        }
        if (other) {
            if (m_wake[0] >= 0) {
                char buf[64];
                while (read(m_wake[0], buf, sizeof buf) > 0) {
                }
            }
            return extra;
        }
        // Only the connection is readable: read it and look again.
        quiet = true;
        if (alive())
            XEventsQueued(m_dpy, QueuedAfterReading);
    }
}

bool X11Display::wait_for(XEvent& out, int timeout_ms,
                          bool (*pred)(const XEvent&, const X11Display&)) {
    struct Match {
        X11Display* self;
        bool (*pred)(const XEvent&, const X11Display&);
    } match{this, pred};
    auto check = [](::Display*, XEvent* ev, XPointer arg) -> Bool {
        auto* m = reinterpret_cast<Match*>(arg);
        return m->pred(*ev, *m->self) || ev->type == SelectionRequest ||
               (ev->type == PropertyNotify && !m->self->find_window(ev->xproperty.window) &&
                ev->xproperty.window != m->self->m_clip_window);
    };
    const uint64_t deadline = now_ms() + static_cast<uint64_t>(timeout_ms);
    while (alive()) {
        XEvent ev;
        if (XCheckIfEvent(m_dpy, &ev, check, reinterpret_cast<XPointer>(&match))) {
            if (pred(ev, *this)) {
                out = ev;
                return true;
            }
            // Another client waits on us meanwhile: a requestor of our
            // clipboard, or the receiving end of an INCR transfer.
            dispatch(ev);
            continue;
        }
        const uint64_t now = now_ms();
        if (now >= deadline)
            return false;
        pollfd fd{ConnectionNumber(m_dpy), POLLIN, 0};
        ::poll(&fd, 1, static_cast<int>(deadline - now));
    }
    return false;
}

// A server timestamp for selection ownership: a zero-length append to one
// of our properties comes back as a PropertyNotify stamped by the server.
Time X11Display::server_time() {
    XChangeProperty(m_dpy, m_clip_window, m_atoms.DW_TIMESTAMP, XA_ATOM, 32, PropModeAppend,
                    nullptr, 0);
    XEvent ev;
    auto pred = [](const XEvent& e, const X11Display& d) {
        return e.type == PropertyNotify && e.xproperty.window == d.m_clip_window &&
               e.xproperty.atom == d.m_atoms.DW_TIMESTAMP;
    };
    if (wait_for(ev, 1000, pred)) {
        m_last_time = ev.xproperty.time;
        return ev.xproperty.time;
    }
    return m_last_time;
}

void X11Display::shutdown() {
    if (!alive())
        return;
    hand_clipboard_to_manager();
    // A launch that showed no window ends here (a second start).
    complete_launch();
    for (auto& [id, h] : m_hotkeys)
        ungrab_hotkey(h);
    m_hotkeys.clear();
    XSync(m_dpy, False);
}

} // namespace dw::display::x11
