// Top-level surfaces: one X window each, with the properties desktops read.
#include "x11_display.h"

#include "errors.h"
#include "text_property.h"

#include "display/stacking.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <unistd.h>

namespace dw::display::x11 {

namespace {
constexpr long kEventMask = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask |
                            ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            EnterWindowMask | LeaveWindowMask | FocusChangeMask |
                            PropertyChangeMask;

// The Motif hints structure, five longs; only the decoration field is set.
struct MotifHints {
    long flags, functions, decorations, input_mode, status;
};
constexpr long kMotifDecorationsFlag = 2;

int clamp_size(int v) {
    return std::clamp(v, 1, 32767);
}
} // namespace

X11Display::Surface* X11Display::find(SurfaceId id) {
    auto it = m_surfaces.find(id);
    return it == m_surfaces.end() ? nullptr : it->second.get();
}

X11Display::Surface* X11Display::find_window(Window w) {
    auto it = m_windows.find(w);
    return it == m_windows.end() ? nullptr : find(it->second);
}

// The position is the user's (USPosition), so managers keep it, and the
// gravity is static: the window itself, not a frame, lands at the position.
// The size is fixed for the manager; the layer's own frame resizes.
void X11Display::set_size_hints(Surface& s) {
    XSizeHints* hints = XAllocSizeHints();
    if (!hints)
        return;
    const Rect& r = s.params.rect;
    hints->flags = USPosition | PPosition | USSize | PSize | PMinSize | PMaxSize | PWinGravity;
    hints->x = r.left;
    hints->y = r.top;
    hints->width = hints->min_width = hints->max_width = clamp_size(r.width());
    hints->height = hints->min_height = hints->max_height = clamp_size(r.height());
    hints->win_gravity = StaticGravity;
    XSetWMNormalHints(m_dpy, s.window, hints);
    XFree(hints);
}

// A managed window with an owner is transient for it, so it is the owner's
// dialog to the desktop whatever its kind says.
void X11Display::set_window_type(Surface& s) {
    Atom type = m_atoms._NET_WM_WINDOW_TYPE_NORMAL;
    switch (s.params.kind) {
    case SurfaceKind::Normal:
        if (s.params.owner != kNoSurface)
            type = m_atoms._NET_WM_WINDOW_TYPE_DIALOG;
        break;
    case SurfaceKind::Dialog:
        type = m_atoms._NET_WM_WINDOW_TYPE_DIALOG;
        break;
    case SurfaceKind::Tooltip:
        type = m_atoms._NET_WM_WINDOW_TYPE_TOOLTIP;
        break;
    case SurfaceKind::Popup:
    case SurfaceKind::Menu:
        type = m_atoms._NET_WM_WINDOW_TYPE_POPUP_MENU;
        break;
    }
    XChangeProperty(m_dpy, s.window, m_atoms._NET_WM_WINDOW_TYPE, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&type), 1);
}

