// GDI handles: lifetime, type checks, selection rules, saved states.
#include "canvas.h"

#include <cstring>

namespace {

// Counts are compared with a baseline read at the start, so objects that exist already do not
// matter: the pen must raise it to live + 1 and its deletion bring it back to live.
TEST(GdiObjects, StaleAndForeignHandlesAreRefused) {
    const size_t live = dw::gdi::live_object_count();
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(dw::gdi::live_object_count(), live + 1);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_EQ(dw::gdi::live_object_count(), live);
    // The freed slot is reused with a new generation: the old handle stays dead.
    HBRUSH brush = CreateSolidBrush(kBlue);
    LOGPEN lp;
    // GetObjectA returns the number of bytes it wrote, so 0 is the refusal and lp must not be read
    // after it.
    EXPECT_EQ(GetObjectA(pen, sizeof lp, &lp), 0);
    EXPECT_FALSE(DeleteObject(pen));
    LOGBRUSH lb;
    // Had the stale pen still led to its old slot, the DeleteObject above would have destroyed the
    // brush. Reading the brush back whole and blue shows that it was not touched.
    EXPECT_EQ(GetObjectA(brush, sizeof lb, &lb), int(sizeof lb));
    EXPECT_EQ(lb.lbColor, kBlue);
    DeleteObject(brush);

    Canvas c(4, 4);
    // Null, a tiny number, an arbitrary pattern and all bits set. The calls refuse in different
    // ways (null, FALSE, 0 or CLR_INVALID), so each one is held to its own failure value.
    for (HGDIOBJ bogus : {HGDIOBJ(nullptr), HGDIOBJ(uintptr_t(1)), HGDIOBJ(uintptr_t(0x12345678)),
                          HGDIOBJ(~uintptr_t(0))}) {
        EXPECT_EQ(SelectObject(c.dc(), bogus), nullptr);
        EXPECT_FALSE(DeleteObject(bogus));
        EXPECT_EQ(GetObjectA(bogus, 0, nullptr), 0);
        EXPECT_EQ(GetPixel(HDC(bogus), 0, 0), CLR_INVALID);
        EXPECT_FALSE(LineTo(HDC(bogus), 1, 1));
        EXPECT_EQ(SaveDC(HDC(bogus)), 0);
        // The destination DC is good here, so the failure has to come from checking the source
        // handle.
        EXPECT_FALSE(BitBlt(c.dc(), 0, 0, 1, 1, HDC(bogus), 0, 0, SRCCOPY));
        // CLR_INVALID has all 32 bits set, so it cannot be mistaken for a previous text colour of
        // RGB(0, 0, 0), which is plain 0.
        EXPECT_EQ(SetTextColor(HDC(bogus), 0), CLR_INVALID);
        EXPECT_FALSE(DrawIconEx(c.dc(), 0, 0, HICON(bogus), 0, 0, 0, nullptr, DI_NORMAL));
    }
    // A DC handle is no pen, a pen is no DC.
    HPEN p2 = CreatePen(PS_SOLID, 1, 0);
    // The casts change only the C++ type. The value still names a pen, so the refusal has to come
    // from the object's type as found at run time.
    EXPECT_EQ(GetPixel(HDC(p2), 0, 0), CLR_INVALID);
    EXPECT_FALSE(DeleteObject(c.dc()));
    EXPECT_FALSE(DeleteDC(HDC(p2)));
    DeleteObject(p2);
}

TEST(GdiObjects, SelectedObjectsCannotBeDeletedAndStockOnesNever) {
    Canvas c(4, 4);
    // Read after the canvas is made, so that its DC and bitmap belong to the baseline.
    const size_t live = dw::gdi::live_object_count();
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    HGDIOBJ old = SelectObject(c.dc(), pen);
    // SelectObject hands back what was selected before, and a new DC starts with the stock black
    // pen. That return value is what lets a caller put things back.
    EXPECT_EQ(old, GetStockObject(BLACK_PEN));
    EXPECT_FALSE(DeleteObject(pen));
    // Selecting the old pen again returns ours and releases it, which is why the same DeleteObject
    // that failed a moment ago now succeeds.
    EXPECT_EQ(SelectObject(c.dc(), old), pen);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_EQ(dw::gdi::live_object_count(), live);

    // A bitmap lives in one memory DC at a time.
    HDC other = CreateCompatibleDC(nullptr);
    // The canvas DC still holds its bitmap. That refuses the second selection and, on the next
    // line, the deletion.
    EXPECT_EQ(SelectObject(other, c.bitmap()), nullptr);
    EXPECT_FALSE(DeleteObject(c.bitmap()));
    DeleteDC(other);

    for (int i : {WHITE_BRUSH, NULL_BRUSH, BLACK_PEN, NULL_PEN, DEFAULT_GUI_FONT, SYSTEM_FONT}) {
        HGDIOBJ s = GetStockObject(i);
        ASSERT_NE(s, nullptr) << i;
        // Deleting a stock object reports success and does nothing, so code may delete whatever it
        // holds without asking where it came from. The two checks below prove the "nothing": the
        // same handle is returned and it still answers GetObjectA.
        EXPECT_TRUE(DeleteObject(s));
        EXPECT_EQ(GetStockObject(i), s);
        EXPECT_NE(GetObjectA(s, 0, nullptr), 0) << "stock object " << i << " survives DeleteObject";
    }
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    EXPECT_TRUE(DeleteObject(face));
    LOGBRUSH lb;
    ASSERT_EQ(GetObjectA(face, sizeof lb, &lb), int(sizeof lb));
    EXPECT_EQ(lb.lbColor, RGB(192, 192, 192));
    // 9 is a gap in the numbering of the stock objects, -1 lies below it, and 99 is past the
    // system colours.
    EXPECT_EQ(GetStockObject(9), nullptr);
    EXPECT_EQ(GetStockObject(-1), nullptr);
    EXPECT_EQ(GetSysColorBrush(99), nullptr);
    // Stock objects and system colour brushes handed out along the way must not show in the count,
    // or a leak check would depend on which of them had been used before.
    EXPECT_EQ(dw::gdi::live_object_count(), live);
}

TEST(GdiObjects, GetObjectReportsWin32Layouts) {
    // Zeroed because the comparison below covers all 60 bytes, including those of lfFaceName after
    // its terminator.
    LOGFONTA lf{};
    lf.lfHeight = -11;
    lf.lfWeight = FW_BOLD;
    lf.lfUnderline = 1;
    std::strcpy(lf.lfFaceName, "MS Sans Serif");
    HFONT font = CreateFontIndirectA(&lf);
    LOGFONTA back;
    // Without a buffer GetObjectA returns the size it needs: five 4-byte fields, eight single
    // bytes and a 32-byte face name make 60.
    EXPECT_EQ(GetObjectA(font, 0, nullptr), 60);
    ASSERT_EQ(GetObjectA(font, sizeof back, &back), 60);
    EXPECT_EQ(std::memcmp(&lf, &back, 60), 0);
    DeleteObject(font);

    HDC screen = GetDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 7, 5);
    BITMAP bm;
    ASSERT_EQ(GetObjectA(bmp, sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 7);
    EXPECT_EQ(bm.bmHeight, 5);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    // 7 pixels of 4 bytes each make a row of 28.
    EXPECT_EQ(bm.bmWidthBytes, 28);
    DeleteObject(bmp);

    HPEN pen = CreatePen(PS_SOLID, 0, RGB(1, 2, 3));
    LOGPEN lp;
    ASSERT_EQ(GetObjectA(pen, sizeof lp, &lp), int(sizeof lp));
    EXPECT_EQ(lp.lopnStyle, UINT(PS_SOLID));
    // A pen asked for with width 0 is one pixel wide and says so when read back.
    EXPECT_EQ(lp.lopnWidth.x, 1);
    EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
    EXPECT_EQ(GetObjectType(pen), DWORD(OBJ_PEN));
    DeleteObject(pen);

    EXPECT_EQ(CreateCompatibleBitmap(screen, -1, 5), nullptr);
    // 100000 x 100000 is 10,000,000,000 pixels, more than 32 bits can count. The size check must
    // not wrap round to something small that would then be allocated.
    EXPECT_EQ(CreateCompatibleBitmap(screen, 100000, 100000), nullptr);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(CreatePen(42, 1, 0), nullptr);
}

TEST(GdiObjects, SaveAndRestoreDcLevels) {
    Canvas c(4, 4);
    HDC dc = c.dc();
    HPEN red = CreatePen(PS_SOLID, 1, kRed), blue = CreatePen(PS_SOLID, 1, kBlue);
    SetTextColor(dc, kRed);
    // SaveDC returns the level it stored, counted from 1, which leaves 0 free to mean failure.
    const int first = SaveDC(dc); // black pen, red text
    EXPECT_EQ(first, 1);
    SelectObject(dc, red);
    SetWindowOrgEx(dc, 5, 6, nullptr);
    EXPECT_EQ(SaveDC(dc), 2); // red pen, origin (5, 6)
    SelectObject(dc, blue);
    SetTextColor(dc, kBlue);
    // Level 3 holds the blue pen and blue text, with the origin still at (5, 6).
    EXPECT_EQ(SaveDC(dc), 3);

    // -1 is the most recent save; it is consumed.
    EXPECT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), blue);
    // The first restore took back level 3, whose pen was the current one anyway. This one takes
    // back level 2, saved before the text turned blue, so the red pen comes with red text and
    // origin (5, 6).
    EXPECT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), red);
    EXPECT_EQ(GetTextColor(dc), kRed);
    POINT org;
    GetWindowOrgEx(dc, &org);
    EXPECT_EQ(org.x, 5);
    EXPECT_EQ(org.y, 6);
    // blue is no longer selected anywhere, red is.
    EXPECT_TRUE(DeleteObject(blue));
    EXPECT_FALSE(DeleteObject(red));
    EXPECT_FALSE(RestoreDC(dc, 2)); // level 2 was consumed
    EXPECT_FALSE(RestoreDC(dc, 0));
    // Negative arguments count back from the newest save. Only level 1 is left, so -5 reaches past
    // the bottom; 0 names no level at all.
    EXPECT_FALSE(RestoreDC(dc, -5));
    // A positive argument names the level itself. Level 1 was stored before the red pen and the
    // origin were set, so both go back to their defaults and red can be deleted.
    EXPECT_TRUE(RestoreDC(dc, first));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    GetWindowOrgEx(dc, &org);
    EXPECT_EQ(org.x, 0);
    EXPECT_TRUE(DeleteObject(red));
    EXPECT_FALSE(RestoreDC(dc, -1));
}

