// Window DCs over the window system: what is drawn reaches the screen once
// the DC is released, clipped to the window.
#include "canvas.h"

#include "display/headless.h"

#include <functional>

namespace {

// Creates windows on a headless display, draws or probes through DCs from GetDC, and checks what
// reaches the screen or counts as visible. This procedure answers erase and paint messages without
// drawing, so that pixels come from the tests alone. Both tests install their display before
// creating windows, and finish by unregistering their class and installing a fresh display.
LRESULT CALLBACK plain_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_ERASEBKGND || msg == WM_PAINT) {
        if (msg == WM_PAINT) {
            PAINTSTRUCT ps;
            // BeginPaint validates the update region; without it WM_PAINT would keep coming back.
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
        }
        return 1;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

TEST(WindowDc, DrawingReachesTheScreenClippedToTheClientArea) {
    auto owned = std::make_unique<dw::display::HeadlessDisplay>(200, 150);
    // The desktop is filled before set_current takes ownership of the display. Green then marks
    // whatever the window has not covered.
    owned->fill_desktop({0, 0, 200, 150}, 0x00FF00);
    dw::display::set_current(std::move(owned));

    WNDCLASSA wc{};
    wc.lpfnWndProc = plain_proc;
    wc.lpszClassName = "GdiWindowDcTest";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND hwnd = CreateWindowExA(0, "GdiWindowDcTest", "", WS_POPUP | WS_VISIBLE, 20, 30, 50, 40,
                                nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    // Delivers the pending paint now, so that none is left to arrive between the drawing and the
    // checks.
    UpdateWindow(hwnd);

    // Counted before GetDC, so a DC that outlived its release would show up below.
    const size_t live = dw::gdi::live_object_count();
    HDC dc = GetDC(hwnd);
    ASSERT_NE(dc, nullptr);
    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    // A popup without a border is all client area, so the clip box is the full 50 x 40.
    EXPECT_EQ(box, (RECT{0, 0, 50, 40}));
    RECT huge{-100, -100, 1000, 1000};
    FillRect(dc, &huge, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetPixelV(dc, 3, 4, kRed);
    EXPECT_EQ(GetPixel(dc, 3, 4), kRed);
    EXPECT_FALSE(DeleteDC(dc)) << "window DCs go back with ReleaseDC";
    EXPECT_EQ(ReleaseDC(hwnd, dc), 1);
    // A DC can be given back once; a second release reports 0.
    EXPECT_EQ(ReleaseDC(hwnd, dc), 0);
    EXPECT_EQ(dw::gdi::live_object_count(), live);

    HDC screen = GetDC(nullptr);
    // The window stands at (20, 30), so client pixel (3, 4) is screen pixel (23, 34).
    EXPECT_EQ(GetPixel(screen, 23, 34), kRed);
    EXPECT_EQ(GetPixel(screen, 20, 30), kBlack);
    // The window covers x 20 to 69 and y 30 to 69: this is its last pixel, and the next one to the
    // right is desktop.
    EXPECT_EQ(GetPixel(screen, 69, 69), kBlack);
    EXPECT_EQ(GetPixel(screen, 70, 69), kGreen) << "nothing outside the window";
    EXPECT_EQ(GetPixel(screen, 19, 30), kGreen);
    ReleaseDC(nullptr, screen);

    DestroyWindow(hwnd);
    HDC gone = GetDC(hwnd);
    EXPECT_EQ(gone, nullptr);
    UnregisterClassA("GdiWindowDcTest", nullptr);
    dw::display::set_current(std::make_unique<dw::display::HeadlessDisplay>());
}

// A DC kept across changes to the windows: its clip follows every change
// of what of its window shows.
TEST(WindowDc, AKeptDcFollowsTheWindowsAroundIt) {
    dw::display::set_current(std::make_unique<dw::display::HeadlessDisplay>(200, 150));
    WNDCLASSA wc{};
    wc.lpfnWndProc = plain_proc;
    wc.lpszClassName = "GdiWindowDcKept";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND parent = CreateWindowExA(0, "GdiWindowDcKept", "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                  0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    HWND child = CreateWindowExA(0, "GdiWindowDcKept", "", WS_CHILD | WS_VISIBLE, 10, 10, 20, 20,
                                 parent, nullptr, nullptr, nullptr);
    HWND under = CreateWindowExA(0, "GdiWindowDcKept", "", WS_CHILD | WS_VISIBLE, 60, 60, 30, 30,
                                 parent, nullptr, nullptr, nullptr);
    ASSERT_TRUE(parent && child && under);
    // Both DCs are taken once and held through all the changes below; fetching them anew would not
    // test that their clip follows.
    HDC dc = GetDC(parent);
    HDC under_dc = GetDC(under);
    ASSERT_TRUE(dc && under_dc);
    // The child covers 10 to 29 both ways, and the parent clips its children, so this point is not
    // the parent's to draw on.
    EXPECT_FALSE(PtVisible(dc, 15, 15));
    EXPECT_TRUE(PtVisible(dc, 50, 50));
    EXPECT_TRUE(PtVisible(under_dc, 5, 5));

    struct Step {
        const char* what;
        std::function<void()> change;
        POINT probe; // parent client coordinates
        bool visible;
    };
    // The steps build on one another and must run in this order. After the first one the child
    // covers x 50 to 69 and y 10 to 29, which is why (55, 15) is probed from then on.
    const Step steps[] = {
        {"the child moves away", [&] { MoveWindow(child, 50, 10, 20, 20, FALSE); }, {15, 15}, true},
        {"onto where it went", [] {}, {55, 15}, false},
        {"the child hides", [&] { ShowWindow(child, SW_HIDE); }, {55, 15}, true},
        {"and shows again", [&] { ShowWindow(child, SW_SHOW); }, {55, 15}, false},
        {"the parent stops clipping its children",
         [&] { SetWindowLongA(parent, GWL_STYLE, WS_POPUP | WS_VISIBLE); },
         {55, 15},
         true},
        {"and clips them again",
         [&] { SetWindowLongA(parent, GWL_STYLE, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN); },
         {55, 15},
         false},
        {"the child is destroyed", [&] { DestroyWindow(child); }, {55, 15}, true},
        {"the parent shrinks", [&] { MoveWindow(parent, 0, 0, 40, 40, FALSE); }, {50, 50}, false},
    };
    for (const Step& s : steps) {
        s.change();
        EXPECT_EQ(PtVisible(dc, s.probe.x, s.probe.y) != 0, s.visible) << s.what;
    }

    // A sibling raised above a child hides the part of it that it covers.
    MoveWindow(parent, 0, 0, 100, 100, FALSE);
    // Covers 50 to 69 both ways, while the other child starts at 60. They share the first ten
    // pixels of that child: its point (5, 5) lies under the overlap and (15, 15) does not.
    HWND above = CreateWindowExA(0, "GdiWindowDcKept", "", WS_CHILD | WS_VISIBLE, 50, 50, 20, 20,
                                 parent, nullptr, nullptr, nullptr);
    EXPECT_TRUE(PtVisible(under_dc, 5, 5)) << "new children go to the bottom";
    // SWP_NOMOVE and SWP_NOSIZE make the four zeros ignored, so only the stacking order changes.
    SetWindowPos(above, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_FALSE(PtVisible(under_dc, 5, 5)) << "raised";
    EXPECT_TRUE(PtVisible(under_dc, 15, 15));

    ReleaseDC(under, under_dc);
    ReleaseDC(parent, dc);
    // Destroying the parent takes its remaining children with it, so their DCs are released first.
    DestroyWindow(parent);
    UnregisterClassA("GdiWindowDcKept", nullptr);
    dw::display::set_current(std::make_unique<dw::display::HeadlessDisplay>());
}

} // namespace
