// Region objects and the clip region of device contexts.
#include "dc.h"
#include "objects.h"

#include "win32/internal/gdi_support.h"

#include <algorithm>

using namespace dw;
using namespace dw::gdi;

namespace {

// The type follows from the number of stored rectangles: one rectangle with a hole cut from its
// middle is held as four and reports COMPLEXREGION.
int region_type(const Region& r) {
    if (r.empty())
        return NULLREGION;
    return r.rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

RECT ordered(int l, int t, int r, int b) {
    return {std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

// The area a clip region with no limit stands for.
constexpr RECT kEverything{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};

// Mapping is a pure shift by viewport origin minus window origin: with origins 10 and 3, logical 5
// becomes device 12. The sums are done in 64 bits and clamped before they are narrowed to LONG.
// Crossed corners are put in order first.
RECT logical_to_device(const Dc& dc, int l, int t, int r, int b) {
    const long long dx = static_cast<long long>(dc.state.viewport_org.x) - dc.state.window_org.x;
    const long long dy = static_cast<long long>(dc.state.viewport_org.y) - dc.state.window_org.y;
    RECT o = ordered(l, t, r, b);
    return {static_cast<LONG>(clamp_coord(o.left + dx)), static_cast<LONG>(clamp_coord(o.top + dy)),
            static_cast<LONG>(clamp_coord(o.right + dx)),
            static_cast<LONG>(clamp_coord(o.bottom + dy))};
}

} // namespace

namespace dw::gdi {

// The region is copied into the DC state, so a region object may be changed or deleted afterwards
// without affecting the clip. Null removes the clip.
int select_clip(Dc& dc, const Region* region) {
    if (region)
        dc.state.clip = *region;
    else
        dc.state.clip.reset();
    // Has to follow the change of the clip and come before visible_type, which asks the DC for its
    // visible area.
    dc.invalidate_clip();
    return visible_type(dc);
}

int visible_type(Dc& dc) {
    Region r;
    if (!dc.device_visible(r))
        return NULLREGION;
    return region_type(r);
}

// The pointer refers to the region inside the table's object, so it must not be kept beyond the
// life of the handle.
const Region* region_of(HRGN region) {
    RegionObject* r = lookup<RegionObject>(region);
    return r ? &r->region : nullptr;
}

} // namespace dw::gdi

// Corners may come in either order. With no width or height, add ignores the rectangle and the
// handle stands for an empty region.
HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    auto r = std::make_unique<RegionObject>();
    r->region.add(ordered(left, top, right, bottom));
    return add_object<HRGN>(std::move(r));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
    RegionObject* r = lookup<RegionObject>(region);
    if (!r)
        return FALSE;
    // Clearing comes first because add forms a union with what is already there.
    r->region.clear();
    r->region.add(ordered(left, top, right, bottom));
    return TRUE;
}

// Any failed check returns ERROR with dst untouched. dst must already be a region, and its old
// contents count only if it is also a source.
int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
    RegionObject* d = lookup<RegionObject>(dst);
    RegionObject* ra = lookup<RegionObject>(a);
    if (!d || !ra || mode < RGN_AND || mode > RGN_COPY)
        return ERROR;
    // Copying is settled before b is looked up, so b may be null or invalid in this mode.
    if (mode == RGN_COPY) {
        d->region = ra->region;
        return region_type(d->region);
    }
    RegionObject* rb = lookup<RegionObject>(b);
    if (!rb)
        return ERROR;
    // Working on a copy lets dst be the same region as a or b, whose rectangles are still read in
    // the loops below.
    Region result = ra->region;
    switch (mode) {
    case RGN_AND:
        result.intersect(rb->region);
        break;
    case RGN_OR:
        result.add(rb->region);
        break;
    case RGN_DIFF:
        for (const RECT& r : rb->region.rects())
            result.subtract(r);
        break;
    // Joins a without b to b without a. With a at 0..10 and b at 5..15 on the same rows, result
    // keeps 0..5, other keeps 10..15, and both are joined.
    case RGN_XOR: {
        Region other = rb->region;
        for (const RECT& r : ra->region.rects())
            other.subtract(r);
        for (const RECT& r : rb->region.rects())
            result.subtract(r);
        result.add(other);
        break;
    }
    }
    d->region = std::move(result);
    return region_type(d->region);
}

int OffsetRgn(HRGN region, int dx, int dy) {
    RegionObject* r = lookup<RegionObject>(region);
    if (!r)
        return ERROR;
    r->region.offset(dx, dy);
    return region_type(r->region);
}

// An empty region gives a box of zeros and NULLREGION, which is distinct from ERROR for a bad
// handle.
int GetRgnBox(HRGN region, LPRECT rect) {
    RegionObject* r = lookup<RegionObject>(region);
    if (!r || !rect)
        return ERROR;
    *rect = r->region.bounds();
    return region_type(r->region);
}

BOOL PtInRegion(HRGN region, int x, int y) {
    RegionObject* r = lookup<RegionObject>(region);
    return r && r->region.contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN region, const RECT* rect) {
    RegionObject* r = lookup<RegionObject>(region);
    return r && rect && r->region.intersects(*rect) ? TRUE : FALSE;
}

// Areas are compared, not lists, so the same shape split into different rectangles is equal, and
// so are two empty regions.
BOOL EqualRgn(HRGN a, HRGN b) {
    RegionObject* ra = lookup<RegionObject>(a);
    RegionObject* rb = lookup<RegionObject>(b);
    if (!ra || !rb)
        return FALSE;
    // Equal when neither has a part outside the other.
    Region x = ra->region, y = rb->region;
    for (const RECT& r : rb->region.rects())
        x.subtract(r);
    for (const RECT& r : ra->region.rects())
        y.subtract(r);
    return x.empty() && y.empty();
}

int SelectClipRgn(HDC hdc, HRGN region) {
    Dc* dc = get_dc(hdc);
    if (!dc)
        return ERROR;
    // Only a null handle removes the clip; an invalid one returns ERROR and leaves it alone. The
    // region is used as it stands, without the shift that IntersectClipRect applies to its
    // coordinates.
    if (!region)
        return select_clip(*dc, nullptr);
    RegionObject* r = lookup<RegionObject>(region);
    if (!r)
        return ERROR;
    return select_clip(*dc, &r->region);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    Dc* dc = get_dc(hdc);
    if (!dc)
        return ERROR;
    const RECT r = logical_to_device(*dc, left, top, right, bottom);
    // A DC without a clip has no region to cut, so kEverything takes its place and the DC has an
    // explicit clip from then on.
    Region clip = dc->state.clip ? *dc->state.clip : Region(kEverything);
    clip.intersect(r);
    return select_clip(*dc, &clip);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
    Dc* dc = get_dc(hdc);
    if (!dc)
        return ERROR;
    const RECT r = logical_to_device(*dc, left, top, right, bottom);
    Region clip = dc->state.clip ? *dc->state.clip : Region(kEverything);
    // Cutting from kEverything can leave up to four bands around r.
    clip.subtract(r);
    return select_clip(*dc, &clip);
}

int GetClipBox(HDC hdc, LPRECT rect) {
    Dc* dc = get_dc(hdc);
    if (!dc || !rect)
        return ERROR;
    Region vis;
    if (!dc->device_visible(vis))
        vis.clear();
    RECT b = vis.bounds();
    const LONG dx = dc->state.viewport_org.x - dc->state.window_org.x;
    const LONG dy = dc->state.viewport_org.y - dc->state.window_org.y;
    // Takes the device box back to logical coordinates, the reverse of logical_to_device: with a
    // shift of 7, device 12 becomes 5. An empty box stays at zeros.
    if (!vis.empty())
        b = {b.left - dx, b.top - dy, b.right - dx, b.bottom - dy};
    *rect = b;
    return region_type(vis);
}

BOOL PtVisible(HDC hdc, int x, int y) {
    Dc* dc = get_dc(hdc);
    if (!dc)
        return FALSE;
    Region vis;
    if (!dc->device_visible(vis))
        return FALSE;
    // A rectangle of no size carries the point through the mapping; its left and top are the
    // device position.
    const RECT d = logical_to_device(*dc, x, y, x, y);
    return vis.contains(d.left, d.top);
}

BOOL RectVisible(HDC hdc, const RECT* rect) {
    Dc* dc = get_dc(hdc);
    if (!dc || !rect)
        return FALSE;
    Region vis;
    if (!dc->device_visible(vis))
        return FALSE;
    return vis.intersects(logical_to_device(*dc, rect->left, rect->top, rect->right, rect->bottom));
}
