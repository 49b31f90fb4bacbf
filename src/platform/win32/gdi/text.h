// Text drawing shared by ExtTextOutA and DrawTextA.
#pragma once

#include "font_instance.h"
#include "raster.h"

namespace dw::gdi {

// The realised font selected into dc (falling back to the system font);
// font receives the HFONT's object for its underline and strike-out flags.
FontInstance* dc_font(Dc& dc, Font** font = nullptr);
FontInstance* font_instance(Font& font);

// Draws the glyphs of text with their pen position starting at x on the
// baseline row, in buffer coordinates; dx, when given, holds each
// character's advance. clip (buffer coordinates) limits the drawing further.
// Returns the x after the last advance.
long long draw_glyphs(Surface& s, FontInstance& f, const char* text, size_t n, long long x,
                      long long baseline, uint32_t pixel, const INT* dx, const RECT* clip);
// The underline and strike-out lines of a font from x0 to x1.
void draw_decorations(Surface& s, const FontMetrics& m, const LOGFONTA& lf, long long x0,
                      long long x1, long long baseline, uint32_t pixel, const RECT* clip);
// Fills [l, r) x [t, b) limited by clip.
void fill_clipped(Surface& s, long long l, long long t, long long r, long long b, uint32_t pixel,
                  const RECT* clip);

} // namespace dw::gdi
