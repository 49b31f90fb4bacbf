#include "dc.h"

#include "display/display.h"
#include "win32/internal/window_dc.h"

#include <algorithm>

namespace dw::gdi {

// Takes buffer coordinates, with right and bottom edges exclusive. The bounding box rejects
// outside points first; with several rectangles a point inside the box may still fall in a gap
// between them, hence the scan.
bool Surface::visible(long long x, long long y) const {
    if (x < bounds.left || x >= bounds.right || y < bounds.top || y >= bounds.bottom)
        return false;
    if (single)
        return true;
    for (const RECT& r : *clip)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return true;
    return false;
}

// The sum is held within plus or minus 2^30, so it fits an int with room for further small
// additions.
long long Surface::bx(long long x) const {
    return clamp_coord(x + dx);
}
long long Surface::by(long long y) const {
    return clamp_coord(y + dy);
}

Dc::~Dc() {
    deselect_all(*this);
}

// The handle is looked up anew on each call instead of keeping a pointer, so callers must be ready
// for null.
Bitmap* Dc::bitmap() const {
    return type == DcType::Memory ? lookup<Bitmap>(state.bitmap) : nullptr;
}

void Dc::note_drawn(const RECT& r) {
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    // The first rectangle replaces m_drawn outright. A union with its initial zeros would stretch
    // the record to the origin: {50, 50, 60, 60} would become {0, 0, 60, 60}.
    if (!m_has_drawn) {
        m_drawn = r;
        m_has_drawn = true;
        return;
    }
    m_drawn.left = std::min(m_drawn.left, r.left);
    m_drawn.top = std::min(m_drawn.top, r.top);
    m_drawn.right = std::max(m_drawn.right, r.right);
    m_drawn.bottom = std::max(m_drawn.bottom, r.bottom);
}

namespace {
// The Surface gets a pointer to the list, not a copy, so it is usable only until the DC's clip is
// next rebuilt. An empty list leaves empty bounds, with which Surface::visible rejects every
// point.
void finish_surface(Surface& out, const std::vector<RECT>& clip) {
    out.clip = &clip;
    out.single = clip.size() == 1;
    out.bounds = {0, 0, 0, 0};
    if (clip.empty())
        return;
    out.bounds = clip.front();
    for (const RECT& r : clip) {
        out.bounds.left = std::min(out.bounds.left, r.left);
        out.bounds.top = std::min(out.bounds.top, r.top);
        out.bounds.right = std::max(out.bounds.right, r.right);
        out.bounds.bottom = std::max(out.bounds.bottom, r.bottom);
    }
}
} // namespace

bool Dc::begin(Surface& out) {
    out.dc = this;
    // Device = logical - window origin + viewport origin: origins of 10 and 25 put logical 0 at
    // device 15. Widening before the negation keeps the smallest int from overflowing.
    const long long ox = -static_cast<long long>(state.window_org.x) + state.viewport_org.x;
    const long long oy = -static_cast<long long>(state.window_org.y) + state.viewport_org.y;
    switch (type) {
    case DcType::Screen:
        return false;
    case DcType::Memory: {
        Bitmap* b = bitmap();
        if (!b || !build_memory_clip())
            return false;
        PixelBuffer& pixels = b->pixels();
        out.pixels = pixels.pixels.data();
        out.width = pixels.width;
        out.height = pixels.height;
        out.dx = ox;
        out.dy = oy;
        finish_surface(out, m_clip);
        return !m_clip.empty();
    }
    case DcType::Window:
        if (!build_window_clip(out))
            return false;
        // build_window_clip has already stored the window's place in the buffer here, so the
        // origins are added to it, not assigned.
        out.dx += ox;
        out.dy += oy;
        finish_surface(out, m_clip);
        return !m_clip.empty();
    }
    return false;
}

bool Dc::build_memory_clip() {
    Bitmap* b = bitmap();
    if (!b || b->width() <= 0 || b->height() <= 0)
        return false;
    if (!m_clip_valid) {
        Region r(RECT{0, 0, b->width(), b->height()});
        if (state.clip)
            r.intersect(*state.clip);
        m_clip = r.rects();
        m_clip_valid = true;
    }
    return true;
}

// The point is in bitmap pixels; the DC's origins are not applied here.
bool Dc::visible_in_memory(long long x, long long y) {
    if (!build_memory_clip())
        return false;
    for (const RECT& r : m_clip)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return true;
    return false;
}

bool Dc::build_window_clip(Surface& out) {
    // The visible region costs a walk over the window's ancestors and their
    // children with region arithmetic; it is kept while no window changes.
    const unsigned long long generation = user::window_tree_generation();
    if (!m_clip_valid || m_window_generation != generation) {
        m_clip_valid = false;
        user::DcTarget target;
        if (!user::window_dc_target(hwnd, whole_window, target) || !target.buffer)
            return false;
        const PixelBuffer& buf = *target.buffer;
        Region vis = std::move(target.visible);
        vis.intersect(RECT{0, 0, buf.width, buf.height});
        if (extra_clip) {
            Region e = *extra_clip;
            e.offset(target.origin.x, target.origin.y);
            vis.intersect(e);
        }
        if (state.clip) {
            Region c = *state.clip;
            c.offset(target.origin.x, target.origin.y);
            vis.intersect(c);
        }
        m_clip = vis.rects();
        m_window_buffer = target.buffer;
        m_window_origin = target.origin;
        m_window_size = {buf.width, buf.height};
        m_window_generation = generation;
        m_clip_valid = true;
    }
    PixelBuffer& buf = *m_window_buffer;
    // A buffer resized behind the window table's back would leave the kept
    // clip outside it: never draw through one.
    if (buf.width != m_window_size.cx || buf.height != m_window_size.cy || buf.width <= 0 ||
        buf.height <= 0 || buf.pixels.size() < size_t(buf.width) * buf.height) {
        m_clip_valid = false;
        return false;
    }
    out.pixels = buf.pixels.data();
    out.width = buf.width;
    out.height = buf.height;
    out.dx = m_window_origin.x;
    out.dy = m_window_origin.y;
    return true;
}

bool Dc::device_visible(Region& out) {
    out.clear();
    switch (type) {
    case DcType::Screen: {
        const display::Rect s = display::current().screen_rect();
        out.add(RECT{s.left, s.top, s.right, s.bottom});
        if (state.clip)
            out.intersect(*state.clip);
        return true;
    }
    case DcType::Memory: {
        build_memory_clip();
        for (const RECT& r : m_clip)
            out.add(r);
        return m_clip_valid;
    }
    case DcType::Window: {
        Surface s;
        if (!build_window_clip(s))
            return false;
        for (const RECT& r : m_clip)
            out.add(r);
        // Back from buffer to device coordinates. The offset holds just the target's origin here,
        // because the logical origins are added in begin.
        out.offset(-static_cast<int>(s.dx), -static_cast<int>(s.dy));
        return true;
    }
    }
    return false;
}

Dc* get_dc(HDC hdc) {
    return lookup<Dc>(hdc);
}

HDC new_dc(DcType type, HWND hwnd) {
    auto dc = std::make_unique<Dc>();
    Dc* raw = dc.get();
    raw->type = type;
    raw->hwnd = hwnd;
    HDC h = add_object<HDC>(std::move(dc));
    if (!h)
        return nullptr;
    // Set before the selections, because select_into compares and records the DC's own handle for
    // bitmaps.
    raw->self = h;
    select_into(*raw, default_pen());
    select_into(*raw, default_brush());
    select_into(*raw, default_font());
    if (type == DcType::Memory)
        select_into(*raw, default_bitmap());
    return h;
}

namespace {
// Puts next in the DC's slot for objects of type T, keeping both objects'
// selection counts; returns what the slot held.
template <class T, class Handle> HGDIOBJ swap_selection(Handle& slot, HGDIOBJ next) {
    // Reselecting the same object nets to zero, one down and one up. A handle that no longer
    // resolves to a T is skipped in the count but still returned.
    HGDIOBJ old = slot;
    if (T* was = lookup<T>(old))
        --was->select_count;
    if (T* now = lookup<T>(next))
        ++now->select_count;
    slot = static_cast<Handle>(next);
    return old;
}
} // namespace

HGDIOBJ select_into(Dc& dc, HGDIOBJ object) {
    Object* o = table_get(object);
    if (!o)
        return nullptr;
    switch (o->kind) {
    case Kind::Pen:
        return swap_selection<Pen>(dc.state.pen, object);
    case Kind::Brush:
        return swap_selection<Brush>(dc.state.brush, object);
    case Kind::Font:
        return swap_selection<Font>(dc.state.font, object);
    case Kind::Bitmap: {
        if (dc.type != DcType::Memory)
            return nullptr;
        auto* b = static_cast<Bitmap*>(o);
        // Reselecting the current bitmap changes neither counts nor clip.
        if (object == dc.state.bitmap)
            return object;
        // A bitmap can be selected into one memory DC at a time (the
        // permanent 1 x 1 default bitmap into all of them).
        if (!b->permanent && b->selected_in && b->selected_in != dc.self)
            return nullptr;
        if (Bitmap* prev = lookup<Bitmap>(dc.state.bitmap); prev && prev->selected_in == dc.self)
            prev->selected_in = nullptr;
        if (!b->permanent)
            b->selected_in = dc.self;
        HGDIOBJ old = swap_selection<Bitmap>(dc.state.bitmap, object);
        // The cached clip was cut to the previous bitmap's size.
        dc.invalidate_clip();
        return old;
    }
    default:
        return nullptr;
    }
}

// Only the current state holds counts; the copies in dc.saved are bare handles. Clearing the slots
// keeps a second call from counting the same objects down again.
void deselect_all(Dc& dc) {
    if (Pen* p = lookup<Pen>(dc.state.pen))
        --p->select_count;
    if (Brush* b = lookup<Brush>(dc.state.brush))
        --b->select_count;
    if (Font* f = lookup<Font>(dc.state.font))
        --f->select_count;
    if (Bitmap* b = lookup<Bitmap>(dc.state.bitmap)) {
        --b->select_count;
        if (b->selected_in == dc.self)
            b->selected_in = nullptr;
    }
    dc.state.pen = nullptr;
    dc.state.brush = nullptr;
    dc.state.font = nullptr;
    dc.state.bitmap = nullptr;
}

std::optional<uint32_t> screen_pixel(int x, int y) {
    user::flush_presents();
    display::Display& d = display::current();
    const display::Rect s = d.screen_rect();
    if (x < s.left || y < s.top || x >= s.right || y >= s.bottom)
        return std::nullopt;
    const uint32_t p = d.read_pixel({x, y});
    // Compared before the top byte is masked off, as the masked value could pass for an ordinary
    // colour.
    if (p == display::kNoPixel)
        return std::nullopt;
    return p & 0xFFFFFF;
}

bool screen_rect(const RECT& r, std::vector<uint32_t>& out) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0)
        return false;
    user::flush_presents();
    // Filled with black first, which is what pixels the display does not write keep.
    out.assign(static_cast<size_t>(w) * h, 0);
    return display::current().read_rect({r.left, r.top, r.right, r.bottom}, out.data(), w);
}

} // namespace dw::gdi
