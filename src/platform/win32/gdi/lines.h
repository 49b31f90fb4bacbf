// Pen lines in buffer coordinates, for LineTo, Polyline, Polygon and the
// outlines of shapes.
#pragma once

#include "raster.h"

namespace dw::gdi {

// Draws from (x0, y0) up to, but not including, (x1, y1) with the pen's
// colour and width.
void draw_line(Surface& s, long long x0, long long y0, long long x1, long long y1, const Pen& pen);

} // namespace dw::gdi