TEST(GdiObjects, RestoreDcFallsBackWhenASavedObjectWasDeleted) {
    Canvas c(4, 4);
    HDC dc = c.dc();
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    SelectObject(dc, pen);
    // A saved state does not count as a selection: once another pen is current, the saved one can
    // be deleted.
    SaveDC(dc);
    // White rather than black, so that the check at the end can tell the fallback to the default
    // pen from a restore that left the current pen alone.
    SelectObject(dc, GetStockObject(WHITE_PEN));
    ASSERT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
}

TEST(GdiObjects, MemoryDcLifecycleLeavesNothingBehind) {
    // The canvas lives in a block of its own so that it is destroyed before the count is read
    // again.
    const size_t live = dw::gdi::live_object_count();
    {
        Canvas c(16, 16);
        HFONT f = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
        HGDIOBJ old = SelectObject(c.dc(), f);
        TextOutA(c.dc(), 0, 0, "Hi", 2);
        // The font has to leave the DC first: DeleteObject refuses a selected object, and the font
        // would then still be counted at the end.
        SelectObject(c.dc(), old);
        DeleteObject(f);
    }
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    // The first release ended the handle, so a second one finds nothing to release.
    EXPECT_EQ(ReleaseDC(nullptr, screen), 0);
    EXPECT_EQ(dw::gdi::live_object_count(), live);
}

