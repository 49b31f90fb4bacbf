// Pixels and block transfers: SetPixel, GetPixel, BitBlt, StretchBlt.
#include "raster.h"
#include "screen_snapshot.h"

#include <algorithm>
#include <vector>

using namespace dw;
using namespace dw::gdi;

namespace {

// The ternary raster operation: bit (P << 2 | S << 1 | D) of the code gives
// the result for each combination of pattern, source and destination bits.
uint32_t rop3(uint8_t code, uint32_t p, uint32_t s, uint32_t d) {
    switch (code) {
    case 0xCC:
        return s;
    case 0x33:
        return ~s & 0xFFFFFF;
    case 0x88:
        return s & d;
    case 0xEE:
        return s | d;
    case 0x66:
        return s ^ d;
    case 0xF0:
        return p;
    case 0x00:
        return 0;
    case 0xFF:
        return 0xFFFFFF;
    default:
        break;
    }
    uint32_t r = 0;
    for (int i = 0; i < 8; ++i)
        if ((code >> i) & 1)
            r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    return r & 0xFFFFFF;
}

bool uses_source(uint8_t code) {
    return (((code >> 2) ^ code) & 0x33) != 0;
}

// Where source pixels come from for one transfer: a view of a buffer, with
// its valid area, in the source's buffer coordinates.
struct Source {
    const uint32_t* pixels = nullptr;
    int stride = 0;
    long long ox = 0, oy = 0; // buffer coordinate of pixels[0]
    RECT valid{0, 0, 0, 0};
    std::vector<uint32_t> copy;
    // Masked: a shared screen snapshot leaves the top byte undefined.
    uint32_t at(long long x, long long y) const {
        return pixels[static_cast<size_t>(y - oy) * stride + static_cast<size_t>(x - ox)] &
               0xFFFFFF;
    }
    bool inside(long long x, long long y) const {
        return x >= valid.left && x < valid.right && y >= valid.top && y < valid.bottom;
    }
};

// Copying within one buffer reads from a copy of it, so overlapping
// rectangles copy as if all at once.
void copy_source(Source& src, int width, int height) {
    src.copy.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        std::copy_n(src.pixels + static_cast<size_t>(y) * src.stride, width,
                    src.copy.begin() + static_cast<size_t>(y) * width);
    src.pixels = src.copy.data();
    src.stride = width;
}

// Fills src for the source rectangle [x0, x1) x [y0, y1) in logical
// coordinates of dc; returns false when dc cannot be read. The rectangle
// is returned in the source's buffer coordinates.
bool open_source(Dc& dc, long long& x0, long long& y0, long long& x1, long long& y1,
                 const Surface& dst, Source& src) {
    const long long ox = -static_cast<long long>(dc.state.window_org.x) + dc.state.viewport_org.x;
    const long long oy = -static_cast<long long>(dc.state.window_org.y) + dc.state.viewport_org.y;
    if (dc.type == DcType::Screen) {
        x0 = clamp_coord(x0 + ox);
        x1 = clamp_coord(x1 + ox);
        y0 = clamp_coord(y0 + oy);
        y1 = clamp_coord(y1 + oy);
        const display::Rect scr = display::current().screen_rect();
        RECT r{static_cast<LONG>(std::max<long long>(x0, scr.left)),
               static_cast<LONG>(std::max<long long>(y0, scr.top)),
               static_cast<LONG>(std::min<long long>(x1, scr.right)),
               static_cast<LONG>(std::min<long long>(y1, scr.bottom))};
        if (r.right <= r.left || r.bottom <= r.top) {
            src.valid = {0, 0, 0, 0};
            return true;
        }
        if (!screen_rect(r, src.copy))
            return false;
        src.pixels = src.copy.data();
        src.stride = r.right - r.left;
        src.ox = r.left;
        src.oy = r.top;
        src.valid = r;
        return true;
    }
    if (dc.type == DcType::Memory) {
        // A source is read whatever its clip says, and read as it is: a
        // bitmap that shares the screen's snapshot is not copied for it.
        Bitmap* b = dc.bitmap();
        if (!b || b->width() <= 0 || b->height() <= 0)
            return false;
        const display::PixelView v = b->view();
        x0 = clamp_coord(x0 + ox);
        x1 = clamp_coord(x1 + ox);
        y0 = clamp_coord(y0 + oy);
        y1 = clamp_coord(y1 + oy);
        src.pixels = v.pixels;
        src.stride = v.stride;
        src.valid = {0, 0, v.width, v.height};
        if (v.pixels == dst.pixels)
            copy_source(src, v.width, v.height);
        return true;
    }
    Surface s;
    if (!dc.begin(s))
        return false;
    x0 = s.bx(x0);
    x1 = s.bx(x1);
    y0 = s.by(y0);
    y1 = s.by(y1);
    src.pixels = s.pixels;
    src.stride = s.width;
    src.valid = {0, 0, s.width, s.height};
    if (s.pixels == dst.pixels)
        copy_source(src, s.width, s.height);
    return true;
}

struct Axis {
    long long d0 = 0, dn = 0; // destination start (buffer) and length
    long long s0 = 0, sn = 0; // source start (buffer) and length
    bool mirror = false;
    // Nearest-neighbour rule of COLORONCOLOR: destination pixel i (counted
    // from the start) shows source pixel floor(i * sn / dn).
    long long sample(long long i) const {
        if (mirror)
            i = dn - 1 - i;
        return s0 + (i * sn) / dn;
    }
    // The source pixels that destination pixel i stands for when shrinking.
    void block(long long i, long long& a, long long& b) const {
        if (mirror)
            i = dn - 1 - i;
        a = s0 + (i * sn) / dn;
        b = std::max(a + 1, s0 + ((i + 1) * sn) / dn);
    }
};

Axis make_axis(long long d0, long long d1, long long s0, long long s1) {
    Axis a;
    const bool dneg = d1 < d0, sneg = s1 < s0;
    // A negative extent runs the other way from its origin: the pixels
    // covered are those of the ordered rectangle, and opposite signs mirror.
    a.d0 = dneg ? d1 : d0;
    a.dn = dneg ? d0 - d1 : d1 - d0;
    a.s0 = sneg ? s1 : s0;
    a.sn = sneg ? s0 - s1 : s1 - s0;
    a.mirror = dneg != sneg;
    return a;
}

uint32_t combine(const Source& src, long long x0, long long x1, long long y0, long long y1,
                 int mode, bool& any) {
    uint32_t and_v = 0xFFFFFF, or_v = 0;
    uint64_t r = 0, g = 0, b = 0, n = 0;
    any = false;
    for (long long y = y0; y < y1; ++y)
        for (long long x = x0; x < x1; ++x) {
            if (!src.inside(x, y))
                continue;
            const uint32_t p = src.at(x, y);
            any = true;
            and_v &= p;
            or_v |= p;
            r += (p >> 16) & 0xFF;
            g += (p >> 8) & 0xFF;
            b += p & 0xFF;
            ++n;
        }
    if (!any)
        return 0;
    if (mode == BLACKONWHITE)
        return and_v;
    if (mode == WHITEONBLACK)
        return or_v;
    return static_cast<uint32_t>(((r + n / 2) / n) << 16 | ((g + n / 2) / n) << 8 |
                                 ((b + n / 2) / n));
}

BOOL transfer(HDC hdst, long long x, long long y, long long w, long long h, HDC hsrc, long long sx,
              long long sy, long long sw, long long sh, DWORD rop, bool stretch) {
    Dc* dst = get_dc(hdst);
    if (!dst)
        return FALSE;
    const uint8_t code = static_cast<uint8_t>(rop >> 16);
    const bool need_src = uses_source(code);
    Dc* srcdc = need_src ? get_dc(hsrc) : nullptr;
    if (need_src && !srcdc)
        return FALSE;
    if (code == 0xCC && !stretch)
        if (auto shared = share_screen_snapshot(*dst, x, y, w, h, *srcdc, sx, sy))
            return *shared;
    Surface s;
    if (!dst->begin(s))
        return TRUE;
    uint32_t pattern = 0;
    if (auto c = brush_color(dst->state.brush))
        pattern = colorref_to_pixel(*c);

    const long long dx0 = s.bx(x), dx1 = s.bx(x + w), dy0 = s.by(y), dy1 = s.by(y + h);
    if (!need_src) {
        Axis ax = make_axis(dx0, dx1, 0, 1), ay = make_axis(dy0, dy1, 0, 1);
        for_each_run(s, ax.d0, ay.d0, ax.d0 + ax.dn, ay.d0 + ay.dn, [&](int a, int b, int row) {
            uint32_t* p = s.at(a, row);
            for (int i = a; i < b; ++i, ++p)
                *p = rop3(code, pattern, 0, *p);
        });
        note(s, ax.d0, ay.d0, ax.d0 + ax.dn, ay.d0 + ay.dn);
        return TRUE;
    }

    long long sx0 = sx, sx1 = sx + sw, sy0 = sy, sy1 = sy + sh;
    Source src;
    if (!open_source(*srcdc, sx0, sy0, sx1, sy1, s, src))
        return FALSE;
    const Axis ax = make_axis(dx0, dx1, sx0, sx1), ay = make_axis(dy0, dy1, sy0, sy1);
    if (ax.dn == 0 || ay.dn == 0 || ax.sn == 0 || ay.sn == 0 || !src.pixels)
        return TRUE;
    const int mode = dst->state.stretch_mode;
    const bool shrink = stretch && mode != COLORONCOLOR && (ax.sn > ax.dn || ay.sn > ay.dn);

    // The columns of the visible part of the destination, mapped once, and
    // the stretch of them whose source column exists (the mapping is
    // monotonic, so that stretch is contiguous). Destination pixels whose
    // source lies outside the source picture keep what they show.
    long long cl = std::max<long long>(ax.d0, s.bounds.left);
    long long cr = std::min<long long>(ax.d0 + ax.dn, s.bounds.right);
    if (cl >= cr)
        return TRUE;
    std::vector<int> cols(static_cast<size_t>(cr - cl));
    long long vl = cr, vr = cl;
    for (long long c = cl; c < cr; ++c) {
        const long long sc = ax.sample(c - ax.d0);
        cols[static_cast<size_t>(c - cl)] = static_cast<int>(sc - src.ox);
        if (sc >= src.valid.left && sc < src.valid.right) {
            vl = std::min(vl, c);
            vr = std::max(vr, c + 1);
        }
    }
    if (shrink) {
        vl = cl;
        vr = cr;
    }
    long long last_row = -2, last_srow = -1;
    int last_a = 0, last_b = 0;
    for_each_run(s, std::max(ax.d0, vl), ay.d0, std::min(ax.d0 + ax.dn, vr), ay.d0 + ay.dn,
                 [&](int a, int b, int row) {
                     uint32_t* p = s.at(a, row);
                     const int* map = cols.data() + (a - cl);
                     if (shrink) {
                         for (int c = a; c < b; ++c, ++p) {
                             long long bx0, bx1, by0, by1;
                             ax.block(c - ax.d0, bx0, bx1);
                             ay.block(row - ay.d0, by0, by1);
                             bool any;
                             const uint32_t sp = combine(src, bx0, bx1, by0, by1, mode, any);
                             if (any)
                                 *p = code == 0xCC ? sp : rop3(code, pattern, sp, *p);
                         }
                         return;
                     }
                     const long long srow = ay.sample(row - ay.d0);
                     if (srow < src.valid.top || srow >= src.valid.bottom)
                         return;
                     const uint32_t* line =
                         src.pixels + static_cast<size_t>(srow - src.oy) * src.stride;
                     const int n = b - a;
                     // Enlarging repeats source rows: a row like the one above is a copy of it.
                     if (code == 0xCC && row == last_row + 1 && srow == last_srow && a == last_a &&
                         b == last_b) {
                         std::copy(p - s.width, p - s.width + n, p);
                         last_row = row;
                         return;
                     }
                     last_row = row;
                     last_srow = srow;
                     last_a = a;
                     last_b = b;
                     if (code == 0xCC) {
                         for (int i = 0; i < n; ++i)
                             p[i] = line[map[i]] & 0xFFFFFF;
                     } else {
                         for (int i = 0; i < n; ++i)
                             p[i] = rop3(code, pattern, line[map[i]] & 0xFFFFFF, p[i]);
                     }
                 });
    note(s, ax.d0, ay.d0, ax.d0 + ax.dn, ay.d0 + ay.dn);
    return TRUE;
}

} // namespace

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, DWORD rop) {
    return transfer(dst, x, y, width, height, src, sx, sy, width, height, rop, false);
}

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, int swidth,
                int sheight, DWORD rop) {
    return transfer(dst, x, y, width, height, src, sx, sy, swidth, sheight, rop, true);
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    Dc* dc = get_dc(hdc);
    if (!dc)
        return CLR_INVALID;
    if (dc->type == DcType::Screen) {
        const long long px = clamp_coord(static_cast<long long>(x) - dc->state.window_org.x +
                                         dc->state.viewport_org.x);
        const long long py = clamp_coord(static_cast<long long>(y) - dc->state.window_org.y +
                                         dc->state.viewport_org.y);
        auto p = screen_pixel(static_cast<int>(px), static_cast<int>(py));
        return p ? pixel_to_colorref(*p) : CLR_INVALID;
    }
    if (dc->type == DcType::Memory) {
        const long long bx = clamp_coord(static_cast<long long>(x) - dc->state.window_org.x +
                                         dc->state.viewport_org.x);
        const long long by = clamp_coord(static_cast<long long>(y) - dc->state.window_org.y +
                                         dc->state.viewport_org.y);
        if (!dc->visible_in_memory(bx, by))
            return CLR_INVALID;
        const display::PixelView v = dc->bitmap()->view();
        return pixel_to_colorref(
            v.pixels[static_cast<size_t>(by) * v.stride + static_cast<size_t>(bx)] & 0xFFFFFF);
    }
    Surface s;
    if (!dc->begin(s))
        return CLR_INVALID;
    const long long bx = s.bx(x), by = s.by(y);
    if (!s.visible(bx, by))
        return CLR_INVALID;
    return pixel_to_colorref(*s.at(static_cast<int>(bx), static_cast<int>(by)));
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    Dc* dc = get_dc(hdc);
    if (!dc)
        return CLR_INVALID;
    Surface s;
    if (!dc->begin(s))
        return CLR_INVALID;
    const long long bx = s.bx(x), by = s.by(y);
    if (!s.visible(bx, by))
        return CLR_INVALID;
    plot(s, bx, by, colorref_to_pixel(color & 0xFFFFFF));
    return color & 0xFFFFFF;
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color) {
    return SetPixel(hdc, x, y, color) != CLR_INVALID;
}