SurfaceId X11Display::create_surface(const SurfaceParams& params) {
    if (!alive())
        return kNoSurface;
    auto s = std::make_unique<Surface>();
    s->params = params;
    const Rect& r = params.rect;
    const bool popup = !is_managed(params.kind);

    XSetWindowAttributes a{};
    // No background: the server leaves exposed areas alone until we repaint
    // them from the last frame, so nothing flashes.
    a.background_pixmap = None;
    a.border_pixel = 0;
    a.bit_gravity = NorthWestGravity;
    a.win_gravity = StaticGravity;
    a.override_redirect = popup ? True : False;
    a.save_under = popup ? True : False;
    a.event_mask = kEventMask;
    a.colormap = DefaultColormap(m_dpy, m_screen);
    ErrorTrap trap(m_dpy);
    s->window =
        XCreateWindow(m_dpy, m_root, r.left, r.top, clamp_size(r.width()), clamp_size(r.height()),
                      0, m_image_ctx.depth, InputOutput, m_image_ctx.visual,
                      CWBackPixmap | CWBorderPixel | CWBitGravity | CWWinGravity |
                          CWOverrideRedirect | CWSaveUnder | CWEventMask | CWColormap,
                      &a);
    if (!s->window || trap.failed_after_sync())
        return kNoSurface;

    XClassHint class_hint{const_cast<char*>("dyewell"), const_cast<char*>("Dyewell")};
    XSetClassHint(m_dpy, s->window, &class_hint);
    XWMHints wm_hints{};
    wm_hints.flags = InputHint | StateHint;
    wm_hints.input = popup ? False : True;
    wm_hints.initial_state = NormalState;
    XSetWMHints(m_dpy, s->window, &wm_hints);
    set_size_hints(*s);
    set_window_type(*s);

    const long pid = getpid();
    XChangeProperty(m_dpy, s->window, m_atoms._NET_WM_PID, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    // EWMH: the pid means something only with the machine it runs on.
    char host[HOST_NAME_MAX + 1] = {};
    if (gethostname(host, sizeof host - 1) == 0)
        XChangeProperty(m_dpy, s->window, m_atoms.WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(host),
                        static_cast<int>(strlen(host)));
    Atom protocols[] = {m_atoms.WM_DELETE_WINDOW, m_atoms._NET_WM_PING};
    XSetWMProtocols(m_dpy, s->window, protocols, 2);

    if (!popup) {
        // The layer draws its own caption and borders.
        MotifHints motif{kMotifDecorationsFlag, 0, 0, 0, 0};
        XChangeProperty(m_dpy, s->window, m_atoms._MOTIF_WM_HINTS, m_atoms._MOTIF_WM_HINTS, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&motif), 5);
        if (Surface* owner = find(params.owner))
            XSetTransientForHint(m_dpy, s->window, owner->window);
    }

    const SurfaceId id = m_next_id++;
    s->id = id;
    s->parent = m_root;
    s->image.resize(m_image_ctx, r.width(), r.height());
    m_windows[s->window] = id;
    m_surfaces.emplace(id, std::move(s));
    m_order.insert(m_order.begin(), id);
    place_in_order(id, kNoSurface);
    set_title(id, params.title);
    XFlush(m_dpy);
    return id;
}

void X11Display::destroy_surface(SurfaceId id) {
    Surface* s = find(id);
    if (!s)
        return;
    if (m_grab == id)
        ungrab_pointer();
    if (m_active == id)
        m_active = kNoSurface;
    s->image.reset(alive());
    if (alive() && s->window) {
        XDestroyWindow(m_dpy, s->window);
        XFlush(m_dpy);
    }
    m_windows.erase(s->window);
    std::erase(m_order, id);
    m_surfaces.erase(id);
}

// A surface is on the screen when shown, not iconic and not empty (X has no
// windows of size zero).
void X11Display::sync_mapping(Surface& s) {
    // An iconic window under a manager stays mapped as far as we are
    // concerned; the manager has unmapped it.
    const bool want =
        s.visible && (!s.iconified || s.wm_iconic) && !s.params.rect.empty() && s.window;
    if (want == s.mapped)
        return;
    if (want) {
        // Managers drop the state of withdrawn windows; say it again (as a
        // property, which is how a window about to be mapped says it).
        set_net_wm_state(s);
        const bool managed = is_managed(s.params.kind);
        if (managed)
            prepare_map(s);
        s.mapped = true;
        XMapWindow(m_dpy, s.window);
        if (managed && s.params.owner == kNoSurface)
            complete_launch();
        return;
    }
    s.mapped = false;
    if (is_managed(s.params.kind)) {
        // The synthetic UnmapNotify tells the manager the window is
        // withdrawn, not iconified (ICCCM 4.1.4).
        XWithdrawWindow(m_dpy, s.window, m_screen);
    } else {
        XUnmapWindow(m_dpy, s.window);
    }
}

void X11Display::show_surface(SurfaceId id, bool visible) {
    Surface* s = find(id);
    if (!s || !alive())
        return;
    s->visible = visible;
    sync_mapping(*s);
    XFlush(m_dpy);
}

