#include "win32/internal/glyphs.h"

#include "win32/user.h"

#include <algorithm>

namespace dw::gdi {

void fill_solid(HDC hdc, const RECT& r, COLORREF color) {
    const COLORREF old = SetBkColor(hdc, color);
    ExtTextOutA(hdc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
    SetBkColor(hdc, old);
}

void frame_inside(HDC hdc, RECT& r, HBRUSH brush, int width) {
    for (int i = 0; i < width && r.right > r.left && r.bottom > r.top; ++i) {
        FrameRect(hdc, &r, brush);
        InflateRect(&r, -1, -1);
    }
}

void draw_check_mark(HDC hdc, const RECT& cell, COLORREF color) {
    // A stroke three pixels tall falling from the left to the bottom of
    // the cell and rising to its top right: on the design grid its top
    // edge runs down from (0, 2) and up from the bottom of column 2.
    fill_design(
        hdc, cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top, 7, 7, color,
        [](double x, double y) { return in_band(y - std::min(1.5 + x, 6.5 - x), 0.5, 3.5); });
}

void draw_arrow(HDC hdc, POINT tip, int rows, ArrowDirection direction, COLORREF color) {
    for (int i = 0; i < rows; ++i) {
        RECT r;
        switch (direction) {
        case ArrowDirection::up:
            r = {tip.x - i, tip.y + i, tip.x + i + 1, tip.y + i + 1};
            break;
        case ArrowDirection::down:
            r = {tip.x - i, tip.y - i, tip.x + i + 1, tip.y - i + 1};
            break;
        case ArrowDirection::left:
            r = {tip.x + i, tip.y - i, tip.x + i + 1, tip.y + i + 1};
            break;
        case ArrowDirection::right:
            r = {tip.x - i, tip.y - i, tip.x - i + 1, tip.y + i + 1};
            break;
        }
        fill_solid(hdc, r, color);
    }
}

} // namespace dw::gdi
