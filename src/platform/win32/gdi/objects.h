// The GDI object kinds other than device contexts.
#pragma once

#include "object_table.h"
#include "win32/gdi.h"
#include "win32/internal/pixel_buffer.h"
#include "win32/internal/region.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/display.h"

namespace dw::gdi {

class FontInstance;

struct Pen : Object {
    static constexpr Kind kKind = Kind::Pen;
    int style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
    bool null() const { return style == PS_NULL; }
};

struct Brush : Object {
    static constexpr Kind kKind = Kind::Brush;
    bool null = false;
    COLORREF color = 0;
};

struct Font : Object {
    static constexpr Kind kKind = Kind::Font;
    LOGFONTA logfont{};
    // Realised on first use and shared between fonts with the same result.
    std::shared_ptr<FontInstance> instance;
    bool realise_failed = false;
};

struct Bitmap : Object {
    static constexpr Kind kKind = Kind::Bitmap;
    PixelBuffer pixels;
    int bits_pixel = 32; // what GetObjectA reports; pixels are always 32-bit
    // The one memory DC that has the bitmap selected, as Win32 allows.
    HDC selected_in = nullptr;
};

struct RegionObject : Object {
    static constexpr Kind kKind = Kind::Region;
    Region region;
};

struct Icon : Object {
    static constexpr Kind kKind = Kind::Icon;
    bool is_icon = true;
    int width = 0, height = 0;
    POINT hotspot{0, 0};
    PixelBuffer color;                    // the XOR picture, 0x00RRGGBB
    std::vector<uint8_t> mask;            // the AND mask: 1 = transparent (screen shows through)
    std::vector<uint8_t> alpha;           // per-pixel alpha of 32-bit images; empty when none
    std::optional<display::Cursor> shape; // what the display shows for it as a cursor
    // A shared icon from a module's resources names its resource ("#128" or
    // its name), so that it can be drawn from the resource's other sizes.
    HINSTANCE module = nullptr;
    std::string resource;
};

// Helpers shared by the drawing code.
Pen* stock_pen(int index);
Brush* stock_brush(int index);
// The default objects of a fresh device context.
HPEN default_pen();
HBRUSH default_brush();
HFONT default_font();
HBITMAP default_bitmap();

// A brush handle as FillRect takes it: a real brush, or a system colour
// index + 1 in its place.
std::optional<COLORREF> brush_color(HBRUSH brush, bool* null_brush = nullptr);

} // namespace dw::gdi
