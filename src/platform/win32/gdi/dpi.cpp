/*
 * Turns 96-DPI pixel sizes into display pixels, taking kStandard when the display reports no
 * positive DPI.
 */
#include "win32/internal/dpi.h"

#include "display/display.h"
#include "win32/gdi.h"

#include <algorithm>

namespace dw::dpi {

int logical() {
    const int dpi = display::current().dpi();
    return dpi > 0 ? dpi : kStandard;
}

int scale(int px) {
    const int dpi = logical();
    return dpi == kStandard ? px : MulDiv(px, dpi, kStandard);
}

// Halves round down: 144 DPI gives 1, 145 gives 2.
int stroke() {
    return std::max(1, (logical() + kStandard / 2 - 1) / kStandard);
}

} // namespace dw::dpi
