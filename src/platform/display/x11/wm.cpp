// Talking to the window manager (EWMH and ICCCM), and standing in for it
// where none runs: the topmost band and iconic state.
#include "x11_display.h"

#include "errors.h"

#include <algorithm>
#include <cstdlib>

namespace dw::display::x11 {

namespace {
// Reads a 32-bit property as longs (Xlib's format-32 unit); empty when absent.
std::vector<long> read_longs(::Display* dpy, Window w, Atom property, Atom type) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> out;
    ErrorTrap trap(dpy);
    if (XGetWindowProperty(dpy, w, property, 0, 1024, False, type, &actual, &format, &count, &after,
                           &data) == Success &&
        !trap.failed() && data && format == 32 && actual == type) {
        const long* v = reinterpret_cast<const long*>(data);
        out.assign(v, v + count);
    }
    if (data)
        XFree(data);
    return out;
}
} // namespace

// A window manager shows itself by a check window that names itself.
bool X11Display::wm_running() {
    if (!alive())
        return false;
    if (m_wm_state < 0) {
        const auto root_check =
            read_longs(m_dpy, m_root, m_atoms._NET_SUPPORTING_WM_CHECK, XA_WINDOW);
        bool running = false;
        if (!root_check.empty() && root_check[0]) {
            const Window w = static_cast<Window>(root_check[0]);
            const auto self = read_longs(m_dpy, w, m_atoms._NET_SUPPORTING_WM_CHECK, XA_WINDOW);
            running = !self.empty() && static_cast<Window>(self[0]) == w;
        }
        m_wm_state = running ? 1 : 0;
    }
    return m_wm_state == 1;
}

// What the manager says it understands, read once per manager.
bool X11Display::wm_supports(Atom hint) {
    if (!wm_running())
        return false;
    if (!m_wm_supported) {
        std::vector<Atom> atoms;
        for (long a : read_longs(m_dpy, m_root, m_atoms._NET_SUPPORTED, XA_ATOM))
            atoms.push_back(static_cast<Atom>(a));
        m_wm_supported = std::move(atoms);
    }
    return std::find(m_wm_supported->begin(), m_wm_supported->end(), hint) != m_wm_supported->end();
}

void X11Display::send_root_message(Window w, Atom type, long l0, long l1, long l2, long l3,
                                   long l4) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = type;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = l0;
    ev.xclient.data.l[1] = l1;
    ev.xclient.data.l[2] = l2;
    ev.xclient.data.l[3] = l3;
    ev.xclient.data.l[4] = l4;
    XSendEvent(m_dpy, m_root, False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
}

// Before mapping, the state is a property the manager reads; once mapped,
// only a request to the manager changes it.
void X11Display::set_net_wm_state(Surface& s) {
    if (!is_managed(s.params.kind))
        return;
    if (s.mapped && wm_running()) {
        constexpr long kRemove = 0, kAdd = 1;
        send_root_message(s.window, m_atoms._NET_WM_STATE, s.params.topmost ? kAdd : kRemove,
                          static_cast<long>(m_atoms._NET_WM_STATE_ABOVE), 0, 2);
        return;
    }
    if (s.params.topmost) {
        const long above = static_cast<long>(m_atoms._NET_WM_STATE_ABOVE);
        XChangeProperty(m_dpy, s.window, m_atoms._NET_WM_STATE, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&above), 1);
    } else {
        XDeleteProperty(m_dpy, s.window, m_atoms._NET_WM_STATE);
    }
}

// Whether we keep the surface above others ourselves: without a manager
// every topmost surface, with one only those it does not manage (it stacks
// what it manages).
bool X11Display::band_is_ours(const Surface& s) {
    return s.params.topmost && s.mapped && (!is_managed(s.params.kind) || !wm_running());
}

// Raises our part of the topmost band, bottom first so its order survives.
void X11Display::raise_topmost_band() {
    for (auto it = m_order.rbegin(); it != m_order.rend(); ++it) {
        Surface* s = find(*it);
        if (s && band_is_ours(*s))
            XRaiseWindow(m_dpy, s->window);
    }
}

