// Update regions, WM_PAINT, BeginPaint/EndPaint, and what a window DC may
// draw on. Every top-level window has one backing buffer; children draw
// into their top-level's buffer, clipped to what of them is visible.
#include "internal.h"
#include "queue.h"

#include "win32/internal/window_dc.h"

#include <algorithm>

namespace dw::user {

namespace {

// Moves the client rectangle to client coordinates, where update regions are kept: client
// {4,23,204,123} becomes {0,0,200,100}.
RECT client_box(const Window& w) {
    return {0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top};
}

// Right and bottom are exclusive, so rectangles that only share an edge do not overlap:
// {0,0,10,10} and {10,0,20,10} give false, because 10 < 10 fails.
bool rects_overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

RECT offset(RECT r, int dx, int dy) {
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

bool needs_paint(const Window& w) {
    return !w.update.empty() || w.internal_paint || w.frame_pending;
}

// Searches depth first, a window before its children, so that a parent paints before what stands
// on it. A hidden window ends the search of its whole subtree. Nothing is cleared here: the same
// window is found again until BeginPaint, paint_now or validation resets its state.
bool find_paint(HWND h, HWND filter, MSG& out) {
    Window* w = find(h);
    if (!w || !(w->style & WS_VISIBLE))
        return false;
    // A window that fails the filter is still descended into, since the filter may name one of its
    // descendants.
    if (needs_paint(*w) && (!filter || filter == h || IsChild(filter, h))) {
        out = MSG{h, WM_PAINT, 0, 0, now_ms(), {}};
        return true;
    }
    for (HWND child : w->children)
        if (find_paint(child, filter, out))
            return true;
    return false;
}

void paint_descendants(Window& w) {
    // Works on a copy, because a paint procedure may create or destroy children and so change
    // w.children during the loop. Each handle is looked up again for the same reason.
    std::vector<HWND> kids = w.children;
    for (HWND child : kids)
        if (Window* c = find(child); c && (c->style & WS_VISIBLE))
            paint_now(*c, true);
}

} // namespace

// Invalidates what of the visible children lies under r (client
// coordinates of w), frames included where r reaches them.
void invalidate_children_under(Window& w, const RECT& r, bool children) {
    for (HWND child : w.children) {
        Window* c = find(child);
        if (!c || !(c->style & WS_VISIBLE))
            continue;
        if (!rects_overlap(c->rect, r))
            continue;
        // From w's client coordinates to the child's: with the child's rect at (20,30) and its
        // client at (2,2), r {0,0,50,50} becomes {-22,-32,28,18}. invalidate clips the part
        // outside.
        RECT in_child = offset(r, -c->rect.left - c->client.left, -c->rect.top - c->client.top);
        // True unless r lies wholly inside the child's client area. An r that covers the child and
        // more therefore counts as reaching its frame.
        const bool hits_frame =
            !(r.left >= c->rect.left + c->client.left && r.top >= c->rect.top + c->client.top &&
              r.right <= c->rect.left + c->client.right &&
              r.bottom <= c->rect.top + c->client.bottom);
        invalidate(*c, &in_child, true, hits_frame, children);
    }
}

// Adds to the window's pending paint state and sends nothing; the painting comes later through
// next_paint or paint_now. A null client_rect means the whole client area. The frame and the
// children are handled even when the clipped rectangle is empty, since r may touch only those.
void invalidate(Window& w, const RECT* client_rect, bool erase, bool frame, bool children) {
    const RECT box = client_box(w);
    RECT r = client_rect ? *client_rect : box;
    Region add(r);
    add.intersect(box);
    if (!add.empty()) {
        w.update.add(add);
        // The flag is only ever raised here: a later call without erase does not cancel an erase
        // already due.
        if (erase)
            w.erase_pending = true;
    }
    // A client area that fills the window rectangle exactly leaves no frame, and such a window
    // must not be marked for a frame paint.
    const bool has_frame = w.client.left != 0 || w.client.top != 0 ||
                           w.client.right != w.rect.right - w.rect.left ||
                           w.client.bottom != w.rect.bottom - w.rect.top;
    if (frame && has_frame)
        w.frame_pending = true;
    // RDW_ALLCHILDREN and the like: the children too, now. (That a parent
    // without WS_CLIPCHILDREN paints over its children is BeginPaint's
    // business: it invalidates what of them its paint covers.)
    if (children)
        invalidate_children_under(w, r, true);
}

// Repaints the part of the parent that a child covers or covered. Siblings there are not marked by
// this call. A top-level window has no parent to repaint, so nothing happens.
void invalidate_behind(Window& w) {
    if (!is_child(w))
        return;
    Window* p = find(w.parent);
    if (!p)
        return;
    // A child's rect is already in its parent's client coordinates, so it needs no conversion.
    RECT r = w.rect;
    invalidate(*p, &r, true, false, false);
}

// Sends WM_PAINT now when the window needs it (RDW_UPDATENOW, UpdateWindow).
void paint_now(Window& w, bool children) {
    // The handle is kept because the procedure may destroy the window, after which w must not be
    // touched.
    HWND h = w.handle;
    if (!(w.style & WS_VISIBLE))
        return;
    if (needs_paint(w)) {
        call_proc(w, WM_PAINT, 0, 0);
        Window* again = find(h);
        if (!again)
            return;
        // Resets whatever state is left, so that a procedure that never called BeginPaint is not
        // sent WM_PAINT for the same region again.
        again->update.clear();
        again->internal_paint = false;
        again->erase_pending = false;
        again->frame_pending = false;
    }
    // Looked up afresh, as w may be gone by now; the children paint after their parent.
    if (children)
        if (Window* again = find(h))
            paint_descendants(*again);
}

// Fills out with a WM_PAINT for the first window that needs one, trying the topmost top-level
// window and its descendants first. With no match, out stays as it was.
bool next_paint(HWND filter, MSG& out) {
    std::vector<HWND> order = top_level_order();
    for (HWND h : order)
        if (find_paint(h, filter, out))
            return true;
    return false;
}

// Works out where a DC on the window draws: the top-level's buffer, the origin within it, and the
// visible region, in buffer coordinates. It starts from the window's or client's rectangle and
// then cuts away what is hidden. False means there is no buffer to draw on; true with an empty
// region means drawing has no effect.
bool window_dc_target(HWND hwnd, bool whole_window, DcTarget& target) {
    Window* w = find(hwnd);
    if (!w)
        return false;
    Window* top = top_level_of(w);
    if (!top || !top->top)
        return false;
    target.buffer = &top->top->buffer;
    POINT origin = window_origin_in_buffer(*w);
    if (!whole_window) {
        origin.x += w->client.left;
        origin.y += w->client.top;
    }
    target.origin = origin;
    target.visible.clear();
    // A minimised window still paints into its buffer (its own minimised
    // picture, say); the display does not show it until it is restored.
    if (!really_visible(*w))
        return true; // nothing of it shows; drawing changes nothing
    RECT area = whole_window
                    ? RECT{origin.x, origin.y, origin.x + (w->rect.right - w->rect.left),
                           origin.y + (w->rect.bottom - w->rect.top)}
                    : RECT{origin.x, origin.y, origin.x + (w->client.right - w->client.left),
                           origin.y + (w->client.bottom - w->client.top)};
    target.visible.add(area);
    // The window may reach beyond its top-level's buffer, so the region is held to the pixels that
    // exist.
    target.visible.intersect(RECT{0, 0, top->top->buffer.width, top->top->buffer.height});
    if (w->style & WS_CLIPCHILDREN)
        for (HWND child : w->children)
            if (Window* c = find(child); c && (c->style & WS_VISIBLE)) {
                POINT co = window_origin_in_buffer(*c);
                target.visible.subtract({co.x, co.y, co.x + (c->rect.right - c->rect.left),
                                         co.y + (c->rect.bottom - c->rect.top)});
            }
    // Clip to every ancestor's client area, and leave out the siblings
    // above the window and above each of its ancestors.
    for (Window* cur = w; cur && is_child(*cur);) {
        // One step per ancestor: clip to the parent's client area, cut out the siblings above,
        // then repeat with the parent as the current window.
        Window* parent = find(cur->parent);
        if (!parent)
            break;
        POINT po = window_origin_in_buffer(*parent);
        target.visible.intersect(RECT{po.x + parent->client.left, po.y + parent->client.top,
                                      po.x + parent->client.right, po.y + parent->client.bottom});
        for (HWND sib : parent->children) {
            // Children are listed top first, so those after this point lie below the window and
            // hide nothing of it.
            if (sib == cur->handle)
                break;
            Window* s = find(sib);
            // A WS_EX_TRANSPARENT sibling (a group box) lets the windows
            // below it show.
            if (!s || !(s->style & WS_VISIBLE) || (s->ex_style & WS_EX_TRANSPARENT))
                continue;
            POINT so = window_origin_in_buffer(*s);
            target.visible.subtract({so.x, so.y, so.x + (s->rect.right - s->rect.left),
                                     so.y + (s->rect.bottom - s->rect.top)});
        }
        cur = parent;
    }
    return true;
}

// Grows the top-level's one dirty rectangle to the bounds of itself and r, both in buffer
// coordinates: {0,0,10,10} and {50,50,60,60} become {0,0,60,60}. flush_presents later shows it. An
// empty r is ignored.
void mark_dirty(HWND hwnd, const RECT& r) {
    Window* w = top_level_of(find(hwnd));
    if (!w || !w->top || r.right <= r.left || r.bottom <= r.top)
        return;
    RECT& d = w->top->dirty;
    // An empty dirty rectangle must be replaced, not merged: joined with {0,0,0,0}, r
    // {50,50,60,60} would grow to {0,0,60,60}.
    if (d.right <= d.left || d.bottom <= d.top)
        d = r;
    else
        d = {std::min(d.left, r.left), std::min(d.top, r.top), std::max(d.right, r.right),
             std::max(d.bottom, r.bottom)};
}

void present_window(Window& w, const RECT& r) {
    if (!w.top || !w.top->surface)
        return;
    const PixelBuffer& b = w.top->buffer;
    display::PixelView view{b.pixels.data(), b.width, b.height, b.width};
    display::current().present(w.top->surface, view, {r.left, r.top, r.right, r.bottom});
}

void flush_presents() {
    for (HWND h : top_level_order()) {
        Window* w = find(h);
        if (!w || !w->top)
            continue;
        RECT& d = w->top->dirty;
        if (d.right > d.left && d.bottom > d.top) {
            // d refers to the stored rectangle, so it is copied before being reset; the next
            // mark_dirty then starts from empty.
            RECT r = d;
            d = {0, 0, 0, 0};
            present_window(*w, r);
        }
    }
}

} // namespace dw::user

using namespace dw::user;

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    // A null window means every top-level window in full, with frames and children; rect is
    // ignored.
    if (!hwnd) {
        for (HWND h : top_level_order())
            if (Window* w = find(h))
                invalidate(*w, nullptr, erase, true, true);
        return TRUE;
    }
    Window* w = find_or_fail(hwnd);
    if (!w)
        return FALSE;
    // Children are left out here. For a parent without WS_CLIPCHILDREN, BeginPaint marks those
    // that its paint covers.
    invalidate(*w, rect, erase, false, false);
    return TRUE;
}

