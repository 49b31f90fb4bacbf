// Glyph drawing, ExtTextOutA, TextOutA and text measurement.
#include "text.h"

#include <algorithm>
#include <cstring>

using namespace dw;
using namespace dw::gdi;

namespace dw::gdi {

// Realises the font on first use and caches the result. A failure is remembered too, so a font
// that cannot be realised is not tried again on each draw.
FontInstance* font_instance(Font& font) {
    if (!font.instance && !font.realise_failed) {
        font.instance = FontInstance::realise(font.logfont);
        font.realise_failed = !font.instance;
    }
    return font.instance.get();
}

// The system font steps in only when the DC's handle finds no font object. A font that is found
// but cannot be realised gives null, though out is still set.
FontInstance* dc_font(Dc& dc, Font** out) {
    Font* f = lookup<Font>(dc.state.font);
    if (!f)
        f = lookup<Font>(default_font());
    if (out)
        *out = f;
    return f ? font_instance(*f) : nullptr;
}

namespace {
// Mixes s over d by coverage a, one 8-bit channel at a time. Full coverage returns s unchanged.
inline uint32_t blend(uint32_t d, uint32_t s, unsigned a) {
    if (a >= 255)
        return s;
    auto ch = [&](int shift) {
        // The channels are signed because sv - dv may be negative. Adding 127 with the sign of the
        // difference turns the truncating division into rounding: from 0 to 255 at a = 128, (32640
        // + 127) / 255 gives 128.
        const int dv = (d >> shift) & 0xFF, sv = (s >> shift) & 0xFF;
        return static_cast<uint32_t>(
                   dv + ((sv - dv) * static_cast<int>(a) + (sv >= dv ? 127 : -127)) / 255)
               << shift;
    };
    return ch(16) | ch(8) | ch(0);
}
} // namespace

void fill_clipped(Surface& s, long long l, long long t, long long r, long long b, uint32_t pixel,
                  const RECT* clip) {
    // A rectangle that misses the clip comes out with l >= r or t >= b, which is an empty range.
    if (clip) {
        l = std::max<long long>(l, clip->left);
        t = std::max<long long>(t, clip->top);
        r = std::min<long long>(r, clip->right);
        b = std::min<long long>(b, clip->bottom);
    }
    fill_rect(s, l, t, r, b, pixel);
}

long long draw_glyphs(Surface& s, FontInstance& f, const char* text, size_t n, long long x,
                      long long baseline, uint32_t pixel, const INT* dx, const RECT* clip) {
    long long vis_l = s.bounds.left, vis_t = s.bounds.top, vis_r = s.bounds.right,
              vis_b = s.bounds.bottom;
    if (clip) {
        vis_l = std::max<long long>(vis_l, clip->left);
        vis_t = std::max<long long>(vis_t, clip->top);
        vis_r = std::min<long long>(vis_r, clip->right);
        vis_b = std::min<long long>(vis_b, clip->bottom);
    }
    // The drawn range starts reversed, so the first run drawn replaces both ends.
    long long drawn_l = vis_r, drawn_r = vis_l;
    for (size_t i = 0; i < n; ++i) {
        // Without the cast, characters above 127 would become negative indexes where char is
        // signed.
        const Glyph& g = f.glyph(static_cast<unsigned char>(text[i]));
        // g.top counts upwards from the baseline: with baseline 20 and top 9, the glyph's first
        // row is 11.
        const long long gx = x + g.left, gy = baseline - g.top;
        // The pen moves before the visibility test, so skipped glyphs still take up their space
        // and the returned x is right.
        x += dx ? dx[i] : g.advance;
        if (g.width == 0 || gx >= vis_r || gx + g.width <= vis_l || gy >= vis_b ||
            gy + g.height <= vis_t)
            continue;
        // A glyph may straddle several visible rectangles, so each one draws its own part.
        // Overlapping rectangles would blend partly covered pixels twice.
        for (const RECT& c : *s.clip) {
            const long long l = std::max({gx, vis_l, static_cast<long long>(c.left)});
            const long long r = std::min({gx + g.width, vis_r, static_cast<long long>(c.right)});
            const long long t = std::max({gy, vis_t, static_cast<long long>(c.top)});
            const long long b = std::min({gy + g.height, vis_b, static_cast<long long>(c.bottom)});
            if (l >= r || t >= b)
                continue;
            for (long long y = t; y < b; ++y) {
                // Coverage is one byte per pixel in rows of g.width. For a glyph 8 wide at (10,
                // 20), a run starting at (12, 21) begins at byte 1 * 8 + 2 = 10.
                const uint8_t* cov =
                    g.coverage.data() + static_cast<size_t>(y - gy) * g.width + (l - gx);
                uint32_t* p = s.at(static_cast<int>(l), static_cast<int>(y));
                for (long long px = l; px < r; ++px, ++p, ++cov)
                    if (*cov)
                        *p = blend(*p, pixel, *cov);
            }
            drawn_l = std::min(drawn_l, l);
            drawn_r = std::max(drawn_r, r);
        }
    }
    // The pixels were written directly, not through fill_rect, so the change is recorded here.
    // Columns are the ones touched; rows span the whole visible height.
    if (drawn_l < drawn_r)
        note(s, drawn_l, vis_t, drawn_r, vis_b);
    return x;
}

// The underline offset is measured down from the baseline and the strike-out offset up from it;
// both lines then grow downwards by their thickness.
void draw_decorations(Surface& s, const FontMetrics& m, const LOGFONTA& lf, long long x0,
                      long long x1, long long baseline, uint32_t pixel, const RECT* clip) {
    if (lf.lfUnderline) {
        const long long y = baseline + m.underline_offset;
        fill_clipped(s, x0, y, x1, y + m.underline_thickness, pixel, clip);
    }
    if (lf.lfStrikeOut) {
        const long long y = baseline - m.strikeout_offset;
        fill_clipped(s, x0, y, x1, y + m.strikeout_thickness, pixel, clip);
    }
}

} // namespace dw::gdi

BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                 const INT* dx) {
    Dc* dc = get_dc(hdc);
    if (!dc || (count > 0 && !text) || count > (1u << 24))
        return FALSE;
    // Without a rectangle or text there is nothing to fill or draw, so this succeeds before a
    // surface is requested.
    if ((options & (ETO_OPAQUE | ETO_CLIPPED)) && !rect && count == 0)
        return TRUE;
    Surface s;
    if (!dc->begin(s))
        return TRUE;
    const uint32_t bk = colorref_to_pixel(dc->state.bk_color);
    RECT clip_buf{};
    const RECT* clip = nullptr;
    if (rect) {
        long long l = s.bx(rect->left), t = s.by(rect->top), r = s.bx(rect->right),
                  b = s.by(rect->bottom);
        // The clip is kept in buffer coordinates, as fill_clipped and draw_glyphs expect.
        clip_buf = {static_cast<LONG>(l), static_cast<LONG>(t), static_cast<LONG>(r),
                    static_cast<LONG>(b)};
        // ETO_OPAQUE fills the rectangle with the background colour whatever
        // the background mode: this is how FillSolidRect paints.
        if (options & ETO_OPAQUE)
            fill_rect(s, l, t, r, b, bk);
        if (options & ETO_CLIPPED)
            clip = &clip_buf;
    }
    // Leaving before the font lookup lets a pure ETO_OPAQUE fill succeed even when no font can be
    // realised.
    if (count == 0)
        return TRUE;
    Font* font = nullptr;
    FontInstance* f = dc_font(*dc, &font);
    if (!f)
        return FALSE;
    const FontMetrics& m = f->metrics();
    long long width = 0;
    // These are the same advances draw_glyphs steps by, so alignment, background and decorations
    // match the glyphs.
    for (UINT i = 0; i < count; ++i)
        width += dx ? dx[i] : f->advance(static_cast<unsigned char>(text[i]));
    long long bx = s.bx(x), by = s.by(y);
    const UINT align = dc->state.text_align;
    // TA_CENTER contains the TA_RIGHT bit, so all its bits are compared, and before TA_RIGHT.
    // TA_BASELINE and TA_BOTTOM below overlap in the same way.
    if ((align & TA_CENTER) == TA_CENTER)
        bx -= width / 2;
    else if (align & TA_RIGHT)
        bx -= width;
    // With ascent 12, descent 3 and y at 100, the baseline is row 112 for top alignment, 97 for
    // TA_BOTTOM and 100 for TA_BASELINE.
    long long baseline = by + m.ascent;
    if ((align & TA_BASELINE) == TA_BASELINE)
        baseline = by;
    else if (align & TA_BOTTOM)
        baseline = by - m.descent;
    // This must come before the glyphs, whose soft edges blend with the pixels already there.
    if (dc->state.bk_mode == OPAQUE)
        fill_clipped(s, bx, baseline - m.ascent, bx + width, baseline + m.descent, bk, clip);
    const uint32_t fg = colorref_to_pixel(dc->state.text_color);
    draw_glyphs(s, *f, text, count, bx, baseline, fg, dx, clip);
    draw_decorations(s, m, font->logfont, bx, bx + width, baseline, fg, clip);
    return TRUE;
}

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int count) {
    // Checked before the cast, which would turn -1 into a huge unsigned count.
    if (count < 0)
        return FALSE;
    return ExtTextOutA(hdc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

// Measures with the font that ExtTextOutA would use, but needs no surface. On failure size is left
// untouched.
BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int count, LPSIZE size) {
    Dc* dc = get_dc(hdc);
    if (!dc || !size || count < 0 || (count > 0 && !text))
        return FALSE;
    FontInstance* f = dc_font(*dc);
    if (!f)
        return FALSE;
    size->cx = f->width(text, static_cast<size_t>(count));
    // The height comes from the font alone, whatever the text.
    size->cy = f->metrics().height;
    return TRUE;
}
