// Lines and filled shapes, pixel-exact on memory bitmaps.
#include "canvas.h"

#include <vector>

namespace {

// Gives picture() a character for each of these colours, so that a wrong pixel shows up as a wrong
// letter in the text that is compared.
const std::map<COLORREF, char> kLegend{{kWhite, '.'}, {kBlack, '#'}, {kRed, 'r'}, {kBlue, 'b'}};

// Pixels of a line as drawn, in drawing order irrelevant: the set of black pixels.
std::vector<POINT> line_pixels(POINT from, POINT to) {
    // Both ends must lie inside these 24 x 24 pixels, or clipping would shorten the line and spoil
    // the counts. The pen is the DC's default, black and one pixel wide.
    Canvas c(24, 24);
    MoveToEx(c.dc(), from.x, from.y, nullptr);
    LineTo(c.dc(), to.x, to.y);
    std::vector<POINT> out;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            if (c.at(x, y) == kBlack)
                out.push_back({x, y});
    return out;
}

// A plain search is enough: the longest line tested has 17 pixels.
bool has(const std::vector<POINT>& v, int x, int y) {
    for (auto& p : v)
        if (p.x == x && p.y == y)
            return true;
    return false;
}

TEST(Lines, EndPointIsNotDrawnInAnyDirection) {
    struct Case {
        POINT from, to;
        // One pixel for each step along the longer axis, without the end point: (3,4)-(20,9) is 17
        // across and 5 down, so 17 pixels.
        size_t count;
    } cases[] = {
        {{2, 5}, {10, 5}, 8},  {{10, 5}, {2, 5}, 8},   {{5, 2}, {5, 12}, 10},
        {{5, 12}, {5, 2}, 10}, {{2, 2}, {12, 12}, 10}, {{12, 2}, {2, 12}, 10},
        {{3, 4}, {20, 9}, 17}, {{20, 9}, {3, 4}, 17},  {{4, 3}, {9, 20}, 17},
        {{4, 4}, {4, 4}, 0},
    };
    for (const Case& k : cases) {
        auto px = line_pixels(k.from, k.to);
        EXPECT_EQ(px.size(), k.count)
            << k.from.x << "," << k.from.y << " -> " << k.to.x << "," << k.to.y;
        EXPECT_FALSE(has(px, k.to.x, k.to.y));
        // A line of no length draws nothing, not even its start.
        if (k.count) {
            EXPECT_TRUE(has(px, k.from.x, k.from.y));
        }
    }
}

TEST(Lines, HalfwayPointsGoUpOrLeftWhicheverWayTheLineRuns) {
    // (2,2)-(6,4) passes exactly between two rows at x = 3 and x = 5, and
    // (2,2)-(4,6) between two columns at y = 3 and y = 5: flat lines take
    // the upper pixel, steep ones the left one, in both directions, so a
    // line and its reverse differ only in the end point left out.
    struct Case {
        POINT a, b;
        std::vector<POINT> inner; // pixels other than the two ends
    } cases[] = {
        {{2, 2}, {6, 4}, {{3, 2}, {4, 3}, {5, 3}}},
        {{2, 4}, {6, 2}, {{3, 3}, {4, 3}, {5, 2}}},
        {{2, 2}, {4, 6}, {{2, 3}, {3, 4}, {3, 5}}},
        {{4, 2}, {2, 6}, {{3, 3}, {3, 4}, {2, 5}}},
    };
    for (const Case& k : cases) {
        auto forward = line_pixels(k.a, k.b), backward = line_pixels(k.b, k.a);
        for (const POINT& p : k.inner) {
            EXPECT_TRUE(has(forward, p.x, p.y)) << p.x << "," << p.y;
            EXPECT_TRUE(has(backward, p.x, p.y)) << p.x << "," << p.y;
        }
        // The inner pixels plus the starting end. Together with the checks above this rules out
        // stray pixels: (2,2)-(6,4) must be exactly (2,2), (3,2), (4,3) and (5,3).
        EXPECT_EQ(forward.size(), k.inner.size() + 1);
        EXPECT_EQ(backward.size(), k.inner.size() + 1);
    }
}

TEST(Lines, PositionMovesAndLinesClipAtTheBitmapEdge) {
    Canvas c(10, 10);
    MoveToEx(c.dc(), -100, 5, nullptr);
    EXPECT_TRUE(LineTo(c.dc(), 100000, 5));
    POINT pos;
    GetCurrentPositionEx(c.dc(), &pos);
    // The position is stored as given, not clipped: a following LineTo has to start from the true
    // point to keep its slope.
    EXPECT_EQ(pos.x, 100000);
    EXPECT_EQ(c.count(kBlack), 10);
    // A steep line far outside costs nothing and draws nothing.
    MoveToEx(c.dc(), -2000000000, -2000000000, nullptr);
    // The ends are 4,000,000,000 apart in x, more than a 32-bit int can hold, so the difference
    // has to be taken in a wider type.
    EXPECT_TRUE(LineTo(c.dc(), 2000000000, -1999999999));
    EXPECT_EQ(c.count(kBlack), 10);
}

TEST(Shapes, RectangleFramesInsideAndExcludesRightAndBottom) {
    Canvas c(8, 6);
    HPEN pen = CreatePen(PS_SOLID, 1, kBlack);
    HBRUSH brush = CreateSolidBrush(kRed);
    SelectObject(c.dc(), pen);
    SelectObject(c.dc(), brush);
    // The outline lies inside the box: columns 1 to 5 and rows 1 to 4 are drawn, while column 6
    // and row 5 stay free.
    Rectangle(c.dc(), 1, 1, 6, 5);
    EXPECT_EQ(c.picture(0, 0, 8, 6, kLegend), "........\n"
                                              ".#####..\n"
                                              ".#rrr#..\n"
                                              ".#rrr#..\n"
                                              ".#####..\n"
                                              "........\n");
    // Corners in any order; without a pen the fill is one pixel smaller.
    c.clear(kWhite);
    SelectObject(c.dc(), GetStockObject(NULL_PEN));
    Rectangle(c.dc(), 6, 5, 1, 1);
    // With no outline the last column and row inside the box are left out as well, so the fill
    // ends at 5 and 4 instead of 6 and 5.
    EXPECT_EQ(c.bounds_not(kWhite), (RECT{1, 1, 5, 4}));
    SelectObject(c.dc(), GetStockObject(BLACK_PEN));
    // The brush has to leave the DC before it can be deleted; the pen already did when NULL_PEN
    // was selected.
    SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(pen);
    DeleteObject(brush);
}

TEST(Shapes, EllipseTouchesEveryInsideEdgeOfItsBox) {
    // A wide box, a small odd square, one only two pixels wide and a single pixel. The narrow ones
    // are where rounding could easily lose a side.
    for (RECT box : {RECT{20, 10, 236, 66}, RECT{3, 3, 8, 8}, RECT{0, 0, 2, 9}, RECT{5, 5, 6, 6}}) {
        Canvas c(256, 77);
        HBRUSH brush = CreateSolidBrush(kRed);
        SelectObject(c.dc(), brush);
        Ellipse(c.dc(), box.left, box.top, box.right, box.bottom);
        // Equality checks two things at once: the outline reaches all four sides and nothing lies
        // beyond them.
        EXPECT_EQ(c.bounds_not(kWhite), box);
        // Symmetric about both axes of the box.
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x) {
                // Mirrored within the half-open box: for one from 3 to 8, x = 3 pairs with 3 + 8 -
                // 1 - 3 = 7 and the middle, 5, with itself.
                const int mx = box.left + box.right - 1 - x, my = box.top + box.bottom - 1 - y;
                ASSERT_EQ(c.at(x, y), c.at(mx, y)) << x << "," << y;
                ASSERT_EQ(c.at(x, y), c.at(x, my)) << x << "," << y;
            }
        // The boxes one and two pixels wide have no interior apart from the outline, so the fill,
        // corner and side samples would mean nothing there.
        if (box.right - box.left > 4) {
            const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
            EXPECT_EQ(c.at(cx, cy), kRed);
            EXPECT_EQ(c.at(box.left, box.top), kWhite);
            EXPECT_EQ(c.at(box.left, cy), kBlack);
        }
        SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
        DeleteObject(brush);
    }
}