// Removes rect from what is due to paint. A null rect clears the whole region and an internal
// paint request as well. A pending frame stays pending in both cases.
BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    Window* w = find_or_fail(hwnd);
    if (!w)
        return FALSE;
    if (rect) {
        w->update.subtract(*rect);
    } else {
        w->update.clear();
        w->internal_paint = false;
    }
    // With nothing left to paint there is no background left to erase.
    if (w->update.empty())
        w->erase_pending = false;
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
    Window* w = find_or_fail(hwnd);
    if (!w)
        return FALSE;
    if (rect)
        *rect = w->update.bounds();
    if (erase && w->erase_pending && !w->update.empty()) {
        HDC hdc = GetDC(hwnd);
        // Cleared before the message goes out, so that a nested call from the handler does not
        // start a second erase.
        w->erase_pending = false;
        SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
        ReleaseDC(hwnd, hdc);
    }
    return !w->update.empty();
}

BOOL UpdateWindow(HWND hwnd) {
    Window* w = find_or_fail(hwnd);
    if (!w)
        return FALSE;
    paint_now(*w, true);
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN, UINT flags) {
    Window* w = hwnd ? find_or_fail(hwnd) : nullptr;
    if (hwnd && !w)
        return FALSE;
    if (!w) {
        // Walks a copy, since painting at once may reorder, create or destroy top-level windows.
        for (HWND h : std::vector<HWND>(top_level_order()))
            if (find(h))
                RedrawWindow(h, rect, nullptr, flags);
        return TRUE;
    }
    const bool children = (flags & RDW_ALLCHILDREN) != 0;
    if (flags & RDW_INVALIDATE) {
        invalidate(*w, rect, (flags & RDW_ERASE) != 0, (flags & RDW_FRAME) != 0,
                   children && !(flags & RDW_NOCHILDREN));
        if (flags & RDW_INTERNALPAINT)
            w->internal_paint = true;
    } else if (flags & RDW_VALIDATE) {
        ValidateRect(hwnd, rect);
        if (flags & RDW_NOFRAME)
            w->frame_pending = false;
    }
    // Updating now takes precedence over erasing now, as BeginPaint does the erase as part of the
    // paint. Descendants are painted too unless RDW_NOCHILDREN is given.
    if (flags & RDW_UPDATENOW) {
        if (Window* again = find(hwnd))
            paint_now(*again, !(flags & RDW_NOCHILDREN));
    } else if (flags & RDW_ERASENOW) {
        if (Window* again = find(hwnd); again && again->erase_pending) {
            HDC hdc = GetDC(hwnd);
            again->erase_pending = false;
            SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
            ReleaseDC(hwnd, hdc);
        }
    }
    return TRUE;
}

