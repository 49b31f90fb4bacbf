// DrawEdge's classic colours and DrawFocusRect's dotted XOR frame.
#include "canvas.h"

namespace {

// Letters for the 3-D colours: Highlight, Light, Face, Shadow, Dark shadow.
const std::map<COLORREF, char> kShades{{RGB(255, 255, 255), 'H'}, {RGB(223, 223, 223), 'L'},
                                       {RGB(192, 192, 192), 'F'}, {RGB(128, 128, 128), 'S'},
                                       {RGB(0, 0, 0), 'D'},       {RGB(255, 0, 0), 'r'}};

// Returns the edge as text, one letter per pixel and a newline after each row. The canvas is one
// pixel larger than the rectangle on every side, so the outermost ring of r shows that nothing was
// painted outside it. With the default 6 x 5 and both borders drawn on all sides, 6 - 4 = 2 by 5 -
// 4 = 1 pixels stay inside, enough to tell an untouched middle (r) from a filled one (F).
std::string edge(UINT type, UINT flags, int w = 6, int h = 5) {
    Canvas c(w + 2, h + 2, kRed);
    RECT r{1, 1, 1 + w, 1 + h};
    DrawEdge(c.dc(), &r, type, flags);
    return c.picture(0, 0, w + 2, h + 2, kShades);
}

// The expected pictures fix the corners as well as the shades: at the top right and bottom left,
// where two sides meet, the bottom and right shade wins, in the outer border and again in the
// inner one.
TEST(DrawEdge, RaisedAndSunkenUseTheClassicShades) {
    EXPECT_EQ(edge(EDGE_RAISED, BF_RECT), "rrrrrrrr\n"
                                          "rLLLLLDr\n"
                                          "rLHHHSDr\n"
                                          "rLHrrSDr\n"
                                          "rLSSSSDr\n"
                                          "rDDDDDDr\n"
                                          "rrrrrrrr\n");
    // Sunken without BF_SOFT: shadow outside dark shadow at the top left, highlight outside light
    // at the bottom right.
    EXPECT_EQ(edge(EDGE_SUNKEN, BF_RECT), "rrrrrrrr\n"
                                          "rSSSSSHr\n"
                                          "rSDDDLHr\n"
                                          "rSDrrLHr\n"
                                          "rSLLLLHr\n"
                                          "rHHHHHHr\n"
                                          "rrrrrrrr\n");
    // Soft edges (push buttons) swap the top-left shades, and BF_MIDDLE fills.
    EXPECT_EQ(edge(EDGE_RAISED, BF_RECT | BF_SOFT | BF_MIDDLE), "rrrrrrrr\n"
                                                                "rHHHHHDr\n"
                                                                "rHLLLSDr\n"
                                                                "rHLFFSDr\n"
                                                                "rHSSSSDr\n"
                                                                "rDDDDDDr\n"
                                                                "rrrrrrrr\n");
    // BF_SOFT again trades only the two top-left shades, here S and D; the bottom and right sides
    // are those of the plain sunken edge. Without BF_MIDDLE the middle stays red.
    EXPECT_EQ(edge(EDGE_SUNKEN, BF_RECT | BF_SOFT), "rrrrrrrr\n"
                                                    "rDDDDDHr\n"
                                                    "rDSSSLHr\n"
                                                    "rDSrrLHr\n"
                                                    "rDLLLLHr\n"
                                                    "rHHHHHHr\n"
                                                    "rrrrrrrr\n");
}

TEST(DrawEdge, SidesSingleBordersFlatAndAdjust) {
    // Only the left and bottom sides: the inner border runs to the open ends.
    EXPECT_EQ(edge(EDGE_SUNKEN, BF_LEFT | BF_BOTTOM), "rrrrrrrr\n"
                                                      "rSDrrrrr\n"
                                                      "rSDrrrrr\n"
                                                      "rSDrrrrr\n"
                                                      "rSLLLLLr\n"
                                                      "rHHHHHHr\n"
                                                      "rrrrrrrr\n");
    // A lone inner border takes the outer position.
    EXPECT_EQ(edge(BDR_RAISEDINNER, BF_RECT, 4, 4), "rrrrrr\n"
                                                    "rHHHSr\n"
                                                    "rHrrSr\n"
                                                    "rHrrSr\n"
                                                    "rSSSSr\n"
                                                    "rrrrrr\n");
    // Two borders use up all of a 4 x 4 rectangle (4 - 2 * 2 = 0), so the F pixels are the flat
    // inner border and not a filled middle. Flat borders have the same shade on all four sides.
    EXPECT_EQ(edge(EDGE_ETCHED, BF_RECT | BF_FLAT, 4, 4), "rrrrrr\n"
                                                          "rSSSSr\n"
                                                          "rSFFSr\n"
                                                          "rSFFSr\n"
                                                          "rSSSSr\n"
                                                          "rrrrrr\n");
    // BF_ADJUST moves each drawn side inwards by the borders drawn there: two for EDGE_SUNKEN, so
    // 0..10 becomes 2..8 both ways.
    Canvas c(10, 10);
    RECT r{0, 0, 10, 10};
    EXPECT_TRUE(DrawEdge(c.dc(), &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST));
    EXPECT_EQ(r, (RECT{2, 2, 8, 8}));
    // One border on the top side alone moves only the top, from 0 to 1.
    RECT s{0, 0, 10, 10};
    DrawEdge(c.dc(), &s, BDR_SUNKENOUTER, BF_TOP | BF_ADJUST);
    EXPECT_EQ(s, (RECT{0, 1, 10, 10}));
    // Raised and sunken in one position is no edge.
    RECT t{0, 0, 10, 10};
    EXPECT_FALSE(DrawEdge(c.dc(), &t, BDR_RAISEDOUTER | BDR_SUNKENOUTER, BF_RECT));
    // A null rectangle gives FALSE, too.
    EXPECT_FALSE(DrawEdge(c.dc(), nullptr, EDGE_RAISED, BF_RECT));
}

TEST(DrawEdge, FollowsTheCurrentSystemColours) {
    // The colour table outlives the test, so the old shadow is kept and put back at the end; the
    // tests that expect the classic 128 grey depend on that.
    const COLORREF old = GetSysColor(COLOR_BTNSHADOW);
    ASSERT_TRUE(dw::gdi::set_sys_color(COLOR_BTNSHADOW, RGB(1, 2, 3)));
    Canvas c(6, 6);
    RECT r{0, 0, 6, 6};
    DrawEdge(c.dc(), &r, EDGE_SUNKEN, BF_RECT);
    // The top-left pixel of a sunken edge belongs to its outer border, which is drawn in the
    // shadow colour.
    EXPECT_EQ(c.at(0, 0), RGB(1, 2, 3));
    dw::gdi::set_sys_color(COLOR_BTNSHADOW, old);
}

TEST(DrawFocusRect, DottedXorFrameThatASecondCallRemoves) {
    Canvas c(9, 7, RGB(192, 192, 192));
    RECT r{1, 1, 8, 6};
    ASSERT_TRUE(DrawFocusRect(c.dc(), &r));
    // XOR with white turns 192 into 255 - 192 = 63 in each channel.
    const COLORREF inv = RGB(63, 63, 63);
    // The dots fall where x + y is even, on all four sides alike, so the corners join up: (1, 1),
    // (7, 1), (1, 5) and (7, 5) are all set, and the columns have a dot only in rows 1, 3 and 5.
    EXPECT_EQ(c.picture(0, 0, 9, 7, {{RGB(192, 192, 192), '.'}, {inv, '#'}}), ".........\n"
                                                                              ".#.#.#.#.\n"
                                                                              ".........\n"
                                                                              ".#.....#.\n"
                                                                              ".........\n"
                                                                              ".#.#.#.#.\n"
                                                                              ".........\n");
    DrawFocusRect(c.dc(), &r);
    // 63 is the whole canvas, 9 x 7 pixels.
    EXPECT_EQ(c.count(RGB(192, 192, 192)), 63);
    // Degenerate frames (one row, one column) also toggle each pixel once.
    for (RECT thin : {RECT{0, 3, 9, 4}, RECT{4, 0, 5, 7}, RECT{2, 2, 2, 5}}) {
        // The last rectangle has no width at all (left and right are both 2). The canvas is shared
        // by the three rounds, so each pair of calls has to leave it plain grey for the next.
        DrawFocusRect(c.dc(), &thin);
        DrawFocusRect(c.dc(), &thin);
        EXPECT_EQ(c.count(RGB(192, 192, 192)), 63);
    }
}

// Checks each colour by two routes, the value itself and the system brush made from it. It reads
// the live table, so it holds only while tests that change a colour restore it.
TEST(SysColors, ClassicTable) {
    struct Case {
        int index;
        COLORREF color;
    } cases[] = {
        {COLOR_BTNFACE, RGB(192, 192, 192)},
        {COLOR_BTNSHADOW, RGB(128, 128, 128)},
        {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},
        {COLOR_3DDKSHADOW, RGB(0, 0, 0)},
        {COLOR_3DLIGHT, RGB(223, 223, 223)},
        {COLOR_WINDOW, RGB(255, 255, 255)},
        {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
        {COLOR_HIGHLIGHT, RGB(0, 0, 128)},
        {COLOR_ACTIVECAPTION, RGB(0, 0, 128)},
        {COLOR_GRADIENTACTIVECAPTION, RGB(16, 132, 208)},
        {COLOR_INACTIVECAPTION, RGB(128, 128, 128)},
        {COLOR_INFOBK, RGB(255, 255, 225)},
        {COLOR_GRAYTEXT, RGB(128, 128, 128)},
        {COLOR_HOTLIGHT, RGB(0, 0, 255)},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(GetSysColor(k.index), k.color) << k.index;
        LOGBRUSH lb;
        // GetObjectA returns the number of bytes it wrote; the full size shows that the handle is
        // a brush and that lb is filled before its colour is read.
        ASSERT_EQ(GetObjectA(GetSysColorBrush(k.index), sizeof lb, &lb), int(sizeof lb));
        EXPECT_EQ(lb.lbColor, k.color);
    }
    // Indexes below and above the table give 0, which is also the value of black, so a caller
    // can't tell a bad index from a black entry such as COLOR_WINDOWTEXT.
    EXPECT_EQ(GetSysColor(-1), 0u);
    EXPECT_EQ(GetSysColor(200), 0u);
}

} // namespace
