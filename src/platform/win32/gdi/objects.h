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

// A bitmap's picture is its own pixels, made when first needed (filled with
// the bitmap's initial colour), or a snapshot of the screen that it shares
// with the display. A screen-sized bitmap that BitBlt fills from the whole
// screen takes the display's snapshot instead of a copy of it
// (share_screen_snapshot); the snapshot is let go when the bitmap is drawn
// into (it gets its own copy first) or deleted.
class Bitmap : public Object {
  public:
    static constexpr Kind kKind = Kind::Bitmap;
    Bitmap(int width, int height, uint32_t fill = 0);
    explicit Bitmap(PixelBuffer&& pixels);

    int width() const { return m_width; }
    int height() const { return m_height; }
    // What the bitmap shows, for reading only. The top byte of a shared
    // snapshot's pixels is not defined: readers mask it.
    display::PixelView view();
    // Its own pixels, to draw on.
    PixelBuffer& pixels();
    void share(std::shared_ptr<const display::ScreenSnapshot> snapshot);
    bool shares_snapshot() const { return m_snapshot != nullptr; }

    int bits_pixel = 32; // what GetObjectA reports; pixels are always 32-bit
    // The one memory DC that has the bitmap selected, as Win32 allows.
    HDC selected_in = nullptr;

  private:
    int m_width, m_height;
    uint32_t m_fill;
    PixelBuffer m_pixels; // empty until needed, and while a snapshot is shared
    std::shared_ptr<const display::ScreenSnapshot> m_snapshot;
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