void X11Display::move_surface(SurfaceId id, Rect rect) {
    Surface* s = find(id);
    if (!s || !alive())
        return;
    const bool resized =
        rect.width() != s->params.rect.width() || rect.height() != s->params.rect.height();
    s->params.rect = rect;
    s->pending_rects.push_back(rect);
    if (s->pending_rects.size() > 16)
        s->pending_rects.erase(s->pending_rects.begin());
    if (resized) {
        finish_presents(*s);
        s->image.resize(m_image_ctx, rect.width(), rect.height());
    }
    // Hints first: a manager clamps the request to the size hints it knows.
    set_size_hints(*s);
    XMoveResizeWindow(m_dpy, s->window, rect.left, rect.top, clamp_size(rect.width()),
                      clamp_size(rect.height()));
    sync_mapping(*s);
    XFlush(m_dpy);
}

// Our own record of the stacking order, as the window system asked for it.
void X11Display::place_in_order(SurfaceId id, SurfaceId above) {
    place_in_band(m_order, id, above, [this](SurfaceId o) { return find(o)->params.topmost; });
}

void X11Display::restack_surface(SurfaceId id, bool topmost, SurfaceId above) {
    Surface* s = find(id);
    if (!s || !alive())
        return;
    if (s->params.topmost != topmost) {
        s->params.topmost = topmost;
        set_net_wm_state(*s);
    }
    place_in_order(id, above);
    Surface* sibling = above != kNoSurface ? find(above) : nullptr;
    if (sibling && sibling->mapped && sibling->params.topmost == topmost) {
        // Under a reparenting manager the windows are not siblings; Xlib then
        // asks the manager with a synthetic ConfigureRequest (ICCCM 4.1.5).
        XWindowChanges changes{};
        changes.sibling = sibling->window;
        changes.stack_mode = Below;
        XReconfigureWMWindow(m_dpy, s->window, m_screen, CWSibling | CWStackMode, &changes);
    } else {
        XRaiseWindow(m_dpy, s->window);
    }
    raise_topmost_band();
    XFlush(m_dpy);
}

void X11Display::set_title(SurfaceId id, const std::string& title) {
    Surface* s = find(id);
    if (!s || !alive())
        return;
    s->params.title = title;
    XChangeProperty(m_dpy, s->window, m_atoms._NET_WM_NAME, m_atoms.UTF8_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()),
                    static_cast<int>(title.size()));
    // WM_NAME is Latin-1 for managers that predate EWMH.
    if (auto latin1 = to_property_text(m_dpy, title, XStringStyle))
        XChangeProperty(m_dpy, s->window, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(latin1->bytes.data()),
                        static_cast<int>(latin1->bytes.size()));
    XFlush(m_dpy);
}

void X11Display::set_icon(SurfaceId id, int w, int h, const uint32_t* argb) {
    if (!argb || w <= 0 || h <= 0) {
        set_icons(id, {});
        return;
    }
    const IconImage image{w, h, {argb, argb + static_cast<size_t>(w) * h}};
    set_icons(id, {&image, 1});
}

// _NET_WM_ICON is each picture's width, height, then its ARGB pixels, each
// in one format-32 unit, which Xlib holds in a long.
void X11Display::set_icons(SurfaceId id, std::span<const IconImage> images) {
    Surface* s = find(id);
    if (!s || !alive())
        return;
    std::vector<long> data;
    for (const IconImage& i : images) {
        if (i.width <= 0 || i.height <= 0 || i.width > 1024 || i.height > 1024 ||
            i.argb.size() != static_cast<size_t>(i.width) * i.height)
            continue;
        data.push_back(i.width);
        data.push_back(i.height);
        for (uint32_t p : i.argb)
            data.push_back(static_cast<long>(p));
    }
    if (data.empty())
        XDeleteProperty(m_dpy, s->window, m_atoms._NET_WM_ICON);
    else
        XChangeProperty(m_dpy, s->window, m_atoms._NET_WM_ICON, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(data.data()),
                        static_cast<int>(data.size()));
    XFlush(m_dpy);
}

// The program's own activation: obeyed without an Activated event, which
// only the desktop's doing produces.
void X11Display::activate_surface(SurfaceId id) {
    Surface* s = find(id);
    if (!s || !alive() || !is_managed(s->params.kind))
        return;
    if (request_focus(*s))
        m_active = id;
}

