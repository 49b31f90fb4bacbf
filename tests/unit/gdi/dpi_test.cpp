// The program's DPI: the metrics derived from it by the two rules (sizes
// by MulDiv, lines in whole strokes), and the classic edges and focus
// rectangles, which at twice the DPI are their 96-DPI pictures with every
// pixel doubled.
#include "canvas.h"

#include "display/headless.h"

#include <memory>

namespace {

// The display of the program at a DPI, for the length of a test.
class AtDpi {
  public:
    explicit AtDpi(int dpi) {
        dw::display::set_current(std::make_unique<dw::display::HeadlessDisplay>(1920, 1080, dpi));
    }
    ~AtDpi() { dw::display::set_current(std::make_unique<dw::display::HeadlessDisplay>()); }
};

TEST(Dpi, MetricsScaleAsSizesOrAsStrokes) {
    struct Metric {
        int index;
        int at96, at120, at144, at192;
    } const metrics[] = {
        // Sizes: MulDiv(px, dpi, 96), halves away from zero.
        {SM_CYCAPTION, 19, 24, 29, 38},
        {SM_CXSIZE, 18, 23, 27, 36},
        {SM_CXSMICON, 16, 20, 24, 32},
        {SM_CXICON, 32, 40, 48, 64},
        {SM_CXMENUCHECK, 13, 16, 20, 26},
        {SM_CXVSCROLL, 16, 20, 24, 32},
        {SM_CYMENU, 19, 24, 29, 38},
        {SM_CXDRAG, 4, 5, 6, 8},
        // A window's frame is a raised edge in strokes and a band of face,
        // a size.
        {SM_CXDLGFRAME, 3, 4, 5, 6},
        {SM_CXFRAME, 4, 5, 6, 8},
        // Strokes: the whole factor, halves down, so that 120 and 144 DPI
        // keep 1-pixel lines.
        {SM_CXBORDER, 1, 1, 1, 2},
        {SM_CXEDGE, 2, 2, 2, 4},
    };
    for (int dpi : {96, 120, 144, 192}) {
        AtDpi at(dpi);
        HDC screen = GetDC(nullptr);
        EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), dpi);
        ReleaseDC(nullptr, screen);
        for (const Metric& m : metrics) {
            const int want = dpi == 96    ? m.at96
                             : dpi == 120 ? m.at120
                             : dpi == 144 ? m.at144
                                          : m.at192;
            EXPECT_EQ(GetSystemMetrics(m.index), want) << "metric " << m.index << " at " << dpi;
        }
        // The screen and the work area are the device's pixels at any DPI.
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
    }
}

// Draws at 96 DPI into w x h and at 192 into 2w x 2h, and says where the
// second is not the first with every pixel doubled.
template <class Draw> std::string doubled_mismatch(int w, int h, Draw draw) {
    std::vector<COLORREF> small;
    {
        AtDpi at(96);
        Canvas c(w, h, kRed);
        draw(c.dc(), RECT{0, 0, w, h});
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                small.push_back(c.at(x, y));
    }
    AtDpi at(192);
    Canvas c(2 * w, 2 * h, kRed);
    draw(c.dc(), RECT{0, 0, 2 * w, 2 * h});
    for (int y = 0; y < 2 * h; ++y)
        for (int x = 0; x < 2 * w; ++x)
            if (c.at(x, y) != small[static_cast<size_t>(y / 2 * w + x / 2)])
                return "first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return "";
}

TEST(Dpi, EdgesAtTwiceTheDpiAreTheClassicEdgesDoubled) {
    const struct {
        UINT edge, flags;
    } edges[] = {
        {EDGE_RAISED, BF_RECT},
        {EDGE_SUNKEN, BF_RECT | BF_MIDDLE},
        {EDGE_RAISED, BF_RECT | BF_SOFT | BF_MIDDLE},
        {EDGE_ETCHED, BF_RECT},
        {EDGE_BUMP, BF_TOP | BF_LEFT},
        {EDGE_SUNKEN, BF_BOTTOM | BF_RIGHT | BF_FLAT},
        {BDR_SUNKENOUTER, BF_RECT | BF_MONO},
    };
    for (const auto& e : edges) {
        EXPECT_EQ(doubled_mismatch(9, 7,
                                   [&](HDC dc, RECT r) {
                                       RECT inner = r;
                                       DrawEdge(dc, &inner, e.edge, e.flags | BF_ADJUST);
                                       // What BF_ADJUST leaves is doubled too.
                                       FillRect(dc, &inner, GetSysColorBrush(COLOR_HIGHLIGHT));
                                   }),
                  "")
            << "edge " << e.edge << " flags " << e.flags;
    }
}

TEST(Dpi, FocusRectanglesAtTwiceTheDpiAreDottedInDoubledDots) {
    for (SIZE size : {SIZE{10, 8}, SIZE{9, 5}, SIZE{1, 6}}) {
        EXPECT_EQ(doubled_mismatch(size.cx, size.cy,
                                   [](HDC dc, RECT r) {
                                       FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
                                       DrawFocusRect(dc, &r);
                                   }),
                  "")
            << size.cx << " x " << size.cy;
    }
    // Drawn twice, it is gone again.
    AtDpi at(192);
    Canvas c(20, 16, kWhite);
    RECT r{1, 1, 19, 15};
    DrawFocusRect(c.dc(), &r);
    EXPECT_NE(c.count(kWhite), 20 * 16);
    DrawFocusRect(c.dc(), &r);
    EXPECT_EQ(c.count(kWhite), 20 * 16);
}

} // namespace
