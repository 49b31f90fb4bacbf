// What GDI offers the rest of the layer (the window system, the dialog
// manager, controls) beyond the Win32 entry points.
#pragma once

#include "display/display.h"
#include "win32/internal/region.h"
#include "win32/types.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace dw::gdi {

// The display shape of a cursor handle (what SetCursor shows); nothing for a
// handle that is not a cursor or icon.
std::optional<display::Cursor> cursor_shape(HCURSOR cursor);

// Dialog base units of a font as Win32 computes them: cx is the rounded
// average width of the 52 letters A-Z a-z, cy the font's tmHeight.
bool dialog_base_units(HFONT font, SIZE& units);
// The base units the same font has at 96 DPI, which the dialog manager
// scales by the DPI (user/dialog.h says why).
bool standard_dialog_base_units(HFONT font, SIZE& units);
// The same for the system font.
bool system_dialog_base_units(SIZE& units);

// The rectangles of a region handle, nullptr for anything else.
const Region* region_of(HRGN region);

// An icon's picture as 0xAARRGGBB (straight alpha; the transparency mask
// becomes alpha 0), for the desktop's task list.
bool icon_argb(HICON icon, int& width, int& height, std::vector<uint32_t>& argb);

// The pictures the desktop shows for a window with these icons, one square
// picture per size in `sizes`: the icons' own picture of that size when one
// has it (an icon loaded from the resources has every picture of its
// resource), else the nearest larger one scaled down, else the largest
// scaled up. Empty when no handle is an icon.
std::vector<display::IconImage> desktop_icon_pictures(std::span<const HICON> icons,
                                                      std::span<const int> sizes);

// Images from the bytes of resource files, as LoadImageA makes them: a
// .bmp (with or without its file header; LR_LOADMAP3DCOLORS honoured;
// stretched to cx x cy when those are not 0), and an .ico or .cur file (the
// image closest to cx x cy, 0 meaning the system metric's size with
// LR_DEFAULTSIZE and the image's own size without it).
HBITMAP bitmap_from_bytes(std::span<const uint8_t> bmp, int cx, int cy, UINT flags);
HICON icon_from_bytes(std::span<const uint8_t> file, bool is_icon, int cx, int cy, UINT flags);

} // namespace dw::gdi
