// Regions (the rectangle lists behind update and clip regions) and the
// rectangle helpers.
#include "canvas.h"

#include "win32/internal/region.h"

namespace {

// Pixel-by-pixel truth of a region, for comparing against set arithmetic.
using Grid = std::vector<std::vector<bool>>;
// Rows come first in the grid, g[y][x], while contains() takes x first. The default of 12 leaves
// an empty margin round the test rectangles, which end at 10, so pixels added by mistake outside
// them show up.
Grid grid(const dw::Region& r, int n = 12) {
    Grid g(n, std::vector<bool>(n));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            g[y][x] = r.contains(x, y);
    return g;
}
// Checks the rule a region's list must keep: no empty rectangle and no pixel covered twice.
// Rectangles that merely share an edge pass, because IntersectRect reports only overlaps that have
// an area.
bool disjoint(const dw::Region& r) {
    const auto& v = r.rects();
    for (size_t i = 0; i < v.size(); ++i) {
        if (IsRectEmpty(&v[i]))
            return false;
        for (size_t j = i + 1; j < v.size(); ++j) {
            RECT x;
            if (IntersectRect(&x, &v[i], &v[j]))
                return false;
        }
    }
    return true;
}

TEST(Region, UnionDifferenceAndIntersectionAreExactSetOperations) {
    // a and b overlap in (4,3)-(7,6), and the hole is the single pixel (5, 4) inside that overlap.
    // A union that kept the overlap in two rectangles would have to lose the pixel from both.
    const RECT a{1, 1, 7, 6}, b{4, 3, 10, 9}, hole{5, 4, 6, 5};
    dw::Region u(a);
    u.add(b);
    u.subtract(hole);
    dw::Region i(a);
    i.intersect(b);
    dw::Region other(b);
    // Makes the operand a list of two separate rectangles. Of the small one only the pixel (1, 1)
    // lies in a.
    other.add(RECT{0, 0, 2, 2});
    dw::Region ii(a);
    ii.intersect(other);
    for (const dw::Region* r : {&u, &i, &ii})
        EXPECT_TRUE(disjoint(*r));
    const Grid gu = grid(u), gi = grid(i), gii = grid(ii);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            POINT p{x, y};
            // PtInRect leaves out the right and bottom edges, as regions do, so the two can be
            // compared pixel by pixel.
            const bool in_a = PtInRect(&a, p), in_b = PtInRect(&b, p), in_h = PtInRect(&hole, p);
            const bool in_small = x < 2 && y < 2;
            EXPECT_EQ(gu[y][x], (in_a || in_b) && !in_h) << x << "," << y;
            EXPECT_EQ(gi[y][x], in_a && in_b) << x << "," << y;
            EXPECT_EQ(gii[y][x], in_a && (in_b || in_small)) << x << "," << y;
        }
    // The bounds enclose the region but are not the region: (9, 1) is inside them and in neither a
    // nor b.
    EXPECT_EQ(u.bounds(), (RECT{1, 1, 10, 9}));
    // Only the pixel (9, 8), the last one of b, is shared.
    EXPECT_TRUE(u.intersects(RECT{9, 8, 20, 20}));
    // The hole lies inside the bounds, so an answer taken from the bounds alone would be wrong
    // here.
    EXPECT_FALSE(u.intersects(hole));
    u.offset(-1, -1);
    EXPECT_TRUE(u.contains(0, 0));
    // A rectangle without width adds nothing, and the bounds come back as all zeros rather than as
    // the rectangle given.
    dw::Region empty(RECT{3, 3, 3, 9});
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(empty.bounds(), (RECT{0, 0, 0, 0}));
}

