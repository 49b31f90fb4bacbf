// The GDI classes: each releases what it owns; SelectObject hands back the
// object it replaced; the filled and framed rectangles land on the pixels
// the framework has always drawn; an off-screen picture composed at the
// target's coordinates copies back in one step.
#include "framework_support.h"

#include "win32/internal/gdi_debug.h"

#include <cstring>

using namespace dw::test;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255);

// A memory context with a bitmap of its own, filled white.
struct Canvas {
    CDC dc;
    CBitmap bitmap;
    // The bitmap the new context came with; the destructor selects it back in.
    CBitmap* old = nullptr;
    Canvas(int w, int h) {
        CClientDC screen(nullptr);
        dc.CreateCompatibleDC(&screen);
        // Made compatible with the screen, because a fresh memory context holds a one-pixel
        // monochrome bitmap and a bitmap compatible with that would have no colours.
        bitmap.CreateCompatibleBitmap(&screen, w, h);
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, w, h, kWhite);
    }
    // Members are destroyed in reverse order, the bitmap before the context, and GDI does not
    // delete a bitmap that is still selected. Putting the old one back first lets both go.
    ~Canvas() { dc.SelectObject(old); }
    // The rows of the picture, '#' for colour and '.' for white.
    std::vector<std::string> rows(int w, int h, COLORREF colour) {
        // One string per scan line, top row first. A pixel of any other colour also prints as '.',
        // so a two-coloured picture takes one call per colour.
        std::vector<std::string> out;
        for (int y = 0; y < h; ++y) {
            std::string row;
            for (int x = 0; x < w; ++x)
                row += dc.GetPixel(x, y) == colour ? '#' : '.';
            out.push_back(row);
        }
        return out;
    }
};

using FrameworkGdi = FrameworkTest;

} // namespace

TEST_F(FrameworkGdi, EachObjectReleasesWhatItOwns) {
    // A baseline rather than zero, so objects alive before the test do not matter.
    const size_t before = dw::gdi::live_object_count();
    {
        CPen pen(PS_SOLID, 1, kRed);
        CBrush brush(kBlue);
        LOGFONTA lf{};
        lf.lfHeight = -11;
        std::strcpy(lf.lfFaceName, "MS Sans Serif");
        CFont font;
        ASSERT_TRUE(font.CreateFontIndirect(&lf));
        Canvas canvas(4, 4);
        // The screen context that Canvas's constructor used has already been released and is not
        // among the five.
        EXPECT_EQ(dw::gdi::live_object_count(), before + 5)
            << "pen, brush, font, context and bitmap";
        LOGFONTA read{};
        EXPECT_EQ(font.GetLogFont(&read), static_cast<int>(sizeof read));
        EXPECT_EQ(read.lfHeight, -11);
        EXPECT_STREQ(read.lfFaceName, "MS Sans Serif");
        // The system owns a stock brush, so the end of this wrapper must leave the count exactly
        // at the baseline.
        CGdiObject stock;
        EXPECT_TRUE(stock.CreateStockObject(WHITE_BRUSH));
    }
    EXPECT_EQ(dw::gdi::live_object_count(), before);
    // A temporary object owns nothing.
    {
        CPen owned(PS_SOLID, 1, kRed);
        CGdiObject* other = CGdiObject::FromHandle(owned.m_hObject);
        EXPECT_EQ(other, &owned) << "the owner answers for its handle";
        HGDIOBJ stock_pen = GetStockObject(BLACK_PEN);
        // No CPen was made for the stock pen, so the lookup has to supply a temporary one carrying
        // the same handle.
        CPen* temporary = CPen::FromHandle(static_cast<HPEN>(stock_pen));
        ASSERT_TRUE(temporary);
        EXPECT_EQ(temporary->m_hObject, stock_pen);
    }
    // Temporary objects stay in the maps until they are cleared. Clearing them here shows that
    // discarding the wrapper does not delete the pen's handle.
    dw::afx::free_temporary_maps();
    EXPECT_EQ(dw::gdi::live_object_count(), before);
}