// Another client restacked or mapped a top-level window; our topmost band
// goes back above it, unless it is an override-redirect popup (another
// program's menu) or topmost itself (so that two programs with topmost
// windows do not fight).
void X11Display::check_foreign_restack(Window w, bool override_redirect) {
    if (override_redirect || find_window(w) || w == m_clip_window)
        return;
    const bool any = std::any_of(m_surfaces.begin(), m_surfaces.end(),
                                 [&](const auto& kv) { return band_is_ours(*kv.second); });
    if (!any)
        return;
    const auto state = read_longs(m_dpy, w, m_atoms._NET_WM_STATE, XA_ATOM);
    if (std::find(state.begin(), state.end(), static_cast<long>(m_atoms._NET_WM_STATE_ABOVE)) !=
        state.end())
        return;
    m_band_dirty = true;
}

// ICCCM: the manager records iconic state in WM_STATE, which is what
// IsIconic reports; the first word is the state. Changes that answer our own
// iconify/restore requests were reported when they were made.
void X11Display::read_wm_state(Surface& s) {
    const auto state = read_longs(m_dpy, s.window, m_atoms.WM_STATE, m_atoms.WM_STATE);
    if (state.empty() || (state[0] != IconicState && state[0] != NormalState))
        return;
    const bool iconic = state[0] == IconicState;
    // Managers rewrite the property without a change now and then.
    if (s.wm_state_seen == static_cast<int>(state[0]))
        return;
    s.wm_state_seen = static_cast<int>(state[0]);
    auto it = std::find(s.pending_iconic.begin(), s.pending_iconic.end(), iconic);
    if (it != s.pending_iconic.end()) {
        s.pending_iconic.erase(s.pending_iconic.begin(), it + 1);
        return;
    }
    s.pending_iconic.clear();
    if (iconic == s.iconified)
        return;
    s.iconified = iconic;
    s.wm_iconic = iconic;
    push({.type = iconic ? EventType::Iconified : EventType::Restored, .surface = s.id});
}

Rect X11Display::screen_rect() {
    if (!alive())
        return {0, 0, 1, 1};
    return m_screen_rect;
}

Rect X11Display::work_area() {
    if (!alive())
        return screen_rect();
    if (!m_work_area)
        m_work_area = read_work_area();
    return *m_work_area;
}

// The manager publishes one work area per desktop; without one, or with a
// nonsensical one, the whole screen is the work area.
Rect X11Display::read_work_area() {
    const Rect screen = screen_rect();
    const auto areas = read_longs(m_dpy, m_root, m_atoms._NET_WORKAREA, XA_CARDINAL);
    const auto desktop = read_longs(m_dpy, m_root, m_atoms._NET_CURRENT_DESKTOP, XA_CARDINAL);
    size_t index = desktop.empty() ? 0 : static_cast<size_t>(desktop[0]) * 4;
    if (index + 4 > areas.size())
        index = 0;
    if (areas.size() < 4)
        return screen;
    Rect r{static_cast<int>(areas[index]), static_cast<int>(areas[index + 1]),
           static_cast<int>(areas[index] + areas[index + 2]),
           static_cast<int>(areas[index + 1] + areas[index + 3])};
    r.left = std::max(r.left, screen.left);
    r.top = std::max(r.top, screen.top);
    r.right = std::min(r.right, screen.right);
    r.bottom = std::min(r.bottom, screen.bottom);
    return r.empty() ? screen : r;
}

// Xft.dpi from the resources on the root window (what xrdb sets); 96 when
// absent or unreasonable.
int X11Display::read_xft_dpi() {
    if (!alive())
        return 96;
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    int dpi = 96;
    ErrorTrap trap(m_dpy);
    if (XGetWindowProperty(m_dpy, m_root, m_atoms.RESOURCE_MANAGER, 0, 1 << 20, False, XA_STRING,
                           &actual, &format, &count, &after, &data) == Success &&
        !trap.failed() && data && format == 8) {
        static const bool initialized = (XrmInitialize(), true);
        (void)initialized;
        std::string text(reinterpret_cast<const char*>(data), count);
        if (XrmDatabase db = XrmGetStringDatabase(text.c_str())) {
            char* type = nullptr;
            XrmValue value{};
            if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
                const double v = std::atof(value.addr);
                if (v >= 24 && v <= 960)
                    dpi = static_cast<int>(v + 0.5);
            }
            XrmDestroyDatabase(db);
        }
    }
    if (data)
        XFree(data);
    return dpi;
}

} // namespace dw::display::x11
