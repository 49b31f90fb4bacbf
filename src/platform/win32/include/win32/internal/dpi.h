// The program's one logical DPI, and how the classic look's 96-DPI pixel
// measures follow it. The display reads the DPI once, when it opens (X11
// takes Xft.dpi from the server's resources), so that every metric, font,
// dialog and glyph of the program agrees on it for the whole run, as they
// do in a Win32 session.
//
// Two rules, one for each kind of measure:
//  - Sizes (a caption's height, a check box, an icon, a glyph, a gap beside
//    a text) scale as Win32 scales them: MulDiv(px, dpi, 96), halves
//    rounded away from zero.
//  - Strokes (borders, the lines of the 3-D edges, the dots of a focus
//    rectangle, the caret, push offsets) are whole pixels: the nearest
//    whole multiple of dpi / 96, halves rounded down, at least one. A
//    1-pixel border stays 1 pixel at 120 and 144 DPI and is 2 at 192, so
//    lines stay crisp and an edge keeps its shape: at 192 DPI a 3-D edge is
//    the 96-DPI edge with every pixel doubled.
// At 96 DPI both rules are the identity: the classic look does not change.
#pragma once

namespace dw::dpi {

inline constexpr int kStandard = 96;

// The display's logical DPI (96 on a display that does not say).
int logical();
// A size given in 96-DPI pixels, at the logical DPI.
int scale(int px);
// The width of one stroke: the whole factor that lines and borders grow by.
int stroke();

} // namespace dw::dpi