TEST(Region, CombineRgnModesAndTypes) {
    // CombineRgn writes into a region that exists already, hence the empty d. a and b have 16
    // pixels each and share 4: OR gives 16 + 16 - 4 = 28, DIFF 16 - 4 = 12, XOR 28 - 4 = 24.
    HRGN a = CreateRectRgn(0, 0, 4, 4), b = CreateRectRgn(2, 2, 6, 6),
         d = CreateRectRgn(0, 0, 0, 0);
    struct Case {
        int mode;
        int type;
        int area;
    } cases[] = {{RGN_AND, SIMPLEREGION, 4},
                 {RGN_OR, COMPLEXREGION, 28},
                 {RGN_DIFF, COMPLEXREGION, 12},
                 {RGN_XOR, COMPLEXREGION, 24},
                 {RGN_COPY, SIMPLEREGION, 16}};
    for (const Case& k : cases) {
        EXPECT_EQ(CombineRgn(d, a, b, k.mode), k.type) << k.mode;
        int area = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                area += PtInRegion(d, x, y);
        EXPECT_EQ(area, k.area) << k.mode;
    }
    // Only RGN_COPY does without a second source, and 9 is no mode.
    EXPECT_EQ(CombineRgn(d, a, nullptr, RGN_AND), ERROR);
    EXPECT_EQ(CombineRgn(d, a, b, 9), ERROR);
    HRGN e = CreateRectRgn(2, 2, 4, 4);
    CombineRgn(d, a, b, RGN_AND);
    // Equality is about the pixels covered: an intersection computed from a and b equals a region
    // created as (2,2)-(4,4).
    EXPECT_TRUE(EqualRgn(d, e));
    RECT box;
    EXPECT_EQ(OffsetRgn(e, 1, 1), SIMPLEREGION);
    EXPECT_EQ(GetRgnBox(e, &box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{3, 3, 5, 5}));
    EXPECT_FALSE(EqualRgn(d, e));
    for (HRGN h : {a, b, d, e})
        EXPECT_TRUE(DeleteObject(h));
    EXPECT_EQ(GetRgnBox(a, &box), ERROR);
}

TEST(Rects, HelpersFollowWin32) {
    RECT r;
    SetRect(&r, 1, 2, 5, 6);
    // Negative amounts shrink: (1,2)-(5,6) loses one column on either side and two rows at top and
    // bottom, which leaves a height of 0. The result is stored as it is, not reset to zeros.
    InflateRect(&r, -1, -2);
    EXPECT_EQ(r, (RECT{2, 4, 4, 4}));
    EXPECT_TRUE(IsRectEmpty(&r));
    EXPECT_TRUE(IsRectEmpty(nullptr));
    // An empty rectangle moves like any other.
    OffsetRect(&r, 3, -4);
    EXPECT_EQ(r, (RECT{5, 0, 7, 0}));
    const RECT a{0, 0, 10, 10};
    EXPECT_TRUE(PtInRect(&a, {0, 0}));
    EXPECT_FALSE(PtInRect(&a, {10, 5}));
    EXPECT_FALSE(PtInRect(nullptr, {0, 0}));

    struct Case {
        RECT a, b;
        BOOL inter_ok;
        RECT inter, uni, sub;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, TRUE, {5, 5, 10, 10}, {0, 0, 15, 15}, {0, 0, 10, 10}},
        {{0, 0, 10, 10}, {20, 0, 30, 10}, FALSE, {0, 0, 0, 0}, {0, 0, 30, 10}, {0, 0, 10, 10}},
        {{0, 0, 10, 10}, {5, -1, 12, 11}, TRUE, {5, 0, 10, 10}, {0, -1, 12, 11}, {0, 0, 5, 10}},
        {{0, 0, 10, 10}, {-1, -1, 11, 4}, TRUE, {0, 0, 10, 4}, {-1, -1, 11, 10}, {0, 4, 10, 10}},
        {{0, 0, 10, 10}, {0, 0, 0, 0}, FALSE, {0, 0, 0, 0}, {0, 0, 10, 10}, {0, 0, 10, 10}},
    };
    for (const Case& k : cases) {
        RECT out;
        EXPECT_EQ(IntersectRect(&out, &k.a, &k.b), k.inter_ok);
        EXPECT_EQ(out, k.inter);
        // An empty operand is ignored, so in the last case the union is a alone.
        EXPECT_TRUE(UnionRect(&out, &k.a, &k.b));
        EXPECT_EQ(out, k.uni);
        // SubtractRect cuts only where the rest is still one rectangle. In the third case b covers
        // the full height from x = 5, leaving (0,0)-(5,10); in the first it takes only a corner,
        // so a comes back whole.
        EXPECT_TRUE(SubtractRect(&out, &k.a, &k.b));
        EXPECT_EQ(out, k.sub);
    }
    RECT out;
    // Nothing is left of a rectangle taken from itself, and the return value reports the emptiness
    // of the result.
    EXPECT_FALSE(SubtractRect(&out, &a, &a));
    EXPECT_TRUE(IsRectEmpty(&out));
    const RECT none{0, 0, 0, 0};
    EXPECT_FALSE(UnionRect(&out, &none, &none));
    EXPECT_FALSE(IntersectRect(nullptr, &a, &a));
    EXPECT_TRUE(EqualRect(&a, &a));
    EXPECT_FALSE(EqualRect(&a, nullptr));
    EXPECT_TRUE(CopyRect(&out, &a));
    EXPECT_EQ(out, a);
    EXPECT_TRUE(SetRectEmpty(&out));
    EXPECT_EQ(out, none);
}

} // namespace
