// Device contexts: the drawing state (selected objects, colours, origins,
// clipping) and where the pixels go. Memory DCs draw into their selected
// bitmap, window DCs into a top-level window's backing buffer (through the
// window system's DcTarget), the screen DC only reads the display.
#pragma once

#include "object_table.h"
#include "objects.h"
#include "win32/gdi.h"
#include "win32/internal/region.h"

#include <optional>
#include <vector>

namespace dw::gdi {

struct DcState {
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    HBITMAP bitmap = nullptr; // memory DCs only
    COLORREF text_color = RGB(0, 0, 0);
    COLORREF bk_color = RGB(255, 255, 255);
    int bk_mode = OPAQUE;
    UINT text_align = TA_LEFT | TA_TOP;
    int poly_fill_mode = ALTERNATE;
    int stretch_mode = BLACKONWHITE;
    POINT window_org{0, 0};
    POINT viewport_org{0, 0};
    POINT position{0, 0};
    std::optional<Region> clip; // device coordinates; none = no clip region
};

enum class DcType { Memory, Window, Screen };

// What one drawing call may touch: the pixels, where device (0, 0) lies in
// them, and the visible rectangles (buffer coordinates, inside the buffer).
struct Surface {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    long long dx = 0, dy = 0; // logical -> buffer offset
    const std::vector<RECT>* clip = nullptr;
    RECT bounds{0, 0, 0, 0}; // bounding box of clip
    bool single = false;     // clip is the one rectangle bounds
    class Dc* dc = nullptr;

    bool visible(long long x, long long y) const;
    // Logical to buffer coordinates, kept far from integer overflow.
    long long bx(long long x) const;
    long long by(long long y) const;
    uint32_t* at(int x, int y) const { return pixels + static_cast<size_t>(y) * width + x; }
};

class Dc : public Object {
  public:
    static constexpr Kind kKind = Kind::Dc;

    DcType type = DcType::Memory;
    HDC self = nullptr;
    HWND hwnd = nullptr;
    bool whole_window = false;
    std::optional<Region> extra_clip; // window DCs: window coordinates (BeginPaint's update region)
    DcState state;
    std::vector<DcState> saved;

    ~Dc() override;

    // Prepares the surface for one drawing call; false when nothing can be
    // drawn (the screen DC, a destroyed window, an empty clip).
    bool begin(Surface& out);
    // Widens the record of what was drawn (buffer coordinates), so that a
    // window DC reports it to the window system on release.
    void note_drawn(const RECT& buffer_rect);
    bool has_drawn() const { return m_has_drawn; }
    const RECT& drawn() const { return m_drawn; }
    // The visible area in device coordinates (clip region applied), for
    // GetClipBox and the clip functions.
    bool device_visible(Region& out);
    void invalidate_clip() { m_clip_valid = false; }
    // The size of what the DC draws on (bitmap or screen), for GetDeviceCaps-like queries.
    Bitmap* bitmap() const;
    // Memory DCs: whether the pixel (x, y) of the bitmap is inside the clip,
    // found without the bitmap's pixels (reading must not copy a shared
    // snapshot).
    bool visible_in_memory(long long x, long long y);

  private:
    bool build_memory_clip();
    bool build_window_clip(Surface& out);
    std::vector<RECT> m_clip;
    bool m_clip_valid = false;
    // Window DCs: where m_clip was worked out (valid while the window
    // table's generation stays m_window_generation).
    PixelBuffer* m_window_buffer = nullptr;
    POINT m_window_origin{0, 0};
    SIZE m_window_size{0, 0};
    unsigned long long m_window_generation = 0;
    bool m_has_drawn = false;
    RECT m_drawn{0, 0, 0, 0};
};

Dc* get_dc(HDC hdc);
HDC new_dc(DcType type, HWND hwnd = nullptr);
// Selection with reference counts; SelectObject and RestoreDC go through it.
HGDIOBJ select_into(Dc& dc, HGDIOBJ object);
// Drops the DC's selections (before it is freed).
void deselect_all(Dc& dc);

// Reads one screen pixel (0x00RRGGBB) after presenting what our windows
// drew; nothing when it is off the screen or the screen cannot be read.
std::optional<uint32_t> screen_pixel(int x, int y);
// Reads a screen rectangle into out (width * height), off-screen as black.
bool screen_rect(const RECT& r, std::vector<uint32_t>& out);

// Clamped arithmetic for coordinates that come from callers.
inline long long clamp_coord(long long v) {
    constexpr long long kLimit = 1LL << 30;
    return v < -kLimit ? -kLimit : (v > kLimit ? kLimit : v);
}

} // namespace dw::gdi

namespace dw::gdi {
// SelectClipRgn's work (a copy of region, or none), returning the region type.
int select_clip(Dc& dc, const Region* region);
// The type of the DC's visible area: NULLREGION, SIMPLEREGION or COMPLEXREGION.
int visible_type(Dc& dc);
} // namespace dw::gdi
