// Window rectangles, coordinate mapping, position, size, z-order, showing,
// minimising and enabling.
#include "internal.h"

#include "win32/internal/session.h"

#include <algorithm>

namespace dw::user {

namespace {

// Changes of place, size, stacking and visibility go through SetWindowPos, which updates the
// Window record, passes the change on to the display surface and tells the window procedure before
// and after. MoveWindow, ShowWindow and BringWindowToTop translate their arguments into its flags,
// while minimising and enabling change their style bits separately. The client rectangle is stored
// relative to the window's own corner, so the mapping calls add a screen origin to it. A window
// procedure may destroy its window, so code that goes on after a message looks the handle up again
// instead of keeping the old pointer.
int width_of(const RECT& r) {
    return r.right - r.left;
}
int height_of(const RECT& r) {
    return r.bottom - r.top;
}

// Returns the live list, so edits through the reference change the real order. A child whose
// parent is not found falls back to the top-level order.
std::vector<HWND>& siblings_of(Window& w) {
    if (is_child(w))
        if (Window* p = find(w.parent))
            return p->children;
    return top_level_order();
}

// A handle that no longer resolves counts as not topmost.
bool topmost(HWND h) {
    Window* w = find(h);
    return w && (w->ex_style & WS_EX_TOPMOST);
}

// Moves w in its sibling list. For top-level windows the topmost band stays
// in front of the others.
void apply_z_order(Window& w, HWND after) {
    std::vector<HWND>& list = siblings_of(w);
    // The window leaves the list before any position is worked out, so the iterators below stay
    // valid until the insert and the window is never compared with itself.
    std::erase(list, w.handle);
    if (!is_child(w)) {
        if (after == HWND_TOPMOST)
            w.ex_style |= WS_EX_TOPMOST;
        else if (after == HWND_NOTOPMOST)
            w.ex_style &= ~WS_EX_TOPMOST;
    }
    // Read after the style change above, so that HWND_TOPMOST and HWND_NOTOPMOST already select
    // the new band.
    const bool top = !is_child(w) && (w.ex_style & WS_EX_TOPMOST);
    auto band_begin = list.begin();
    // An ordinary window's band starts behind the last leading topmost one. With T1, T2, A, B in
    // the list, HWND_TOP puts C between T2 and A.
    if (!is_child(w) && !top)
        band_begin = std::find_if(list.begin(), list.end(), [](HWND h) { return !topmost(h); });
    auto band_end = is_child(w) ? list.end() : std::find_if(band_begin, list.end(), [&](HWND h) {
        return topmost(h) != top;
    });
    auto pos = band_begin;
    if (after == HWND_BOTTOM) {
        pos = band_end;
    } else if (after != HWND_TOP && after != HWND_TOPMOST && after != HWND_NOTOPMOST) {
        // The search covers only the window's own band. In the list T1, T2, A, B, an ordinary C
        // placed after A lands before B, but placed after T1 it finds no match and goes to the
        // front of its band, before A.
        auto it = std::find(band_begin, band_end, after);
        pos = it == band_end ? band_begin : it + 1;
    }
    list.insert(pos, w.handle);
    note_tree_changed();
}

} // namespace

void restack_display(Window& w) {
    if (!w.top || !w.top->surface)
        return;
    auto& order = top_level_order();
    auto it = std::find(order.begin(), order.end(), w.handle);
    display::SurfaceId above = display::kNoSurface;
    const bool top = (w.ex_style & WS_EX_TOPMOST) != 0;
    // The neighbour in front serves as a reference only if it is in the same band; the first
    // window of a band passes kNoSurface instead.
    if (it != order.end() && it != order.begin())
        if (Window* a = find(*(it - 1)); a && a->top && topmost(a->handle) == top)
            above = a->top->surface;
    display::current().restack_surface(w.top->surface, top, above);
}

void set_minimized(Window& w, bool minimized) {
    HWND h = w.handle;
    // Also ends the echo: the display's own Iconified or Restored event comes back here and finds
    // the style bit already set or cleared.
    if (minimized == ((w.style & WS_MINIMIZE) != 0))
        return;
    if (minimized) {
        w.style |= WS_MINIMIZE;
        if (w.top && w.top->surface)
            display::current().iconify_surface(w.top->surface);
        if (active_window() == h)
            app_deactivated();
        call_proc(w, WM_SIZE, SIZE_MINIMIZED, 0);
    } else {
        w.style &= ~WS_MINIMIZE;
        if (w.top && w.top->surface)
            display::current().restore_surface(w.top->surface);
        call_proc(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width_of(w.client), height_of(w.client)));
        if (Window* again = find(h))
            invalidate(*again, nullptr, true, true, true);
        // A window that became active while minimised could not take the
        // focus then (a second copy's SetForegroundWindow; a desktop that
        // restores a window to activate it reports the restore after the
        // focus, whose echo changes nothing): it takes it now, whoever
        // restores it.
        if (find(h) && active_window() == h)
            activate_with_focus(h);
    }
}

} // namespace dw::user

