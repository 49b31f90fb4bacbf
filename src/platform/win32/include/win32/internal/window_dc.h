// The contract between the window system (user/) and GDI (gdi/) for device
// contexts on windows. user/ knows where a window's pixels live and what of
// it is visible; gdi/ draws. Only these two folders include this header.
#pragma once

#include "win32/internal/pixel_buffer.h"
#include "win32/internal/region.h"
#include "win32/types.h"

namespace dw::user {

// Where a window DC draws: the top-level window's backing buffer, the
// device origin of the window's client area (or of the whole window for a
// window DC) in buffer coordinates, and what of it may be drawn on, in
// buffer coordinates (the window's visible region: clipped to its ancestors,
// without the siblings above it and, for WS_CLIPCHILDREN, its children).
struct DcTarget {
    PixelBuffer* buffer = nullptr;
    POINT origin{0, 0};
    Region visible;
};

// Fills target for hwnd; false for an invalid or not yet realised window.
bool window_dc_target(HWND hwnd, bool whole_window, DcTarget& target);
// Changes whenever a window's place, size, visibility, stacking, parent,
// style or buffer changes, or a window is made or destroyed: a DcTarget
// filled at one value stays right while the value stays the same.
unsigned long long window_tree_generation();
// Records that buffer_rect of hwnd's top-level buffer changed, so that it is
// presented before the program next waits or reads the screen.
void mark_dirty(HWND hwnd, const RECT& buffer_rect);
// Presents every dirty top-level buffer now (a screen read wants to see
// what our windows show).
void flush_presents();

} // namespace dw::user

namespace dw::gdi {

// A DC on a window (GetDC, GetWindowDC, BeginPaint), clipped further to
// extra_clip (client coordinates) when given: BeginPaint clips to the update
// region.
HDC create_window_dc(HWND hwnd, bool whole_window, const Region* extra_clip);
// Releases a DC made by create_window_dc; false when hdc is not one.
bool release_window_dc(HWND hwnd, HDC hdc);

} // namespace dw::gdi