TEST(Shapes, PolygonTriangleIncludesItsVertices) {
    // The sample display's triangle: base corners and the apex are all drawn.
    Canvas c(256, 77);
    // Pen and brush share one colour, so outline and fill can be checked as a single shape.
    HPEN pen = CreatePen(PS_SOLID, 1, kBlue);
    HBRUSH brush = CreateSolidBrush(kBlue);
    SelectObject(c.dc(), pen);
    SelectObject(c.dc(), brush);
    const POINT tri[3] = {{20, 66}, {128, 10}, {236, 66}};
    EXPECT_TRUE(Polygon(c.dc(), tri, 3));
    // Polygon draws its outline through the vertices themselves, so x = 236 and y = 66 are painted
    // and the half-open bounds end at 237 and 67. Rectangle would have stopped one short.
    EXPECT_EQ(c.bounds_not(kWhite), (RECT{20, 10, 237, 67}));
    EXPECT_EQ(c.at(20, 66), kBlue);
    EXPECT_EQ(c.at(236, 66), kBlue);
    EXPECT_EQ(c.at(128, 10), kBlue);
    EXPECT_EQ(c.at(128, 40), kBlue);
    // Inside the bounding box but left of the slope, which is near x = 109 in this row.
    EXPECT_EQ(c.at(30, 20), kWhite);
    // One point is not a polygon, and a count without an array is refused too.
    EXPECT_FALSE(Polygon(c.dc(), tri, 1));
    EXPECT_FALSE(Polygon(c.dc(), nullptr, 3));
    SelectObject(c.dc(), GetStockObject(BLACK_PEN));
    SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(pen);
    DeleteObject(brush);
}

