#include "lines.h"

#include <algorithm>

namespace dw::gdi {

namespace {

// Octants numbered counter-clockwise from the positive x axis, with y
// growing downwards, as the line rules below are stated.
int octant(long long dx, long long dy) {
    if (dy > 0) {
        if (dx > 0)
            return dx > dy ? 1 : 2;
        return -dx > dy ? 4 : 3;
    }
    if (dx < 0)
        return -dx > -dy ? 5 : 6;
    return dx > -dy ? 8 : 7;
}

void stamp(Surface& s, long long x, long long y, int width, uint32_t pixel) {
    if (width <= 1) {
        plot(s, x, y, pixel);
        return;
    }
    const long long x0 = x - width / 2, y0 = y - width / 2;
    fill_rect(s, x0, y0, x0 + width, y0 + width, pixel);
}

} // namespace

void draw_line(Surface& s, long long x0, long long y0, long long x1, long long y1, const Pen& pen) {
    if (pen.null())
        return;
    const long long dx = x1 - x0, dy = y1 - y0;
    if (dx == 0 && dy == 0)
        return;
    const uint32_t pixel = colorref_to_pixel(pen.color);
    const int w = pen.width;
    // Straight lines are spans.
    if (w <= 1 && dy == 0) {
        fill_span(s, y0, dx > 0 ? x0 : x1 + 1, dx > 0 ? x1 : x0 + 1, pixel);
        return;
    }
    if (w <= 1 && dx == 0) {
        fill_rect(s, x0, dy > 0 ? y0 : y1 + 1, x0 + 1, dy > 0 ? y1 : y0 + 1, pixel);
        return;
    }
    // Bresenham's rule as Win32 applies it: pixel t of the major axis takes
    // minor offset round(t * minor / major), and an exact half rounds away
    // from the start in octants 3, 5, 6 and 8 only. So ties always take the
    // upper pixel of a flat line and the left pixel of a steep one, and a
    // line drawn backwards covers the same pixels but for its end points.
    const int oct = octant(dx, dy);
    const long long bias = (oct == 3 || oct == 5 || oct == 6 || oct == 8) ? 1 : 0;
    const bool x_major = oct == 1 || oct == 4 || oct == 5 || oct == 8;
    const long long xinc = dx >= 0 ? 1 : -1, yinc = dy >= 0 ? 1 : -1;
    const long long adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const long long major = x_major ? adx : ady, minor = x_major ? ady : adx;
    const long long start = x_major ? x0 : y0, inc = x_major ? xinc : yinc;
    // Only the steps whose major coordinate can be visible are walked.
    const long long lo = (x_major ? s.bounds.left : s.bounds.top) - w;
    const long long hi = (x_major ? s.bounds.right : s.bounds.bottom) + w;
    long long t0 = 0, t1 = major; // [t0, t1)
    if (inc > 0) {
        t0 = std::max(t0, lo - start);
        t1 = std::min(t1, hi - start);
    } else {
        t0 = std::max(t0, start - hi + 1);
        t1 = std::min(t1, start - lo + 1);
    }
    for (long long t = t0; t < t1; ++t) {
        const long long k = (2 * minor * t + major - 1 + bias) / (2 * major);
        const long long px = x_major ? x0 + xinc * t : x0 + xinc * k;
        const long long py = x_major ? y0 + yinc * k : y0 + yinc * t;
        stamp(s, px, py, w, pixel);
    }
}

} // namespace dw::gdi

using namespace dw::gdi;

BOOL LineTo(HDC hdc, int x, int y) {
    Dc* dc = get_dc(hdc);
    if (!dc)
        return FALSE;
    const POINT from = dc->state.position;
    dc->state.position = {x, y};
    Pen* pen = lookup<Pen>(dc->state.pen);
    Surface s;
    if (!pen || !dc->begin(s))
        return TRUE;
    draw_line(s, s.bx(from.x), s.by(from.y), s.bx(x), s.by(y), *pen);
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
    Dc* dc = get_dc(hdc);
    if (!dc || !points || count < 2)
        return FALSE;
    Pen* pen = lookup<Pen>(dc->state.pen);
    Surface s;
    if (!pen || !dc->begin(s))
        return TRUE;
    for (int i = 1; i < count; ++i)
        draw_line(s, s.bx(points[i - 1].x), s.by(points[i - 1].y), s.bx(points[i].x),
                  s.by(points[i].y), *pen);
    return TRUE;
}
