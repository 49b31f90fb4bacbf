// The stacking order the backends keep of their surfaces: top-most first,
// the topmost band in front of the others.
#pragma once

#include "display/display.h"

#include <algorithm>
#include <vector>

namespace dw::display {

// Moves id in order to directly below `above` within its band (to the top of
// its band when `above` is kNoSurface or in another band); topmost(s) tells
// a surface's band.
template <class IsTopmost>
void place_in_band(std::vector<SurfaceId>& order, SurfaceId id, SurfaceId above,
                   IsTopmost topmost) {
    std::erase(order, id);
    const bool top = topmost(id);
    auto band_begin = order.begin();
    if (!top)
        band_begin =
            std::find_if(order.begin(), order.end(), [&](SurfaceId o) { return !topmost(o); });
    auto band_end =
        std::find_if(band_begin, order.end(), [&](SurfaceId o) { return topmost(o) != top; });
    auto pos = band_begin;
    if (above != kNoSurface) {
        auto it = std::find(band_begin, band_end, above);
        if (it != band_end)
            pos = it + 1;
    }
    order.insert(pos, id);
}

} // namespace dw::display