TEST(Shapes, PolygonFillFollowsTheTopLeftRule) {
    // Without a pen a square polygon fills exactly what FillRect would.
    Canvas c(12, 12);
    SelectObject(c.dc(), GetStockObject(NULL_PEN));
    SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
    const POINT sq[4] = {{2, 3}, {9, 3}, {9, 10}, {2, 10}};
    Polygon(c.dc(), sq, 4);
    EXPECT_EQ(c.bounds_not(kWhite), (RECT{2, 3, 9, 10}));
    // 7 x 7 pixels: columns 2 to 8 and rows 3 to 9. The edges at x = 9 and y = 10 are left out, so
    // polygons that share an edge do not paint it twice.
    EXPECT_EQ(c.count(kBlack), 49);
    // A self-intersecting star: ALTERNATE leaves the centre empty, WINDING fills it.
    c.clear(kWhite);
    // Each edge skips a vertex, so the outline runs round the centre twice. Two is even, hence
    // outside for ALTERNATE, but not zero, hence inside for WINDING.
    const POINT star[5] = {{6, 0}, {10, 11}, {0, 4}, {12, 4}, {2, 11}};
    Polygon(c.dc(), star, 5);
    EXPECT_EQ(c.at(6, 6), kWhite);
    SetPolyFillMode(c.dc(), WINDING);
    // Drawn over the first star without clearing: only the fill mode can turn the white centre
    // black.
    Polygon(c.dc(), star, 5);
    EXPECT_EQ(c.at(6, 6), kBlack);
    SelectObject(c.dc(), GetStockObject(BLACK_PEN));
    SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
}