// Takes over the pending state in a fixed order: frame first, then a snapshot of the update
// region, then the children it covers, then the reset, and last the DC and the erase. Only direct
// children are marked; each one's own BeginPaint passes it on to the next level.
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
    Window* w = find_or_fail(hwnd);
    if (!w || !ps)
        return nullptr;
    *ps = PAINTSTRUCT{};
    if (w->frame_pending) {
        w->frame_pending = false;
        call_proc(*w, WM_NCPAINT, 1, 0);
        // The frame handler may destroy the window, so the pointer is fetched again before any
        // further use.
        if (!(w = find(hwnd)))
            return nullptr;
    }
    // Copied after WM_NCPAINT, so that what the frame handler invalidated is part of this paint.
    // The copy outlives the reset below and clips the DC.
    dw::Region clip = w->update;
    if (clip.empty() && w->internal_paint)
        clip = dw::Region(RECT{0, 0, 0, 0});
    const bool erase = w->erase_pending;
    ps->rcPaint = clip.bounds();
    // A parent without WS_CLIPCHILDREN paints over its children: what this
    // paint covers of them paints again after it.
    if (!(w->style & WS_CLIPCHILDREN))
        for (const RECT& r : clip.rects())
            invalidate_children_under(*w, r, false);
    // Reset before the erase message, so that anything its handler invalidates is recorded as new
    // and not wiped.
    w->update.clear();
    w->erase_pending = false;
    w->internal_paint = false;
    HDC hdc = dw::gdi::create_window_dc(hwnd, false, &clip);
    ps->hdc = hdc;
    // fErase tells the caller whether the background is still to be erased: TRUE when an erase was
    // due and the handler returned 0 or there was no DC, otherwise FALSE.
    ps->fErase = TRUE;
    if (erase && hdc)
        ps->fErase =
            SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
    else if (!erase)
        ps->fErase = FALSE;
    return hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    if (!ps || !ps->hdc)
        return FALSE;
    return dw::gdi::release_window_dc(hwnd, ps->hdc) ? TRUE : FALSE;
}
