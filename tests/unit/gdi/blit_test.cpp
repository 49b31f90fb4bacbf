// Block transfers: StretchBlt's nearest-neighbour mapping, BitBlt's raster
// operations and clipping, and reading the screen.
#include "canvas.h"

#include "display/headless.h"

namespace {

COLORREF cell(int i, int j) {
    return RGB(i * 20 + 5, j * 20 + 5, 99);
}

// A w x h source whose every pixel has its own colour.
void paint_cells(Canvas& c, int w, int h) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            SetPixelV(c.dc(), i, j, cell(i, j));
}

TEST(StretchBlt, NineToHundredColorOnColor) {
    Canvas src(9, 9), dst(100, 100);
    paint_cells(src, 9, 9);
    EXPECT_EQ(SetStretchBltMode(dst.dc(), COLORONCOLOR), BLACKONWHITE);
    EXPECT_EQ(GetStretchBltMode(dst.dc()), COLORONCOLOR);
    ASSERT_TRUE(StretchBlt(dst.dc(), 0, 0, 100, 100, src.dc(), 0, 0, 9, 9, SRCCOPY));
    // Destination pixel d shows source pixel floor(d * 9 / 100): every
    // source pixel covers 11 or 12 destination pixels, the first 12.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(dst.at(x, y), cell(x * 9 / 100, y * 9 / 100)) << x << "," << y;
    EXPECT_EQ(dst.at(49, 49), cell(4, 4)); // the magnifier's centre cell
    EXPECT_EQ(dst.at(11, 0), cell(0, 0));
    EXPECT_EQ(dst.at(12, 0), cell(1, 0));
    EXPECT_EQ(dst.at(99, 0), cell(8, 0));
}

TEST(StretchBlt, PartialSourceNegativeExtentsAndShrinking) {
    Canvas src(9, 9), dst(100, 100);
    paint_cells(src, 9, 9);
    SetStretchBltMode(dst.dc(), COLORONCOLOR);
    // Near the right screen edge the magnifier copies 7 columns onto 78.
    StretchBlt(dst.dc(), 0, 0, 78, 100, src.dc(), 2, 0, 7, 9, SRCCOPY);
    EXPECT_EQ(dst.at(0, 0), cell(2, 0));
    EXPECT_EQ(dst.at(77, 0), cell(8, 0));
    EXPECT_EQ(dst.at(78, 0), kWhite);
    // Opposite signs mirror; the covered pixels are those of the ordered rectangle.
    dst.clear(kWhite);
    StretchBlt(dst.dc(), 9, 0, -9, 9, src.dc(), 0, 0, 9, 9, SRCCOPY);
    for (int x = 0; x < 9; ++x)
        EXPECT_EQ(dst.at(x, 3), cell(8 - x, 3)) << x;
    EXPECT_EQ(dst.at(9, 3), kWhite);
    // A source reaching outside its bitmap leaves those destination pixels alone.
    dst.clear(kWhite);
    StretchBlt(dst.dc(), 0, 0, 20, 20, src.dc(), -5, -5, 10, 10, SRCCOPY);
    EXPECT_EQ(dst.at(5, 5), kWhite);
    EXPECT_EQ(dst.at(10, 10), cell(0, 0));
    // Shrinking with the default BLACKONWHITE mode ANDs the pixels together.
    Canvas stripes(4, 1), one(1, 1);
    SetPixelV(stripes.dc(), 1, 0, RGB(0x0F, 0xF0, 0xFF));
    SetPixelV(stripes.dc(), 2, 0, RGB(0xF0, 0xFF, 0x0F));
    StretchBlt(one.dc(), 0, 0, 1, 1, stripes.dc(), 0, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(one.at(0, 0), RGB(0x00, 0xF0, 0x0F));
    SetStretchBltMode(one.dc(), HALFTONE);
    StretchBlt(one.dc(), 0, 0, 1, 1, stripes.dc(), 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(one.at(0, 0), RGB(135, 248, 255)); // the average of white and the second pixel
    EXPECT_EQ(SetStretchBltMode(one.dc(), 99), 0);
}

TEST(BitBlt, RasterOperations) {
    struct Case {
        DWORD rop;
        COLORREF result; // of source 0x0F0F0F over destination 0x333333
    } cases[] = {
        {SRCCOPY, RGB(0x0F, 0x0F, 0x0F)},    {SRCAND, RGB(0x03, 0x03, 0x03)},
        {SRCPAINT, RGB(0x3F, 0x3F, 0x3F)},   {SRCINVERT, RGB(0x3C, 0x3C, 0x3C)},
        {NOTSRCCOPY, RGB(0xF0, 0xF0, 0xF0)}, {SRCERASE, RGB(0x0C, 0x0C, 0x0C)},
        {BLACKNESS, RGB(0, 0, 0)},           {WHITENESS, RGB(255, 255, 255)},
        {DSTINVERT, RGB(0xCC, 0xCC, 0xCC)},  {PATCOPY, RGB(0xFF, 0xFF, 0xFF)},
        {PATINVERT, RGB(0xCC, 0xCC, 0xCC)},
    };
    for (const Case& k : cases) {
        Canvas src(2, 2, RGB(0x0F, 0x0F, 0x0F)), dst(2, 2, RGB(0x33, 0x33, 0x33));
        ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 2, 2, src.dc(), 0, 0, k.rop)) << std::hex << k.rop;
        EXPECT_EQ(dst.at(1, 1), k.result) << std::hex << k.rop;
    }
}

