// BitBlt's zero-copy case: the whole screen into a bitmap of its size.
#pragma once

#include "dc.h"

#include <optional>

namespace dw::gdi {

// When the transfer (destination x, y, w, h in dst's logical coordinates,
// source origin sx, sy in src's) copies the whole screen onto the whole of
// dst's bitmap, the bitmap takes the display's snapshot and this gives
// BitBlt's result; for any other transfer, nothing.
std::optional<BOOL> share_screen_snapshot(Dc& dst, long long x, long long y, long long w,
                                          long long h, Dc& src, long long sx, long long sy);

} // namespace dw::gdi
