// CRect, CPoint and CSize: the framework's arithmetic on the Win32 types.
#include "framework/afxwin.h"

#include <gtest/gtest.h>

TEST(FrameworkGeometry, RectangleMeasuresAndCorners) {
    CRect r(10, 20, 110, 70);
    EXPECT_EQ(r.Width(), 100);
    EXPECT_EQ(r.Height(), 50);
    EXPECT_EQ(r.Size(), CSize(100, 50));
    // The middle of each axis: (10 + 110) / 2 = 60 and (20 + 70) / 2 = 45.
    EXPECT_EQ(r.CenterPoint(), CPoint(60, 45));
    EXPECT_EQ(CRect(-5, -5, 0, 0).CenterPoint(), CPoint(-2, -2)) << "halves truncate toward zero";
    // The corners are the rectangle's own storage.
    r.TopLeft().Offset(1, 2);
    r.BottomRight() = CPoint(200, 300);
    EXPECT_EQ(r, CRect(11, 22, 200, 300));
    // Right and bottom are outside.
    EXPECT_TRUE(r.PtInRect(CPoint(11, 22)));
    // Each of these two points is inside on one axis and exactly on the excluded edge of the
    // other.
    EXPECT_FALSE(r.PtInRect(CPoint(200, 100)));
    EXPECT_FALSE(r.PtInRect(CPoint(100, 300)));
}

TEST(FrameworkGeometry, RectangleChanges) {
    CRect r(0, 0, 20, 10);
    r.DeflateRect(2, 3);
    EXPECT_EQ(r, CRect(2, 3, 18, 7));
    // Four arguments move left, top, right and bottom outward separately: 2 - 1, 3 - 2, 18 + 3 and
    // 7 + 4.
    r.InflateRect(1, 2, 3, 4);
    EXPECT_EQ(r, CRect(1, 1, 21, 11));
    r.OffsetRect(CPoint(-1, 4));
    EXPECT_EQ(r, CRect(0, 5, 20, 15));
    r.OffsetRect(CSize(5, -5));
    EXPECT_EQ(r, CRect(5, 0, 25, 10));
    CRect swapped(10, 10, 0, 0);
    // Left beyond right counts as empty until NormalizeRect swaps the sides.
    EXPECT_TRUE(swapped.IsRectEmpty());
    swapped.NormalizeRect();
    EXPECT_EQ(swapped, CRect(0, 0, 10, 10));
    // & gives the common part; | gives the bounding box, including corners that lie in neither
    // rectangle.
    EXPECT_EQ(CRect(0, 0, 10, 10) & CRect(5, 5, 20, 20), CRect(5, 5, 10, 10));
    EXPECT_EQ(CRect(0, 0, 10, 10) | CRect(5, 5, 20, 20), CRect(0, 0, 20, 20));
    // A CRect goes wherever an LPRECT does.
    ::InflateRect(r, 1, 1);
    EXPECT_EQ(r, CRect(4, -1, 26, 11));
    // Converts to a pointer to the rectangle itself, from which a CRect can be built again.
    const RECT* raw = r;
    EXPECT_EQ(CRect(raw), r);
}

TEST(FrameworkGeometry, PointsAndSizes) {
    EXPECT_EQ(CPoint(1, 2) + CPoint(3, 4), CPoint(4, 6));
    EXPECT_EQ(CPoint(5, 5) - CPoint(2, 3), CSize(3, 2)) << "two points differ by a size";
    EXPECT_EQ(CPoint(5, 5) - CSize(2, 3), CPoint(3, 2));
    // MAKELONG keeps -3 as the low word 0xFFFD; without sign extension x would be 65533.
    EXPECT_EQ(CPoint(static_cast<DWORD>(MAKELONG(-3, 7))), CPoint(-3, 7))
        << "a packed point is signed";
    EXPECT_EQ(CSize(2, 3) + CSize(1, 1), CSize(3, 4));
    EXPECT_EQ(-CPoint(1, -2), CPoint(-1, 2));
}
