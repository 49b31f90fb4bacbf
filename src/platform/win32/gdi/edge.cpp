// DrawEdge and DrawFocusRect: the classic 3-D frame and the dotted focus
// mark. Both are drawn in strokes (win32/internal/dpi.h): one pixel at 96
// DPI, so that they look as they always have, and at higher DPIs the same
// picture with every pixel a stroke-wide square, so that what a program
// draws with them matches the layer's own frames and controls.
#include "raster.h"

#include "win32/internal/dpi.h"
#include "win32/user.h"

using namespace dw;
using namespace dw::gdi;

namespace {

// Colour tables indexed by the edge's BDR_* bits: the column is the outer
// border (none, raised, sunken, both), the row the inner one. A lone inner
// border is drawn in the outer position, which is why the outer tables have
// entries in their first column. Both raised and sunken in one position is
// no valid edge (-1: nothing drawn).
constexpr signed char HI = COLOR_BTNHIGHLIGHT, LT = COLOR_3DLIGHT, SH = COLOR_BTNSHADOW,
                      DK = COLOR_3DDKSHADOW, WF = COLOR_WINDOWFRAME, WN = COLOR_WINDOW,
                      FC = COLOR_BTNFACE, NO = -1;

constexpr signed char kLtInnerNormal[16] = {NO, NO, NO, NO, NO, HI, HI, NO,
                                            NO, DK, DK, NO, NO, NO, NO, NO};
constexpr signed char kLtOuterNormal[16] = {NO, LT, SH, NO, HI, LT, SH, NO,
                                            DK, LT, SH, NO, NO, LT, SH, NO};
constexpr signed char kRbInnerNormal[16] = {NO, NO, NO, NO, NO, SH, SH, NO,
                                            NO, LT, LT, NO, NO, NO, NO, NO};
constexpr signed char kRbOuterNormal[16] = {NO, DK, HI, NO, SH, DK, HI, NO,
                                            LT, DK, HI, NO, NO, DK, HI, NO};
// Soft edges (push buttons) swap the two top-left shades; bottom-right stays.
constexpr signed char kLtInnerSoft[16] = {NO, NO, NO, NO, NO, LT, LT, NO,
                                          NO, SH, SH, NO, NO, NO, NO, NO};
constexpr signed char kLtOuterSoft[16] = {NO, HI, DK, NO, LT, HI, DK, NO,
                                          SH, HI, DK, NO, NO, HI, DK, NO};
constexpr signed char kOuterMono[16] = {NO, WF, WF, WF, WN, WF, WF, WF,
                                        WN, WF, WF, WF, WN, WF, WF, WF};
constexpr signed char kInnerMono[16] = {NO, NO, NO, NO, NO, WN, WN, WN,
                                        NO, WN, WN, WN, NO, WN, WN, WN};
constexpr signed char kOuterFlat[16] = {NO, SH, SH, SH, FC, SH, SH, SH,
                                        FC, SH, SH, SH, FC, SH, SH, SH};
constexpr signed char kInnerFlat[16] = {NO, NO, NO, NO, NO, FC, FC, FC,
                                        NO, FC, FC, FC, NO, FC, FC, FC};

uint32_t sys_pixel(int index) {
    return colorref_to_pixel(GetSysColor(index));
}

// A line `width` pixels thick below y or right of x.
void hline(Surface& s, long long y, long long x0, long long x1, long long width, int color) {
    if (color >= 0)
        fill_rect(s, x0, y, x1, y + width, sys_pixel(color));
}
void vline(Surface& s, long long x, long long y0, long long y1, long long width, int color) {
    if (color >= 0)
        fill_rect(s, x, y0, x + width, y1, sys_pixel(color));
}

} // namespace

BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags) {
    Dc* dc = get_dc(hdc);
    if (!dc || !rect || (flags & BF_DIAGONAL))
        return FALSE;
    const unsigned i = edge & (BDR_INNER | BDR_OUTER);
    int lt_in, lt_out, rb_in, rb_out;
    if (flags & BF_MONO) {
        lt_in = rb_in = kInnerMono[i];
        lt_out = rb_out = kOuterMono[i];
    } else if (flags & BF_FLAT) {
        lt_in = rb_in = kInnerFlat[i];
        lt_out = rb_out = kOuterFlat[i];
    } else if (flags & BF_SOFT) {
        lt_in = kLtInnerSoft[i];
        lt_out = kLtOuterSoft[i];
        rb_in = kRbInnerNormal[i];
        rb_out = kRbOuterNormal[i];
    } else {
        lt_in = kLtInnerNormal[i];
        lt_out = kLtOuterNormal[i];
        rb_in = kRbInnerNormal[i];
        rb_out = kRbOuterNormal[i];
    }
    const bool valid = !(((edge & BDR_INNER) == BDR_INNER || (edge & BDR_OUTER) == BDR_OUTER) &&
                         !(flags & (BF_FLAT | BF_MONO)));
    const bool top = flags & BF_TOP, left = flags & BF_LEFT, bottom = flags & BF_BOTTOM,
               right = flags & BF_RIGHT;

    const int t = dpi::stroke();
    Surface s;
    if (dc->begin(s)) {
        const long long L = s.bx(rect->left), T = s.by(rect->top), R = s.bx(rect->right),
                        B = s.by(rect->bottom);
        // Top and left first, then bottom and right over them: the
        // bottom-left and top-right corners take the dark colours.
        if (top)
            hline(s, T, L, R, t, lt_out);
        if (left)
            vline(s, L, T, B, t, lt_out);
        if (bottom)
            hline(s, B - t, L, R, t, rb_out);
        if (right)
            vline(s, R - t, T, B, t, rb_out);
        // The inner border stops one stroke short where two sides meet.
        const long long lt = top && left ? t : 0, rt = top && right ? t : 0,
                        lb = bottom && left ? t : 0, rb = bottom && right ? t : 0;
        if (top)
            hline(s, T + t, L + lt, R - rt, t, lt_in);
        if (left)
            vline(s, L + t, T + lt, B - lb, t, lt_in);
        if (bottom)
            hline(s, B - 2 * t, L + lb, R - rb, t, rb_in);
        if (right)
            vline(s, R - 2 * t, T + rt, B - rb, t, rb_in);
    }

    if ((flags & BF_MIDDLE && valid) || (flags & BF_ADJUST)) {
        const int add = ((kInnerMono[i] != NO ? 1 : 0) + (kOuterMono[i] != NO ? 1 : 0)) * t;
        RECT inner = *rect;
        if (left)
            inner.left += add;
        if (right)
            inner.right -= add;
        if (top)
            inner.top += add;
        if (bottom)
            inner.bottom -= add;
        if (flags & BF_MIDDLE && valid)
            FillRect(hdc, &inner, GetSysColorBrush(flags & BF_MONO ? COLOR_WINDOW : COLOR_BTNFACE));
        if (flags & BF_ADJUST)
            *rect = inner;
    }
    return valid ? TRUE : FALSE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* rect) {
    Dc* dc = get_dc(hdc);
    if (!dc || !rect)
        return FALSE;
    Surface s;
    if (!dc->begin(s) || rect->right <= rect->left || rect->bottom <= rect->top)
        return TRUE;
    const long long L = s.bx(rect->left), T = s.by(rect->top), R = s.bx(rect->right),
                    B = s.by(rect->bottom);
    // The frame is a stroke wide, in stroke-sized dots: every second dot,
    // counted from the top-left corner, is inverted. Each frame pixel is
    // touched once, so a second call undoes the first.
    const long long t = dpi::stroke();
    auto dot = [&](long long x, long long y) {
        if (((x - L) / t + (y - T) / t) % 2 == 0)
            plot(s, x, y, 0xFFFFFF, Mix::Xor);
    };
    const long long x0 = std::max<long long>(L, s.bounds.left - 1),
                    x1 = std::min<long long>(R, s.bounds.right + 1);
    for (long long y = std::max<long long>(T, s.bounds.top - 1);
         y < std::min<long long>(B, s.bounds.bottom + 1); ++y) {
        if (y < T + t || y >= B - t) {
            for (long long x = x0; x < x1; ++x)
                dot(x, y);
            continue;
        }
        // Between the top and bottom bands: the left band, then the right
        // one where the frame is wide enough to have two.
        const long long left_end = std::min(L + t, R);
        for (long long x = std::max(L, x0); x < std::min(left_end, x1); ++x)
            dot(x, y);
        for (long long x = std::max(std::max(R - t, left_end), x0); x < x1; ++x)
            dot(x, y);
    }
    return TRUE;
}
