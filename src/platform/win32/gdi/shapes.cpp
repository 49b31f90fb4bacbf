// Filled shapes: rectangles, ellipses, polygons and pattern fills.
#include "lines.h"
#include "raster.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace dw;
using namespace dw::gdi;

namespace {

struct Paint {
    Pen* pen = nullptr;
    std::optional<uint32_t> brush; // pixel; none for the null brush
    bool pen_visible() const { return pen && !pen->null(); }
    uint32_t pen_pixel() const { return colorref_to_pixel(pen->color); }
};

Paint paint_of(const Dc& dc) {
    Paint p;
    p.pen = lookup<Pen>(dc.state.pen);
    if (auto c = brush_color(dc.state.brush))
        p.brush = colorref_to_pixel(*c);
    return p;
}

// Shapes take their corners in any order, as Win32 does.
void order(long long& a, long long& b) {
    if (a > b)
        std::swap(a, b);
}

// ---- Ellipse rows ----
// The ellipse inscribed in [l, r) x [t, b): pixel centres (x, y) with
// X = 2x - (l + r - 1), Y = 2y - (t + b - 1) inside when
// X^2 H^2 + Y^2 W^2 <= W^2 H^2, exact in integers.
struct EllipseRows {
    long long l, t, r, b;
    bool span(long long y, long long& x0, long long& x1) const {
        if (y < t || y >= b)
            return false;
        const __int128 W = r - l, H = b - t;
        const __int128 Y = 2 * y - (t + b - 1);
        const __int128 num = W * W * (H * H - Y * Y);
        long long X = static_cast<long long>(std::sqrt(static_cast<long double>(num)) /
                                             static_cast<long double>(H));
        while (X > 0 && static_cast<__int128>(X) * X * H * H > num)
            --X;
        while (static_cast<__int128>(X + 1) * (X + 1) * H * H <= num)
            ++X;
        // X must have the parity of W - 1 to be a pixel centre.
        if (((X - static_cast<long long>(W - 1)) & 1) != 0)
            --X;
        if (X < 0)
            X = static_cast<long long>((W - 1) & 1); // keep the tip rows: one or two centre pixels
        x0 = (-X + l + r - 1) / 2;
        x1 = (X + l + r - 1) / 2 + 1; // exclusive
        return true;
    }
};

void fill_ellipse(Surface& s, const EllipseRows& e, std::optional<uint32_t> brush,
                  std::optional<uint32_t> pen) {
    const long long y0 = std::max<long long>(e.t, s.bounds.top);
    const long long y1 = std::min<long long>(e.b, s.bounds.bottom);
    for (long long y = y0; y < y1; ++y) {
        long long a = 0, b = 0;
        e.span(y, a, b);
        if (!pen) {
            fill_span(s, y, a, b, *brush);
            continue;
        }
        // A pixel belongs to the outline when the row above or below does
        // not cover it: an 8-connected, one-pixel outline.
        long long ua = b, ub = a, da = b, db = a;
        const bool up = e.span(y - 1, ua, ub), down = e.span(y + 1, da, db);
        long long left_end = b, right_start = a; // outline runs [a, left_end) and [right_start, b)
        if (up && down) {
            left_end = std::max(a + 1, std::max(ua, da));
            right_start = std::min(b - 1, std::min(ub, db));
        }
        if (left_end >= right_start) {
            fill_span(s, y, a, b, *pen);
            continue;
        }
        fill_span(s, y, a, left_end, *pen);
        if (brush)
            fill_span(s, y, left_end, right_start, *brush);
        fill_span(s, y, right_start, b, *pen);
    }
}

// ---- Polygon scanlines ----
long long ceil_div(__int128 num, __int128 den) { // den > 0
    __int128 q = num / den;
    if (num % den != 0 && num > 0)
        ++q;
    return static_cast<long long>(q);
}

void fill_polygon(Surface& s, const std::vector<std::pair<long long, long long>>& pts, bool winding,
                  uint32_t pixel) {
    long long ymin = pts[0].second, ymax = pts[0].second;
    for (auto& p : pts) {
        ymin = std::min(ymin, p.second);
        ymax = std::max(ymax, p.second);
    }
    ymin = std::max<long long>(ymin, s.bounds.top);
    ymax = std::min<long long>(ymax, s.bounds.bottom);
    std::vector<std::pair<long long, int>> cross;
    const size_t n = pts.size();
    for (long long y = ymin; y < ymax; ++y) {
        cross.clear();
        for (size_t i = 0; i < n; ++i) {
            auto [xa, ya] = pts[i];
            auto [xb, yb] = pts[(i + 1) % n];
            if (ya == yb)
                continue;
            int dir = 1;
            if (ya > yb) {
                std::swap(xa, xb);
                std::swap(ya, yb);
                dir = -1;
            }
            // Edges own their top row but not their bottom one, and a pixel
            // is inside from the first centre at or right of the crossing:
            // the top-left rule that makes shared edges fill once.
            if (y < ya || y >= yb)
                continue;
            const __int128 den = yb - ya;
            const __int128 num =
                static_cast<__int128>(xa) * den + static_cast<__int128>(y - ya) * (xb - xa);
            cross.emplace_back(ceil_div(num, den), dir);
        }
        std::sort(cross.begin(), cross.end());
        if (!winding) {
            for (size_t i = 0; i + 1 < cross.size(); i += 2)
                fill_span(s, y, cross[i].first, cross[i + 1].first, pixel);
        } else {
            int wind = 0;
            long long start = 0;
            for (auto& [x, dir] : cross) {
                const int before = wind;
                wind += dir;
                if (before == 0 && wind != 0)
                    start = x;
                else if (before != 0 && wind == 0)
                    fill_span(s, y, start, x, pixel);
            }
        }
    }
}

} // namespace

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    Dc* dc = get_dc(hdc);
    if (!dc)
        return FALSE;
    Surface s;
    if (!dc->begin(s))
        return TRUE;
    const Paint p = paint_of(*dc);
    long long l = s.bx(left), r = s.bx(right), t = s.by(top), b = s.by(bottom);
    order(l, r);
    order(t, b);
    if (!p.pen_visible()) {
        // Without a pen Win32 fills one pixel less to the right and below.
        if (p.brush)
            fill_rect(s, l, t, r - 1, b - 1, *p.brush);
        return TRUE;
    }
    const long long w =
        std::min<long long>(p.pen->width, std::max(1LL, std::min(r - l, b - t) / 2));
    if (p.brush)
        fill_rect(s, l + w, t + w, r - w, b - w, *p.brush);
    // The frame lies inside the rectangle, right and bottom edges excluded.
    const uint32_t pen = p.pen_pixel();
    fill_rect(s, l, t, r, std::min(b, t + w), pen);
    if (b - w > t + w) {
        fill_rect(s, l, b - w, r, b, pen);
        fill_rect(s, l, t + w, std::min(r, l + w), b - w, pen);
        fill_rect(s, std::max(l + w, r - w), t + w, r, b - w, pen);
    } else {
        fill_rect(s, l, t + w, r, b, pen);
    }
    return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    Dc* dc = get_dc(hdc);
    if (!dc)
        return FALSE;
    Surface s;
    if (!dc->begin(s))
        return TRUE;
    const Paint p = paint_of(*dc);
    long long l = s.bx(left), r = s.bx(right), t = s.by(top), b = s.by(bottom);
    order(l, r);
    order(t, b);
    if (!p.pen_visible()) {
        // As with Rectangle, no pen means one pixel less right and below.
        --r;
        --b;
        if (p.brush && r > l && b > t)
            fill_ellipse(s, EllipseRows{l, t, r, b}, p.brush, std::nullopt);
        return TRUE;
    }
    if (r <= l || b <= t)
        return TRUE;
    const int w = p.pen->width;
    if (w <= 1) {
        fill_ellipse(s, EllipseRows{l, t, r, b}, p.brush, p.pen_pixel());
        return TRUE;
    }
    // A wide pen is a ring between the outer ellipse and one w pixels inside it.
    const EllipseRows outer{l, t, r, b}, inner{l + w, t + w, r - w, b - w};
    const bool has_inner = r - l > 2 * w && b - t > 2 * w;
    const uint32_t pen = p.pen_pixel();
    const long long y0 = std::max<long long>(t, s.bounds.top),
                    y1 = std::min<long long>(b, s.bounds.bottom);
    for (long long y = y0; y < y1; ++y) {
        long long a = 0, e = 0, ia = 0, ie = 0;
        outer.span(y, a, e);
        if (has_inner && inner.span(y, ia, ie)) {
            fill_span(s, y, a, ia, pen);
            if (p.brush)
                fill_span(s, y, ia, ie, *p.brush);
            fill_span(s, y, ie, e, pen);
        } else {
            fill_span(s, y, a, e, pen);
        }
    }
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
    Dc* dc = get_dc(hdc);
    if (!dc || !points || count < 2)
        return FALSE;
    Surface s;
    if (!dc->begin(s))
        return TRUE;
    const Paint p = paint_of(*dc);
    std::vector<std::pair<long long, long long>> pts;
    pts.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        pts.emplace_back(s.bx(points[i].x), s.by(points[i].y));
    if (p.brush)
        fill_polygon(s, pts, dc->state.poly_fill_mode == WINDING, *p.brush);
    // The outline closes the figure; each vertex starts one edge, so every
    // vertex is drawn although each edge leaves out its end point.
    if (p.pen_visible())
        for (size_t i = 0; i < pts.size(); ++i) {
            auto [x0, y0] = pts[i];
            auto [x1, y1] = pts[(i + 1) % pts.size()];
            draw_line(s, x0, y0, x1, y1, *p.pen);
        }
    return TRUE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    Dc* dc = get_dc(hdc);
    bool null_brush = false;
    const auto color = brush_color(brush, &null_brush);
    if (!dc || !rect || (!color && !null_brush))
        return 0;
    Surface s;
    if (color && dc->begin(s))
        fill_rect(s, s.bx(rect->left), s.by(rect->top), s.bx(rect->right), s.by(rect->bottom),
                  colorref_to_pixel(*color));
    return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    Dc* dc = get_dc(hdc);
    bool null_brush = false;
    const auto color = brush_color(brush, &null_brush);
    if (!dc || !rect || (!color && !null_brush))
        return 0;
    Surface s;
    if (!color || !dc->begin(s) || rect->right <= rect->left || rect->bottom <= rect->top)
        return 1;
    const long long l = s.bx(rect->left), t = s.by(rect->top), r = s.bx(rect->right),
                    b = s.by(rect->bottom);
    const uint32_t px = colorref_to_pixel(*color);
    fill_rect(s, l, t, r, t + 1, px);
    fill_rect(s, l, b - 1, r, b, px);
    fill_rect(s, l, t + 1, l + 1, b - 1, px);
    fill_rect(s, r - 1, t + 1, r, b - 1, px);
    return 1;
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
    Dc* dc = get_dc(hdc);
    if (!dc || !rect)
        return FALSE;
    Surface s;
    if (dc->begin(s))
        fill_rect(s, s.bx(rect->left), s.by(rect->top), s.bx(rect->right), s.by(rect->bottom), 0,
                  Mix::Invert);
    return TRUE;
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    Dc* dc = get_dc(hdc);
    if (!dc)
        return FALSE;
    std::optional<uint32_t> pixel;
    Mix m = Mix::Copy;
    switch (rop) {
    case PATCOPY:
    case PATINVERT:
        if (auto c = brush_color(dc->state.brush))
            pixel = colorref_to_pixel(*c);
        else if (!lookup<Brush>(dc->state.brush))
            return FALSE;
        m = rop == PATCOPY ? Mix::Copy : Mix::Xor;
        break;
    case DSTINVERT:
        pixel = 0;
        m = Mix::Invert;
        break;
    case BLACKNESS:
        pixel = 0;
        break;
    case WHITENESS:
        pixel = 0xFFFFFF;
        break;
    default:
        return FALSE; // the raster operations of PatBlt use no source
    }
    Surface s;
    if (!pixel || !dc->begin(s))
        return TRUE;
    long long l = s.bx(x), t = s.by(y), r = s.bx(static_cast<long long>(x) + width),
              b = s.by(static_cast<long long>(y) + height);
    order(l, r);
    order(t, b);
    fill_rect(s, l, t, r, b, *pixel, m);
    return TRUE;
}