TEST(Shapes, FillsTakeSystemColourIndexesAndClip) {
    Canvas c(10, 10);
    RECT r{-5, -5, 3, 4};
    // A system colour may stand in for a brush as its index plus one; the one keeps index 0 from
    // looking like a null handle.
    EXPECT_TRUE(FillRect(c.dc(), &r, HBRUSH(uintptr_t(COLOR_BTNFACE + 1))));
    EXPECT_EQ(c.bounds_not(kWhite), (RECT{0, 0, 3, 4}));
    EXPECT_EQ(c.at(0, 0), RGB(192, 192, 192));
    // Too large for a colour index and not a live brush, so the call must fail rather than use it.
    EXPECT_EQ(FillRect(c.dc(), &r, HBRUSH(uintptr_t(0xdead0000))), 0);
    c.clear(kWhite);
    RECT f{2, 2, 6, 5};
    // FrameRect draws a border one pixel wide inside the rectangle, with the brush and not with
    // the pen.
    FrameRect(c.dc(), &f, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(c.picture(1, 1, 7, 6, kLegend), "......\n"
                                              ".####.\n"
                                              ".#..#.\n"
                                              ".####.\n"
                                              "......\n");
    // Inverting swaps the two: the white inside turns black and the black border white.
    InvertRect(c.dc(), &f);
    EXPECT_EQ(c.at(3, 3), kBlack);
    EXPECT_EQ(c.at(2, 2), kWhite);
    // From (6, 5) back by 4 and 3 this covers (2,2)-(6,5) again, so the second inversion makes the
    // inside white once more.
    PatBlt(c.dc(), 6, 5, -4, -3, DSTINVERT); // negative extents: the same rectangle
    EXPECT_EQ(c.at(3, 3), kWhite);
    // PatBlt has no source bitmap, so a raster operation that needs one is refused.
    EXPECT_FALSE(PatBlt(c.dc(), 0, 0, 1, 1, SRCCOPY));
}

TEST(Shapes, WindowOriginAndClipRegionMoveAndLimitDrawing) {
    Canvas c(10, 10);
    SetWindowOrgEx(c.dc(), 100, 200, nullptr);
    // With the origin at (100, 200), the logical point (101, 202) is pixel (1, 2). The bounds
    // checked below are in pixels, hence (1,2)-(4,5).
    RECT r{101, 202, 104, 205};
    FillRect(c.dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RECT box;
    EXPECT_EQ(GetClipBox(c.dc(), &box), SIMPLEREGION);
    // The clip box is reported in logical coordinates: the whole 10 x 10 bitmap, shifted by the
    // origin.
    EXPECT_EQ(box, (RECT{100, 200, 110, 210}));
    SetWindowOrgEx(c.dc(), 0, 0, nullptr);
    EXPECT_EQ(c.bounds_not(kWhite), (RECT{1, 2, 4, 5}));

    c.clear(kWhite);
    EXPECT_EQ(IntersectClipRect(c.dc(), 2, 2, 8, 8), SIMPLEREGION);
    // Cutting the middle out of a rectangle leaves a frame that no single rectangle can describe,
    // hence COMPLEXREGION. It holds 6 x 6 - 2 x 2 = 32 pixels.
    EXPECT_EQ(ExcludeClipRect(c.dc(), 4, 4, 6, 6), COMPLEXREGION);
    RECT all{0, 0, 10, 10};
    FillRect(c.dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(c.count(kBlack), 36 - 4);
    // A pixel outside the clip cannot be read either, even though the bitmap has it. The clip has
    // to come off before (5, 5) can be seen to be still white.
    EXPECT_EQ(GetPixel(c.dc(), 5, 5), CLR_INVALID);
    EXPECT_EQ(SelectClipRgn(c.dc(), nullptr), SIMPLEREGION);
    EXPECT_EQ(c.at(5, 5), kWhite);
    HRGN rgn = CreateRectRgn(0, 0, 3, 3);
    EXPECT_EQ(SelectClipRgn(c.dc(), rgn), SIMPLEREGION);
    DeleteObject(rgn); // the DC keeps its own copy
    // SetPixel returns the colour it set, or CLR_INVALID where the clip keeps it from drawing.
    EXPECT_EQ(SetPixel(c.dc(), 5, 5, kRed), CLR_INVALID);
    EXPECT_EQ(SetPixel(c.dc(), 1, 1, kRed), kRed);
    EXPECT_FALSE(SetPixelV(c.dc(), 10, 1, kRed));
    EXPECT_EQ(GetPixel(c.dc(), -1, 0), CLR_INVALID);
}

} // namespace
