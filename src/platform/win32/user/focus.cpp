// Keyboard focus, activation and mouse capture.
#include "internal.h"

#include "win32/internal/session.h"
#include "win32/trace.h"

namespace dw::user {

namespace {
HWND g_focus = nullptr;
HWND g_active = nullptr;
HWND g_capture = nullptr;
bool g_activating = false;

void change_focus(HWND to) {
    HWND from = g_focus;
    if (from == to)
        return;
    g_focus = to;
    if (Window* f = find(from))
        call_proc(*f, WM_KILLFOCUS, reinterpret_cast<WPARAM>(to), 0);
    // The old window's handler may have moved the focus elsewhere already.
    if (g_focus != to)
        return;
    if (Window* t = find(to))
        call_proc(*t, WM_SETFOCUS, reinterpret_cast<WPARAM>(from), 0);
}
} // namespace

HWND active_window() {
    return find(g_active) ? g_active : nullptr;
}

// Deactivates the old active window and activates hwnd (null: none), in
// Win32's order: WM_NCACTIVATE and WM_ACTIVATE to the old one, then to the
// new one, whose default WM_ACTIVATE handling takes the focus.
void set_active(HWND hwnd, int how) {
    Window* w = find(hwnd);
    if (w)
        w = top_level_of(w);
    HWND target = w ? w->handle : nullptr;
    if (target == g_active || g_activating)
        return;
    g_activating = true;
    HWND old = active_window();
    if (Window* o = find(old)) {
        call_proc(*o, WM_NCACTIVATE, FALSE, 0);
        if ((o = find(old)))
            call_proc(*o, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, (o->style & WS_MINIMIZE) != 0),
                      reinterpret_cast<LPARAM>(target));
    }
    g_active = target;
    if (Window* t = find(target)) {
        if (t->top && t->top->surface)
            display::current().activate_surface(t->top->surface);
        call_proc(*t, WM_NCACTIVATE, TRUE, 0);
        if ((t = find(target)))
            call_proc(*t, WM_ACTIVATE, MAKEWPARAM(how, (t->style & WS_MINIMIZE) != 0),
                      reinterpret_cast<LPARAM>(old));
    }
    // The focus never stays in a window that is no longer active.
    if (g_focus && g_focus != target && !IsChild(target, g_focus))
        change_focus(nullptr);
    g_activating = false;
    DW_TRACE(user, "active %p", static_cast<void*>(target));
}

void activate_with_focus(HWND hwnd) {
    if (active_window() != hwnd) {
        set_active(hwnd, WA_ACTIVE);
        return;
    }
    // Already active: the activation runs again when the focus is not in it,
    // so that its default handling (a dialog's saved control) takes it.
    HWND focus = GetFocus();
    if (focus == hwnd || IsChild(hwnd, focus))
        return;
    if (Window* w = find(hwnd))
        call_proc(*w, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
}

void app_deactivated() {
    if (!g_active)
        return;
    HWND old = g_active;
    g_activating = true;
    if (Window* o = find(old)) {
        call_proc(*o, WM_NCACTIVATE, FALSE, 0);
        if ((o = find(old)))
            call_proc(*o, WM_ACTIVATE, WA_INACTIVE, 0);
    }
    g_active = nullptr;
    change_focus(nullptr);
    g_activating = false;
    // A program in the background holds no capture: whatever tracks the
    // mouse (a magnifier, a dragged thumb) hears of it and stops.
    if (g_capture)
        ReleaseCapture();
}

void on_window_destroyed(Window& w) {
    HWND h = w.handle;
    if (g_capture == h || IsChild(h, g_capture))
        ReleaseCapture();
    if (g_focus == h || IsChild(h, g_focus)) {
        // Win32 moves the focus to the parent of a destroyed child.
        HWND parent = is_child(w) ? w.parent : nullptr;
        change_focus(parent);
    }
    if (g_active == h) {
        // The owner becomes active, else the next visible top-level window.
        HWND next = nullptr;
        if (Window* o = find(w.owner); o && (o->style & WS_VISIBLE) && !(o->style & WS_DISABLED))
            next = w.owner;
        if (!next)
            for (HWND t : top_level_order())
                if (Window* c = find(t); c && t != h && (c->style & WS_VISIBLE) &&
                                         !(c->style & WS_DISABLED) && !(c->style & WS_MINIMIZE) &&
                                         (c->style & WS_CAPTION) == WS_CAPTION) {
                    next = t;
                    break;
                }
        if (next)
            set_active(next, WA_ACTIVE);
        else
            app_deactivated();
    }
}

} // namespace dw::user

using namespace dw::user;

HWND SetFocus(HWND hwnd) {
    HWND old = find(g_focus) ? g_focus : nullptr;
    if (!hwnd) {
        change_focus(nullptr);
        return old;
    }
    Window* w = find_or_fail(hwnd);
    if (!w)
        return nullptr;
    // A window in a disabled or minimised top-level window cannot take it.
    for (Window* up = w; up; up = is_child(*up) ? find(up->parent) : nullptr)
        if (!is_child(*up) && (up->style & WS_MINIMIZE))
            return nullptr;
    Window* top = top_level_of(w);
    if (top->handle != g_active)
        set_active(top->handle, WA_ACTIVE);
    if (!find(hwnd))
        return nullptr;
    change_focus(hwnd);
    return old;
}

HWND GetFocus() {
    return find(g_focus) ? g_focus : nullptr;
}

HWND SetActiveWindow(HWND hwnd) {
    HWND old = active_window();
    Window* w = find_or_fail(hwnd);
    if (!w)
        return nullptr;
    set_active(hwnd, WA_ACTIVE);
    return old;
}

HWND GetActiveWindow() {
    return active_window();
}

BOOL SetForegroundWindow(HWND hwnd) {
    if (dw::session::is_foreign(hwnd))
        return dw::session::foreign_set_foreground(hwnd);
    Window* w = find_or_fail(hwnd);
    if (!w)
        return FALSE;
    w = top_level_of(w);
    SetWindowPos(w->handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    set_active(w->handle, WA_ACTIVE);
    return TRUE;
}

HWND GetForegroundWindow() {
    return active_window();
}

HWND SetCapture(HWND hwnd) {
    HWND old = find(g_capture) ? g_capture : nullptr;
    Window* w = find_or_fail(hwnd);
    if (!w)
        return nullptr;
    if (old == hwnd)
        return old;
    g_capture = hwnd;
    if (Window* top = top_level_of(w); top->top && top->top->surface)
        dw::display::current().grab_pointer(top->top->surface);
    if (Window* o = find(old))
        call_proc(*o, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

BOOL ReleaseCapture() {
    HWND old = g_capture;
    if (!old)
        return TRUE;
    g_capture = nullptr;
    dw::display::current().ungrab_pointer();
    if (Window* o = find(old))
        call_proc(*o, WM_CAPTURECHANGED, 0, 0);
    update_cursor_for_pointer();
    return TRUE;
}

HWND GetCapture() {
    return find(g_capture) ? g_capture : nullptr;
}