using namespace dw::user;

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    Window* w = find_or_fail(hwnd);
    if (!w || !rect)
        return FALSE;
    // The stored rect supplies only the size; the corner comes from the screen origin.
    POINT o = window_origin_on_screen(*w);
    *rect = {o.x, o.y, o.x + width_of(w->rect), o.y + height_of(w->rect)};
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    Window* w = find_or_fail(hwnd);
    if (!w || !rect)
        return FALSE;
    *rect = {0, 0, width_of(w->client), height_of(w->client)};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT pt) {
    Window* w = find_or_fail(hwnd);
    if (!w || !pt)
        return FALSE;
    POINT o = client_origin_on_screen(*w);
    pt->x += o.x;
    pt->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT pt) {
    Window* w = find_or_fail(hwnd);
    if (!w || !pt)
        return FALSE;
    POINT o = client_origin_on_screen(*w);
    pt->x -= o.x;
    pt->y -= o.y;
    return TRUE;
}

// A null window stands for the screen, whose origin is 0,0. From a client origin of 100,50 to one
// of 30,20 the offset is 70,30, so the point 5,5 becomes 75,35. With null points the offset is
// still returned.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    POINT a{0, 0}, b{0, 0};
    if (from) {
        Window* w = find_or_fail(from);
        if (!w)
            return 0;
        a = client_origin_on_screen(*w);
    }
    if (to) {
        Window* w = find_or_fail(to);
        if (!w)
            return 0;
        b = client_origin_on_screen(*w);
    }
    const int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // Two windows with the same origin give 0, which is also the failure result; the cleared error
    // lets the caller tell them apart.
    SetLastError(0);
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags) {
    Window* w = find_or_fail(hwnd);
    if (!w)
        return FALSE;
    if (is_child(*w))
        flags |= SWP_NOACTIVATE; // children are never activated
    // Placing a window after itself must be dropped here: apply_z_order removes it from the list
    // first, would not find it and would move it to the front of its band.
    if (insert_after == hwnd)
        flags |= SWP_NOZORDER;
    // Showing a visible window or hiding a hidden one changes nothing, so the flag goes and no
    // surface call or repaint follows from it.
    if ((flags & SWP_SHOWWINDOW) && (w->style & WS_VISIBLE))
        flags &= ~SWP_SHOWWINDOW;
    if ((flags & SWP_HIDEWINDOW) && !(w->style & WS_VISIBLE))
        flags &= ~SWP_HIDEWINDOW;

    WINDOWPOS pos{hwnd, insert_after, x, y, std::max(cx, 0), std::max(cy, 0), flags};
    // Ignored arguments are replaced by the current values, so the handler of WM_WINDOWPOSCHANGING
    // sees real numbers and the comparison below finds no change.
    if (flags & SWP_NOMOVE) {
        pos.x = w->rect.left;
        pos.y = w->rect.top;
    }
    if (flags & SWP_NOSIZE) {
        pos.cx = width_of(w->rect);
        pos.cy = height_of(w->rect);
    }
    if (!(flags & SWP_NOSENDCHANGING))
        call_proc(*w, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    if (!(w = find(hwnd)))
        return FALSE;
    // The handler may have edited the structure, so flags and sizes are taken from it again and
    // negative sizes clamped once more.
    flags = pos.flags;
    pos.cx = std::max(pos.cx, 0);
    pos.cy = std::max(pos.cy, 0);

    const bool moved = pos.x != w->rect.left || pos.y != w->rect.top;
    const bool sized = pos.cx != width_of(w->rect) || pos.cy != height_of(w->rect);
    const bool was_visible = (w->style & WS_VISIBLE) != 0;
    const bool redraw = !(flags & SWP_NOREDRAW);

    // Must come before the rect is overwritten, while the window still records the area it is
    // about to uncover.
    if (redraw && was_visible && (moved || sized || (flags & SWP_HIDEWINDOW)))
        invalidate_behind(*w);

    if (moved || sized) {
        w->rect = {pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
        note_tree_changed();
        if (sized || (flags & SWP_FRAMECHANGED)) {
            // WM_NCCALCSIZE turns the window rectangle into the client rectangle in place. From
            // 100,50,500,350 a result of 104,70,496,346 is stored as 4,20,396,296. Being relative,
            // it stays right on a plain move, which skips this step.
            RECT calc = w->rect;
            call_proc(*w, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&calc));
            if (!(w = find(hwnd)))
                return FALSE;
            w->client = {calc.left - w->rect.left, calc.top - w->rect.top,
                         calc.right - w->rect.left, calc.bottom - w->rect.top};
            note_tree_changed();
        }
        if (w->top) {
            if (sized)
                w->top->buffer.resize(pos.cx, pos.cy, 0);
            note_tree_changed();
            // The display may report this move back as a Moved event; its handler compares
            // rectangles and does nothing when they agree.
            if (w->top->surface)
                dw::display::current().move_surface(w->top->surface,
                                                    {pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy});
        }
    } else if (flags & SWP_FRAMECHANGED) {
        RECT calc = w->rect;
        call_proc(*w, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&calc));
        if (!(w = find(hwnd)))
            return FALSE;
        w->client = {calc.left - w->rect.left, calc.top - w->rect.top, calc.right - w->rect.left,
                     calc.bottom - w->rect.top};
        note_tree_changed();
    }

    if (!(flags & SWP_NOZORDER)) {
        apply_z_order(*w, insert_after);
        if (w->top)
            restack_display(*w);
        else if (redraw && was_visible)
            invalidate(*w, nullptr, true, true, true);
    }

    if (flags & SWP_SHOWWINDOW) {
        w->style |= WS_VISIBLE;
        note_tree_changed();
        if (w->top && w->top->surface)
            dw::display::current().show_surface(w->top->surface, true);
    } else if (flags & SWP_HIDEWINDOW) {
        w->style &= ~WS_VISIBLE;
        note_tree_changed();
        if (w->top && w->top->surface)
            dw::display::current().show_surface(w->top->surface, false);
    }

    const bool visible = (w->style & WS_VISIBLE) != 0;
    // A plain move repaints only a window without a top of its own; one that has it keeps its
    // buffer, and its surface moves as a whole.
    if (visible && redraw &&
        (sized || (flags & (SWP_SHOWWINDOW | SWP_FRAMECHANGED)) || (moved && !w->top)))
        invalidate(*w, nullptr, true, true, true);

    if (!(flags & SWP_NOACTIVATE) && visible && !(w->style & WS_DISABLED))
        set_active(hwnd, WA_ACTIVE);
    if ((flags & SWP_HIDEWINDOW) && active_window() == hwnd)
        app_deactivated();

    // The activation calls can run handlers that destroy the window; the change itself was done,
    // so the result is still TRUE.
    if (!(w = find(hwnd)))
        return TRUE;
    // The final message reports what really happened: a call with the same position and size
    // arrives with both SWP_NOMOVE and SWP_NOSIZE.
    pos.flags = flags;
    if (!moved)
        pos.flags |= SWP_NOMOVE;
    if (!sized)
        pos.flags |= SWP_NOSIZE;
    call_proc(*w, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Returns whether the window was visible before, not whether the call succeeded.
BOOL ShowWindow(HWND hwnd, int cmd) {
    if (dw::session::is_foreign(hwnd))
        return dw::session::foreign_show_window(hwnd, cmd);
    Window* w = find_or_fail(hwnd);
    if (!w)
        return FALSE;
    const BOOL was_visible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    bool show = true, activate = true, minimize = false, restore = false;
    switch (cmd) {
    case SW_HIDE:
        show = false;
        activate = false;
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        restore = true;
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        minimize = true;
        activate = false;
        break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
        activate = false;
        break;
    // No maximised state is kept, so SW_SHOWMAXIMIZED acts as SW_SHOW and IsZoomed answers FALSE.
    case SW_SHOW:
    case SW_SHOWMAXIMIZED:
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (is_child(*w))
        activate = false;
    if (show != static_cast<bool>(was_visible)) {
        call_proc(*w, WM_SHOWWINDOW, show, 0);
        if (!(w = find(hwnd)))
            return was_visible;
    }
    // SW_SHOW on a window that is already visible still raises and activates it, while commands
    // that do not activate leave the stacking alone too.
    UINT flags = SWP_NOSIZE | SWP_NOMOVE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
    if (!activate)
        flags |= SWP_NOACTIVATE | SWP_NOZORDER;
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, flags);
    if (!(w = find(hwnd)))
        return was_visible;
    // Runs after SetWindowPos, so a minimised window keeps WS_VISIBLE and only gains WS_MINIMIZE.
    if (minimize)
        set_minimized(*w, true);
    else if (restore && (w->style & WS_MINIMIZE)) {
        set_minimized(*w, false);
        // SW_RESTORE activates, also a window the activation skipped while
        // it was minimised.
        if (find(hwnd))
            activate_with_focus(hwnd);
    }
    return was_visible;
}

BOOL IsIconic(HWND hwnd) {
    if (dw::session::is_foreign(hwnd))
        return dw::session::foreign_is_iconic(hwnd);
    Window* w = find(hwnd);
    return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND) {
    return FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
    Window* w = find(hwnd);
    return w && really_visible(*w) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = find_or_fail(hwnd);
    if (!w)
        return FALSE;
    const BOOL was_disabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    // The two values have opposite senses: enabling a window that was not disabled compares true
    // with true and returns without a message.
    if (static_cast<bool>(enable) == !was_disabled)
        return was_disabled;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        // Only the window's own focus and capture go, as in Win32: an owner
        // disabled under a modal dialog keeps its focused control, which
        // gets the focus back when the owner is active again.
        call_proc(*w, WM_CANCELMODE, 0, 0);
        if (GetFocus() == hwnd)
            SetFocus(nullptr);
        if (GetCapture() == hwnd)
            ReleaseCapture();
        if (!(w = find(hwnd)))
            return was_disabled;
        w->style |= WS_DISABLED;
    }
    // WM_ENABLE follows the style change, so a handler that asks IsWindowEnabled gets the new
    // state.
    if ((w = find(hwnd)))
        call_proc(*w, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return was_disabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = find(hwnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

// Without SWP_NOACTIVATE this also activates a visible, enabled top-level window; a child is only
// reordered.
BOOL BringWindowToTop(HWND hwnd) {
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL, DWORD ex_style) {
    if (!rect)
        return FALSE;
    // The frame around a client area of any size is the same; measure it on
    // a large window so that nothing is clamped.
    RECT c = client_rect_for(style, ex_style, 1000, 1000);
    // If the client area measured is 4,23,996,996, the frame is 4 left, 23 top, 4 right and 4
    // bottom, and 0,0,200,100 grows to -4,-23,204,104.
    rect->left -= c.left;
    rect->top -= c.top;
    rect->right += 1000 - c.right;
    rect->bottom += 1000 - c.bottom;
    return TRUE;
}