TEST(GdiObjects, DeviceCapsOfTheScreen) {
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 1920);
    EXPECT_EQ(GetDeviceCaps(screen, VERTRES), 1080);
    // 96 is also the DPI with which text_test.cpp turns 8 points into 11 pixels.
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(screen, TECHNOLOGY), DT_RASDISPLAY);
    EXPECT_EQ(GetDeviceCaps(nullptr, HORZRES), 0);
    ReleaseDC(nullptr, screen);
}

TEST(GdiObjects, MulDivRoundsAndFails) {
    // 8 * 96 / 72 is 10.67 and rounds to 11. Halves go away from zero on both sides: 1.5 gives 2
    // and -1.5 gives -2.
    EXPECT_EQ(MulDiv(8, 96, 72), 11);
    EXPECT_EQ(MulDiv(-8, 96, 72), -11);
    EXPECT_EQ(MulDiv(3, 1, 2), 2);
    EXPECT_EQ(MulDiv(-3, 1, 2), -2);
    EXPECT_EQ(MulDiv(5, 5, 0), -1);
    // -1 stands for a zero divisor and for a result that does not fit: 0x7FFFFFFF * 4 / 2 is
    // 4294967294. The next line has a product of 62 bits but a result that fits, so the product
    // must be formed in 64 bits.
    EXPECT_EQ(MulDiv(0x7FFFFFFF, 4, 2), -1);
    EXPECT_EQ(MulDiv(0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF), 0x7FFFFFFF);
}

} // namespace