// Reported at once, as the window system asked; the manager's WM_STATE
// change that follows is then an echo. Without a manager, the window is
// unmapped and the state is ours.
void X11Display::iconify_surface(SurfaceId id) {
    Surface* s = find(id);
    if (!s || !alive() || s->iconified)
        return;
    s->iconified = true;
    if (wm_running() && s->mapped && is_managed(s->params.kind)) {
        s->wm_iconic = true;
        s->pending_iconic.push_back(true);
        XIconifyWindow(m_dpy, s->window, m_screen);
    } else {
        sync_mapping(*s);
    }
    push({.type = EventType::Iconified, .surface = id});
    XFlush(m_dpy);
}

void X11Display::restore_surface(SurfaceId id) {
    Surface* s = find(id);
    if (!s || !alive() || !s->iconified)
        return;
    s->iconified = false;
    if (s->wm_iconic) {
        // Mapping an iconic window asks the manager to restore it.
        s->wm_iconic = false;
        s->pending_iconic.push_back(false);
        s->visible = true;
        s->mapped = true;
        XMapWindow(m_dpy, s->window);
    } else {
        sync_mapping(*s);
    }
    push({.type = EventType::Restored, .surface = id});
    // Restoring activates, as SW_RESTORE does.
    if (request_focus(*s))
        m_active = id;
}

// The server may still be reading the shared image of the last put: before
// the image changes, a round trip makes sure it has (rarely needed, since
// the input that leads to a new frame comes after the server handled the
// last one).
void X11Display::finish_presents(Surface& s) {
    if (s.image.put_pending() && alive())
        XSync(m_dpy, False);
    s.image.forget_put();
}

void X11Display::present(SurfaceId id, const PixelView& buffer, Rect dirty) {
    Surface* s = find(id);
    if (!s || !buffer.pixels || !alive())
        return;
    const int w = std::min({s->image.width(), buffer.width, s->params.rect.width()});
    const int h = std::min({s->image.height(), buffer.height, s->params.rect.height()});
    dirty.left = std::max(dirty.left, 0);
    dirty.top = std::max(dirty.top, 0);
    dirty.right = std::min(dirty.right, w);
    dirty.bottom = std::min(dirty.bottom, h);
    if (dirty.empty())
        return;
    finish_presents(*s);
    s->image.write(m_image_ctx.format, dirty.left, dirty.top, dirty.width(), dirty.height(),
                   buffer.pixels + static_cast<size_t>(dirty.top) * buffer.stride + dirty.left,
                   buffer.stride);
    s->presented = true;
    s->image.put(m_image_ctx, s->window, m_gc, dirty.left, dirty.top, dirty.width(),
                 dirty.height());
    if (!s->cursor_defined) {
        // The first frame goes out before the cursor is made (see
        // cursor_defined).
        flush();
        s->cursor_defined = true;
        XDefineCursor(m_dpy, s->window, cursor_of(s->cursor));
    }
    // Sent by the message loop's next look for events or by its wait, which
    // follows the presents at once: a flush here would read the socket too.
}

// The window moved or changed size. Events of a window that is the root's
// child are in root coordinates, as are the synthetic ones a manager sends
// (ICCCM 4.1.5); the real ones of a window in a manager's frame are relative
// to the frame, so only their size counts (the frame's position at the time
// is not known; the manager's synthetic event tells it).
void X11Display::handle_configure(Surface& s, const XConfigureEvent& ev) {
    Rect r{ev.x, ev.y, ev.x + ev.width, ev.y + ev.height};
    if (!ev.send_event && s.parent != None && s.parent != m_root)
        r = {s.params.rect.left, s.params.rect.top, s.params.rect.left + ev.width,
             s.params.rect.top + ev.height};
    auto it = std::find(s.pending_rects.begin(), s.pending_rects.end(), r);
    if (it != s.pending_rects.end()) {
        // The answer to a request of ours (and to the older ones).
        s.pending_rects.erase(s.pending_rects.begin(), it + 1);
        return;
    }
    if (r == s.params.rect || s.params.rect.empty())
        return;
    // The desktop's doing: it overrides whatever we still wait for.
    s.pending_rects.clear();
    if (r.width() != s.params.rect.width() || r.height() != s.params.rect.height()) {
        finish_presents(s);
        s.image.resize(m_image_ctx, r.width(), r.height());
    }
    s.params.rect = r;
    push({.type = EventType::Moved, .surface = s.id, .rect = r});
}

} // namespace dw::display::x11