TEST_F(FrameworkGdi, SelectObjectHandsBackWhatItReplaced) {
    Canvas canvas(8, 8);
    // Declared after the canvas and so destroyed before it: neither pen may still be selected when
    // the test ends.
    CPen red(PS_SOLID, 1, kRed), blue(PS_SOLID, 1, kBlue);
    CPen* original = canvas.dc.SelectObject(&red);
    ASSERT_TRUE(original);
    EXPECT_EQ(canvas.dc.SelectObject(&blue), &red) << "the replaced pen, as its own object";
    EXPECT_EQ(canvas.dc.SelectObject(original), &blue);
    EXPECT_EQ(canvas.bitmap.GetSafeHandle(), GetCurrentObject(canvas.dc, OBJ_BITMAP));
    BITMAP info{};
    ASSERT_TRUE(canvas.bitmap.GetBitmap(&info));
    EXPECT_EQ(info.bmWidth, 8);
    // SaveDC and RestoreDC bring back every selection.
    const int saved = canvas.dc.SaveDC();
    // Selected after the save, so the restore has to undo it. The check compares raw handles
    // because GetCurrentObject knows nothing of CPen objects.
    canvas.dc.SelectObject(&red);
    ASSERT_TRUE(canvas.dc.RestoreDC(saved));
    EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_PEN), original->m_hObject);
}

TEST_F(FrameworkGdi, Draw3dRectFramesTopLeftShortAndBottomRightFull) {
    Canvas canvas(8, 7);
    // The frame covers x 1 to 6 and y 1 to 5. Red stops one pixel short at both ends, at x 5 and y
    // 4, so the top right corner (6, 1) and the bottom left corner (1, 5) are blue.
    canvas.dc.Draw3dRect(1, 1, 6, 5, kRed, kBlue);
    EXPECT_EQ(canvas.rows(8, 7, kRed), (std::vector<std::string>{
                                           "........",
                                           ".#####..",
                                           ".#......",
                                           ".#......",
                                           ".#......",
                                           "........",
                                           "........",
                                       }));
    EXPECT_EQ(canvas.rows(8, 7, kBlue), (std::vector<std::string>{
                                            "........",
                                            "......#.",
                                            "......#.",
                                            "......#.",
                                            "......#.",
                                            ".######.",
                                            "........",
                                        }));
    EXPECT_EQ(canvas.dc.GetBkColor(), kBlue) << "filling leaves the background colour changed";
}

TEST_F(FrameworkGdi, APictureComposedOffScreenAtTheTargetsCoordinatesCopiesBack) {
    // As the sliders paint: a bitmap covering the target's clip box, drawn
    // with the same logical coordinates, then one copy.
    Canvas target(20, 20);
    target.dc.IntersectClipRect(5, 6, 15, 16);
    CRect clip;
    target.dc.GetClipBox(&clip);
    EXPECT_EQ(clip, CRect(5, 6, 15, 16));
    {
        CDC memory;
        CBitmap bitmap;
        memory.CreateCompatibleDC(&target.dc);
        // Only as large as the clip box, here 10 by 10, not the whole 20 by 20 target.
        bitmap.CreateCompatibleBitmap(&target.dc, clip.Width(), clip.Height());
        CBitmap* old = memory.SelectObject(&bitmap);
        // Maps logical (5, 6) to the bitmap's pixel (0, 0), so the square drawn at (7, 8) lands on
        // pixel (2, 2). Without it the drawing would be shifted and partly fall outside the
        // bitmap.
        memory.SetWindowOrg(clip.left, clip.top);
        memory.FillSolidRect(&clip, kWhite);
        memory.FillSolidRect(7, 8, 2, 2, kRed); // logical coordinates of the target
        // Source coordinates are logical too, so the same corner serves for both contexts.
        target.dc.BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), &memory, clip.left,
                         clip.top, SRCCOPY);
        memory.SelectObject(old);
    }
    target.dc.SelectClipRgn(nullptr);
    // The square covers x 7 to 8 and y 8 to 9. The two white pixels lie directly right and left of
    // it, so a copy shifted sideways by one pixel fails.
    EXPECT_EQ(target.dc.GetPixel(7, 8), kRed);
    EXPECT_EQ(target.dc.GetPixel(8, 9), kRed);
    EXPECT_EQ(target.dc.GetPixel(9, 9), kWhite);
    EXPECT_EQ(target.dc.GetPixel(6, 8), kWhite);
}
