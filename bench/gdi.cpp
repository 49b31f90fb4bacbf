// links: dw_win32 dw_display_headless_factory
// GDI speed: a full paint of a 300 x 250 window, the magnifier's stretch,
// FillSolidRect of the sample display and its text in the dialog font.
#include "win32/gdi.h"
#include "win32/user.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

// Each benchmark draws off screen, into a bitmap selected into a memory DC that this struct
// creates and later frees. Fonts, rectangles and source pixels are set up before or inside the
// timed loop, and the target keeps its pixels from one pass to the next. A benchmark that selects
// a font puts the old one back itself, before the target's destructor deletes the DC.
struct MemoryTarget {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    MemoryTarget(int w, int h) {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, w, h);
        old = SelectObject(dc, bitmap);
    }
    ~MemoryTarget() {
        // GDI does not delete a bitmap that is still selected into a DC, so the original goes back
        // first.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

HFONT dialog_font() {
    LOGFONTA lf{};
    // Eight points at 96 DPI is 10.67 pixels, which MulDiv rounds to 11; the minus sign asks for
    // character height, not cell height.
    lf.lfHeight = -MulDiv(8, 96, 72);
    lf.lfWeight = FW_NORMAL;
    std::strcpy(lf.lfFaceName, "MS Sans Serif");
    return CreateFontIndirectA(&lf);
}

// Fills through the text call: ETO_OPAQUE paints the rectangle in the background colour and the
// zero-length string draws no glyphs. The DC keeps c as its background colour afterwards.
void fill_solid(HDC dc, const RECT& r, COLORREF c) {
    SetBkColor(dc, c);
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

// What a dialog of this size paints: the face, sunken and raised edges,
// a few labels and a focus rectangle.
void BM_WindowPaint300x250(benchmark::State& state) {
    MemoryTarget t(300, 250);
    HFONT font = dialog_font();
    HGDIOBJ old_font = SelectObject(t.dc, font);
    for (auto _ : state) {
        RECT all{0, 0, 300, 250};
        fill_solid(t.dc, all, GetSysColor(COLOR_BTNFACE));
        RECT sample{10, 10, 266, 87};
        // BF_ADJUST shrinks the rectangle to the inside of the edge, so the white fill below
        // leaves the edge visible.
        DrawEdge(t.dc, &sample, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        fill_solid(t.dc, sample, RGB(255, 255, 255));
        RECT buttons[3] = {{10, 200, 85, 223}, {95, 200, 170, 223}, {180, 200, 255, 223}};
        const char* labels[3] = {"&Copy", "&Options...", "&Reset"};
        SetBkMode(t.dc, TRANSPARENT);
        for (int i = 0; i < 3; ++i) {
            RECT b = buttons[i];
            DrawEdge(t.dc, &b, EDGE_RAISED, BF_RECT | BF_SOFT | BF_MIDDLE);
            DrawTextA(t.dc, labels[i], -1, &b, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        RECT focus{13, 203, 82, 220};
        // The focus rectangle is XORed, so a second one on the same pixels would erase it; the
        // repainted button face beneath prevents that.
        DrawFocusRect(t.dc, &focus);
        RECT label{10, 100, 200, 113};
        DrawTextA(t.dc, "Web Safe Colours", -1, &label, DT_LEFT | DT_SINGLELINE);
        SetBkMode(t.dc, OPAQUE);
        benchmark::DoNotOptimize(GetPixel(t.dc, 150, 150));
    }
    SelectObject(t.dc, old_font);
    DeleteObject(font);
}
BENCHMARK(BM_WindowPaint300x250);

void BM_StretchBlt9To100(benchmark::State& state) {
    MemoryTarget src(9, 9), dst(100, 100);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            SetPixelV(src.dc, x, y, RGB(x * 28, y * 28, 77));
    // COLORONCOLOR copies pixels without blending; at 100/9 each source pixel covers 11 or 12
    // target pixels.
    SetStretchBltMode(dst.dc, COLORONCOLOR);
    for (auto _ : state)
        StretchBlt(dst.dc, 0, 0, 100, 100, src.dc, 0, 0, 9, 9, SRCCOPY);
}
BENCHMARK(BM_StretchBlt9To100);

void BM_FillSolidRect256x77(benchmark::State& state) {
    MemoryTarget t(256, 77);
    RECT r{0, 0, 256, 77};
    COLORREF c = 0;
    // The colour changes with each pass, and the mask keeps it within 24 bits, wrapping to black.
    for (auto _ : state)
        fill_solid(t.dc, r, c++ & 0xFFFFFF);
}
BENCHMARK(BM_FillSolidRect256x77);

void BM_DrawTextSample(benchmark::State& state) {
    MemoryTarget t(256, 77);
    HFONT font = dialog_font();
    HGDIOBJ old_font = SelectObject(t.dc, font);
    SetTextColor(t.dc, RGB(0, 0, 0));
    SetBkColor(t.dc, RGB(255, 255, 255));
    for (auto _ : state) {
        RECT r{0, 0, 256, 77};
        DrawTextA(t.dc, "AaBbYyZz", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    SelectObject(t.dc, old_font);
    DeleteObject(font);
}
BENCHMARK(BM_DrawTextSample);

} // namespace
