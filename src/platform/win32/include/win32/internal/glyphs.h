// The small pictures of the classic look (check marks, arrows, the radio
// button's rings, the caption buttons' symbols), drawn at any size and
// always crisp: no picture is blown up from its 96-DPI pixels. A shape is
// described on its 96-DPI design grid and every pixel of the cell it is
// drawn into is tested at its centre, so that at the design size the shape
// is exactly its classic picture and at any other size it is drawn afresh,
// one pixel at a time, with no blur and no doubled staircase.
#pragma once

#include "win32/gdi.h"

namespace dw::gdi {

// One colour over a rectangle with no brush object to make and free (the
// opaque background of an empty text).
void fill_solid(HDC hdc, const RECT& r, COLORREF color);

// A frame `width` pixels thick just inside r (a one-pixel FrameRect at a
// time); r becomes the rectangle inside it.
void frame_inside(HDC hdc, RECT& r, HBRUSH brush, int width);

// Calls at(i, j, x, y) for every pixel (i, j) of a w x h cell, with (x, y)
// the pixel's centre on a design grid of design_w x design_h.
template <class At>
void for_each_design_pixel(int w, int h, double design_w, double design_h, At at) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            at(i, j, (i + 0.5) * design_w / w, (j + 0.5) * design_h / h);
}

// Whether lo <= v < hi on the design grid. A centre that falls on a bound
// only through rounding counts as it would at the design size.
inline bool in_band(double v, double lo, double hi) {
    constexpr double kSlack = 1e-9;
    return v >= lo - kSlack && v < hi - kSlack;
}

// Sets the pixels of the cell at (x, y) whose centres lie inside the shape.
template <class Inside>
void fill_design(HDC hdc, int x, int y, int w, int h, double design_w, double design_h,
                 COLORREF color, Inside inside) {
    for_each_design_pixel(w, h, design_w, design_h, [&](int i, int j, double dx, double dy) {
        if (inside(dx, dy))
            SetPixelV(hdc, x + i, y + j, color);
    });
}

// The classic check mark of check boxes and menus, filling the cell (7 x 7
// pixels at 96 DPI).
void draw_check_mark(HDC hdc, const RECT& cell, COLORREF color);

enum class ArrowDirection { up, down, left, right };

// A solid arrowhead pointing `direction`, tip pixel first: row i (counted
// from the tip) is 2i + 1 pixels wide, `rows` rows in all.
void draw_arrow(HDC hdc, POINT tip, int rows, ArrowDirection direction, COLORREF color);

} // namespace dw::gdi
