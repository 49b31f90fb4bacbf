// Stock objects: created on first use, never deleted.
#include "dc.h"
#include "objects.h"

#include "win32/internal/dpi.h"
#include "win32/user.h"

#include <array>
#include <cstring>

namespace dw::gdi {

namespace {

// One slot for each index up to DEFAULT_GUI_FONT. Slots the constructor leaves unfilled, such as
// DEFAULT_PALETTE, stay null, and GetStockObject returns that null.
constexpr int kStockCount = DEFAULT_GUI_FONT + 1;

// The flag is set before the move, because the object table takes ownership and obj is empty
// afterwards.
template <class T> HGDIOBJ add_permanent(std::unique_ptr<T> obj) {
    obj->permanent = true;
    return add_object<HGDIOBJ>(std::move(obj));
}

HGDIOBJ make_pen(int style, COLORREF color) {
    auto p = std::make_unique<Pen>();
    p->style = style;
    p->color = color;
    return add_permanent(std::move(p));
}

HGDIOBJ make_brush(bool null, COLORREF color) {
    auto b = std::make_unique<Brush>();
    b->null = null;
    b->color = color;
    return add_permanent(std::move(b));
}

// The constructor passes a height of 0 as a placeholder, which size_fonts replaces before stock()
// first hands the table out. Face names are cut to LF_FACESIZE - 1 characters.
HGDIOBJ make_font(LONG height, LONG weight, BYTE charset, BYTE pitch, const char* face) {
    auto f = std::make_unique<Font>();
    f->logfont.lfHeight = height;
    f->logfont.lfWeight = weight;
    f->logfont.lfCharSet = charset;
    f->logfont.lfPitchAndFamily = pitch;
    std::strncpy(f->logfont.lfFaceName, face, LF_FACESIZE - 1);
    return add_permanent(std::move(f));
}

// Holds handles only; the objects live in the object table and are reached through lookup.
struct Stock {
    std::array<HGDIOBJ, kStockCount> objects{};
    HGDIOBJ bitmap = nullptr;
    // Starting at 0 makes the first stock() call see a different DPI and size the fonts.
    int sized_for = 0; // the DPI of the fonts' sizes

