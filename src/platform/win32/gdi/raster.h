// The rasteriser's primitives: spans, rectangles and pixels in buffer
// coordinates, clipped to the surface's visible rectangles.
#pragma once

#include "dc.h"

#include <cstdint>

namespace dw::gdi {

enum class Mix { Copy, Xor, Invert };

inline uint32_t mix(uint32_t dst, uint32_t src, Mix m) {
    switch (m) {
    case Mix::Copy:
        return src;
    case Mix::Xor:
        return dst ^ src;
    case Mix::Invert:
        return ~dst & 0xFFFFFF;
    }
    return src;
}

// Fills [left, right) x [top, bottom) in buffer coordinates.
void fill_rect(Surface& s, long long left, long long top, long long right, long long bottom,
               uint32_t pixel, Mix m = Mix::Copy);
// Fills [x0, x1) on row y.
inline void fill_span(Surface& s, long long y, long long x0, long long x1, uint32_t pixel,
                      Mix m = Mix::Copy) {
    fill_rect(s, x0, y, x1, y + 1, pixel, m);
}
void plot(Surface& s, long long x, long long y, uint32_t pixel, Mix m = Mix::Copy);

// Calls fn(x0, x1, y) for each visible run of the rectangle, in buffer coordinates.
template <class Fn>
void for_each_run(const Surface& s, long long left, long long top, long long right,
                  long long bottom, Fn fn) {
    if (left >= right || top >= bottom)
        return;
    for (const RECT& c : *s.clip) {
        const long long l = left > c.left ? left : c.left;
        const long long r = right < c.right ? right : c.right;
        const long long t = top > c.top ? top : c.top;
        const long long b = bottom < c.bottom ? bottom : c.bottom;
        if (l >= r || t >= b)
            continue;
        for (long long y = t; y < b; ++y)
            fn(static_cast<int>(l), static_cast<int>(r), static_cast<int>(y));
    }
}

// Records a drawn rectangle (buffer coordinates) on the surface's DC,
// clipped to what can be visible.
void note(Surface& s, long long left, long long top, long long right, long long bottom);

} // namespace dw::gdi
