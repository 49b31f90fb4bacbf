// The web-safe grid: six levels per channel, 0, 51, 102, 153, 204 and 255.
#pragma once

#include "win32/types.h"

namespace dw::app {

// trunc(c / 51.0 + 0.5) * 51, in floating point as the rule is stated.
inline int web_safe_channel(int c) {
    return static_cast<int>(c / 51.0 + 0.5) * 51;
}

// Snaps each channel of a COLORREF to the grid; the top byte is cleared.
inline COLORREF web_safe_color(COLORREF c) {
    return static_cast<COLORREF>(web_safe_channel(c & 0xFF) |
                                 (web_safe_channel((c >> 8) & 0xFF) << 8) |
                                 (web_safe_channel((c >> 16) & 0xFF) << 16));
}

} // namespace dw::app