TEST(BitBlt, ClipsToBothBitmapsAndCopiesOverlapsAsAWhole) {
    Canvas src(4, 4), dst(6, 6);
    paint_cells(src, 4, 4);
    // Partly off the destination, partly off the source.
    ASSERT_TRUE(BitBlt(dst.dc(), 4, -1, 5, 5, src.dc(), 1, 0, SRCCOPY));
    EXPECT_EQ(dst.at(4, 0), cell(1, 1));
    EXPECT_EQ(dst.at(5, 2), cell(2, 3));
    EXPECT_EQ(dst.at(5, 3), kWhite); // source row 4 does not exist
    EXPECT_EQ(dst.at(3, 0), kWhite);
    // Within one bitmap, overlapping rectangles copy as if at once.
    paint_cells(dst, 6, 6);
    BitBlt(dst.dc(), 1, 0, 5, 1, dst.dc(), 0, 0, SRCCOPY);
    for (int x = 1; x < 6; ++x)
        EXPECT_EQ(dst.at(x, 0), cell(x - 1, 0)) << x;
    EXPECT_FALSE(BitBlt(dst.dc(), 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
    EXPECT_TRUE(BitBlt(dst.dc(), 0, 0, 1, 1, nullptr, 0, 0, BLACKNESS));
}

TEST(ScreenDc, ReadsWhatTheScreenShowsAndIgnoresDrawing) {
    auto display = std::make_unique<dw::display::HeadlessDisplay>(64, 48);
    display->fill_desktop({0, 0, 64, 48}, 0x102030);
    display->set_desktop_pixel({10, 20}, 0xABCDEF);
    dw::display::set_current(std::move(display));

    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetPixel(screen, 10, 20), RGB(0xAB, 0xCD, 0xEF));
    EXPECT_EQ(GetPixel(screen, 0, 0), RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(GetPixel(screen, 64, 0), CLR_INVALID);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 64);
    RECT box;
    EXPECT_EQ(GetClipBox(screen, &box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{0, 0, 64, 48}));
    // The magnifier's snapshot: a compatible bitmap of the whole screen.
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP snap = CreateCompatibleBitmap(screen, 64, 48);
    const int saved = SaveDC(mem);
    SelectObject(mem, snap);
    ASSERT_TRUE(BitBlt(mem, 0, 0, 64, 48, screen, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(mem, 10, 20), RGB(0xAB, 0xCD, 0xEF));
    SetPixelV(screen, 10, 20, 0);
    RECT all{0, 0, 64, 48};
    FillRect(screen, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(GetPixel(screen, 10, 20), RGB(0xAB, 0xCD, 0xEF))
        << "drawing on the screen DC does nothing";
    RestoreDC(mem, saved);
    EXPECT_TRUE(DeleteDC(mem));
    EXPECT_TRUE(DeleteObject(snap));
    EXPECT_FALSE(DeleteDC(screen));
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    dw::display::set_current(std::make_unique<dw::display::HeadlessDisplay>());
}

} // namespace
