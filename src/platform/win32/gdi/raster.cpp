/*
 * Writes solid rectangles and single pixels into a surface, limited to what is visible, and
 * reports the touched area to the surface's DC. Both drawing routines finish by calling note,
 * which drops empty areas and surfaces without a DC. Coordinates stay 64-bit until clipping has
 * brought them into range.
 */
#include "raster.h"

#include <algorithm>

namespace dw::gdi {

void note(Surface& s, long long left, long long top, long long right, long long bottom) {
    left = std::max<long long>(left, s.bounds.left);
    top = std::max<long long>(top, s.bounds.top);
    right = std::min<long long>(right, s.bounds.right);
    bottom = std::min<long long>(bottom, s.bounds.bottom);
    if (left < right && top < bottom && s.dc)
        s.dc->note_drawn({static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right),
                          static_cast<LONG>(bottom)});
}

void fill_rect(Surface& s, long long left, long long top, long long right, long long bottom,
               uint32_t pixel, Mix m) {
    if (left >= right || top >= bottom)
        return;
    for_each_run(s, left, top, right, bottom, [&](int x0, int x1, int y) {
        uint32_t* p = s.at(x0, y);
        if (m == Mix::Copy) {
            std::fill(p, p + (x1 - x0), pixel);
        } else {
            for (int x = x0; x < x1; ++x, ++p)
                *p = mix(*p, pixel, m);
        }
    });
    // The whole rectangle is recorded once, cut only to the bounds, so it can cover more than the
    // runs that were filled.
    note(s, left, top, right, bottom);
}

void plot(Surface& s, long long x, long long y, uint32_t pixel, Mix m) {
    if (!s.visible(x, y))
        return;
    uint32_t* p = s.at(static_cast<int>(x), static_cast<int>(y));
    *p = mix(*p, pixel, m);
    note(s, x, y, x + 1, y + 1);
}

} // namespace dw::gdi