    Stock() {
        objects[WHITE_BRUSH] = make_brush(false, RGB(255, 255, 255));
        objects[LTGRAY_BRUSH] = make_brush(false, RGB(192, 192, 192));
        objects[GRAY_BRUSH] = make_brush(false, RGB(128, 128, 128));
        objects[DKGRAY_BRUSH] = make_brush(false, RGB(64, 64, 64));
        objects[BLACK_BRUSH] = make_brush(false, RGB(0, 0, 0));
        // The colour is a filler: brush_color returns on the null flag before reading it.
        objects[NULL_BRUSH] = make_brush(true, 0);
        objects[WHITE_PEN] = make_pen(PS_SOLID, RGB(255, 255, 255));
        objects[BLACK_PEN] = make_pen(PS_SOLID, RGB(0, 0, 0));
        objects[NULL_PEN] = make_pen(PS_NULL, 0);
        objects[OEM_FIXED_FONT] =
            make_font(0, FW_NORMAL, OEM_CHARSET, FIXED_PITCH | FF_MODERN, "Terminal");
        objects[ANSI_FIXED_FONT] =
            make_font(0, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Courier");
        objects[ANSI_VAR_FONT] =
            make_font(0, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
        objects[SYSTEM_FONT] =
            make_font(0, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "System");
        objects[DEVICE_DEFAULT_FONT] =
            make_font(0, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "System");
        objects[SYSTEM_FIXED_FONT] =
            make_font(0, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Fixedsys");
        objects[DEFAULT_GUI_FONT] =
            make_font(0, FW_NORMAL, DEFAULT_CHARSET, VARIABLE_PITCH | FF_SWISS, "MS Shell Dlg");
        // The 1 x 1 monochrome bitmap that a fresh memory DC holds.
        auto b = std::make_unique<Bitmap>(1, 1);
        b->bits_pixel = 1;
        bitmap = add_permanent(std::move(b));
    }

    // Font sizes follow the program's DPI, as the stock fonts of Win32 do:
    // 8 points for the dialog faces, the classic cell heights otherwise.
    // They are set again should a test change the display.
    void size_fonts() {
        sized_for = dpi::logical();
        // A negative lfHeight asks for a character height, a positive one for a cell height. At 96
        // DPI, 8 points give 8 * 96 / 72 = 10.67, which MulDiv rounds to 11, so the height is -11.
        const LONG dialog_height = -MulDiv(8, sized_for, 72);
        const std::pair<int, LONG> heights[] = {
            {OEM_FIXED_FONT, dpi::scale(12)},      {ANSI_FIXED_FONT, dpi::scale(12)},
            {ANSI_VAR_FONT, dialog_height},        {SYSTEM_FONT, dpi::scale(16)},
            {DEVICE_DEFAULT_FONT, dpi::scale(16)}, {SYSTEM_FIXED_FONT, dpi::scale(15)},
            {DEFAULT_GUI_FONT, dialog_height}};
        // The fonts are changed in place, so their handles stay valid and DCs that hold them get
        // the new size.
        for (auto [index, height] : heights)
            if (Font* f = lookup<Font>(objects[index])) {
                f->logfont.lfHeight = height;
                // Dropping the instance makes font_instance realise the font again at the new
                // height. Clearing the failure flag as well gives a font that failed at the old
                // size another try. FontInstance pointers obtained earlier must not be kept across
                // this.
                f->instance.reset();
                f->realise_failed = false;
            }
    }
};

// Every access goes through here, so a DPI change takes effect at the next use of any stock
// object.
Stock& stock() {
    static Stock* s = new Stock; // never destroyed, like the objects it holds
    if (s->sized_for != dpi::logical())
        s->size_fonts();
    return *s;
}

} // namespace

// The index is not range-checked here or in stock_brush, so callers must pass a valid stock index.
Pen* stock_pen(int index) {
    return lookup<Pen>(stock().objects[index]);
}
Brush* stock_brush(int index) {
    return lookup<Brush>(stock().objects[index]);
}
HPEN default_pen() {
    return static_cast<HPEN>(stock().objects[BLACK_PEN]);
}
HBRUSH default_brush() {
    return static_cast<HBRUSH>(stock().objects[WHITE_BRUSH]);
}
HFONT default_font() {
    return static_cast<HFONT>(stock().objects[SYSTEM_FONT]);
}
// This bitmap has no stock index, so it is kept outside the array and GetStockObject cannot return
// it.
HBITMAP default_bitmap() {
    return static_cast<HBITMAP>(stock().bitmap);
}

// An empty result has two meanings, told apart by null_brush: true for a real brush that paints
// nothing, false for a handle that names no brush. FillRect relies on this to return 1 for the
// first and 0 for the second.
std::optional<COLORREF> brush_color(HBRUSH brush, bool* null_brush) {
    if (null_brush)
        *null_brush = false;
    // Small values are tested before the lookup, since they are not handles. COLOR_WINDOW + 1 is
    // 6, for example, and yields GetSysColor(5). Zero falls through to the lookup.
    const uintptr_t v = reinterpret_cast<uintptr_t>(brush);
    // FillRect and friends take a system colour index + 1 in place of a brush.
    if (v >= 1 && v <= COLOR_GRADIENTINACTIVECAPTION + 1)
        return GetSysColor(static_cast<int>(v - 1));
    Brush* b = lookup<Brush>(brush);
    if (!b)
        return std::nullopt;
    if (b->null) {
        if (null_brush)
            *null_brush = true;
        return std::nullopt;
    }
    return b->color;
}

} // namespace dw::gdi

HGDIOBJ GetStockObject(int index) {
    if (index < 0 || index >= dw::gdi::kStockCount)
        return nullptr;
    return dw::gdi::stock().objects[index];
}
