// Painting: update regions, clipping of children and siblings, the
// composed screen with the topmost band, and reading it back.
#include "harness.h"

#include <gtest/gtest.h>

using namespace dw::test;

namespace {

// A window that fills its client area with one colour when it paints.
std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)> solid(COLORREF color, int* paints = nullptr) {
    // Both the colour and the counter's address are copied into the procedure, so a counter that
    // is passed in must live as long as the window can paint.
    return [color, paints](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        // Claims the background is erased without drawing, so the colour on screen can only come
        // from the WM_PAINT branch.
        if (m == WM_ERASEBKGND)
            return 1;
        if (m != WM_PAINT)
            return DefWindowProcA(h, m, wp, lp);
        PAINTSTRUCT ps;
        // BeginPaint validates the update region, without which WM_PAINT would keep coming. It
        // also clips the DC to that region, so filling the whole client area changes only what
        // needed painting.
        HDC dc = BeginPaint(h, &ps);
        RECT r;
        GetClientRect(h, &r);
        HBRUSH b = CreateSolidBrush(color);
        FillRect(dc, &r, b);
        DeleteObject(b);
        EndPaint(h, &ps);
        // Counted after EndPaint, so the number is that of completed paints.
        if (paints)
            ++*paints;
        return 0;
    };
}

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);

} // namespace

TEST(Painting, ChildrenAreClippedToTheParentAndSiblingsDoNotOverlap) {
    Harness h;
    HWND top = create_test_window("top", WS_POPUP | WS_VISIBLE, {100, 100, 200, 200}, nullptr,
                                  solid(kRed));
    // "over" is created first, so it is above "under" in z-order.
    HWND over =
        create_test_window("over", WS_CHILD | WS_VISIBLE, {10, 10, 40, 40}, top, solid(kGreen));
    // Shares the square from 30 to 39 with "over" and runs to x = 150 in a parent only 100 wide,
    // so one window tests both overlap and clipping.
    HWND under =
        create_test_window("under", WS_CHILD | WS_VISIBLE, {30, 30, 150, 60}, top, solid(kBlue));
    ASSERT_TRUE(over && under);
    h.pump();
    // A popup without border or caption has its client origin at its corner, so adding 100 turns
    // client coordinates into screen ones.
    EXPECT_EQ(h.screen_pixel(100 + 5, 100 + 5), kRed);
    EXPECT_EQ(h.screen_pixel(100 + 35, 100 + 35), kGreen); // where both overlap
    EXPECT_EQ(h.screen_pixel(100 + 45, 100 + 35), kBlue);
    EXPECT_EQ(h.screen_pixel(100 + 99, 100 + 35), kBlue);  // last column of the parent
    EXPECT_NE(h.screen_pixel(100 + 100, 100 + 35), kBlue); // the child is clipped there
    // Repainting the lower sibling keeps the upper one intact.
    RedrawWindow(under, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_EQ(h.screen_pixel(100 + 35, 100 + 35), kGreen);
}

TEST(Painting, UpdateNowPaintsBeforeReturningAndValidates) {
    Harness h;
    int paints = 0;
    HWND top = create_test_window("top", WS_POPUP | WS_VISIBLE, {0, 0, 50, 50}, nullptr,
                                  solid(kRed, &paints));
    h.pump();
    EXPECT_EQ(paints, 1);
    // Invalidating only marks the area; the count stays at 1 until messages are pumped or an
    // update is forced.
    InvalidateRect(top, nullptr, TRUE);
    EXPECT_EQ(paints, 1);
    // RDW_UPDATENOW delivers WM_PAINT before the call returns. The area still pending from
    // InvalidateRect joins this one, so the count rises by one and not two.
    RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_EQ(paints, 2);
    h.pump(); // nothing left to paint
    EXPECT_EQ(paints, 2);
    RECT r;
    // Returns FALSE because the update region is empty, which confirms that the forced paint
    // validated the window.
    EXPECT_FALSE(GetUpdateRect(top, &r, FALSE));
}

TEST(Painting, ParentInvalidationRepaintsItsChildrenAfterIt) {
    Harness h;
    std::vector<std::string> order;
    auto tracking = [&](const char* who, COLORREF c) {
        auto paint = solid(c);
        // Wraps the solid procedure, noting the name before painting. The copy of paint keeps it
        // alive after tracking returns, while order is shared by both windows.
        return [&order, who, paint](HWND hw, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            if (m == WM_PAINT)
                order.push_back(who);
            return paint(hw, m, wp, lp);
        };
    };
    HWND top = create_test_window("top", WS_POPUP | WS_VISIBLE, {0, 0, 100, 100}, nullptr,
                                  tracking("parent", kRed));
    create_test_window("child", WS_CHILD | WS_VISIBLE, {10, 10, 30, 30}, top,
                       tracking("child", kGreen));
    h.pump();
    order.clear();
    // Only the parent is named, but the child lies inside the invalid area and must repaint as
    // well. It has to come second, or the parent's fill could cover it.
    InvalidateRect(top, nullptr, TRUE);
    h.pump();
    EXPECT_EQ(order, (std::vector<std::string>{"parent", "child"}));
    EXPECT_EQ(h.screen_pixel(15, 15), kGreen);
}

TEST(Screen, TopmostWindowsStayAboveAndHiddenOnesDisappear) {
    Harness h;
    // Gives the desktop a known colour, so a place where no window shows can be recognised later.
    h.display().fill_desktop({0, 0, 1920, 1080}, 0x336699);
    HWND low =
        create_test_window("low", WS_POPUP | WS_VISIBLE, {0, 0, 100, 100}, nullptr, solid(kRed));
    HWND high = create_test_window("high", WS_POPUP | WS_VISIBLE, {50, 50, 150, 150}, nullptr,
                                   solid(kBlue), WS_EX_TOPMOST);
    h.pump();
    // The point (75, 75) lies in both windows, which share the area from 50 to 99, so its colour
    // tells which one is above.
    EXPECT_EQ(h.screen_pixel(75, 75), kBlue);
    SetWindowPos(low, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    h.pump();
    EXPECT_EQ(h.screen_pixel(75, 75), kBlue); // raising a normal window leaves the topmost above
    // Leaving the topmost band still puts "high" at the head of the normal windows, so "low" has
    // to be raised once more before it shows.
    SetWindowPos(high, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(low, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    h.pump();
    EXPECT_EQ(h.screen_pixel(75, 75), kRed);
    ShowWindow(low, SW_MINIMIZE);
    h.pump();
    EXPECT_TRUE(IsIconic(low));
    EXPECT_EQ(h.screen_pixel(10, 10), RGB(0x33, 0x66, 0x99)); // the desktop shows through
    ShowWindow(low, SW_RESTORE);
    h.pump();
    EXPECT_FALSE(IsIconic(low));
    EXPECT_EQ(h.screen_pixel(10, 10), kRed);
}

TEST(Screen, ScreenDcReadsWhatTheScreenShows) {
    Harness h;
    // This pixel lies left of the window, which starts at x = 600, so the screen DC has to combine
    // desktop and window content.
    h.display().set_desktop_pixel({500, 400}, 0x123456);
    HWND w = create_test_window("w", WS_POPUP | WS_VISIBLE, {600, 400, 700, 500}, nullptr,
                                solid(kGreen));
    h.pump();
    // A null window asks for a DC of the whole screen, so the coordinates below are screen
    // coordinates. It must be released with the same null window.
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetPixel(screen, 500, 400), RGB(0x12, 0x34, 0x56)); // the desktop holds 0x00RRGGBB
    EXPECT_EQ(GetPixel(screen, 650, 450), kGreen);
    ReleaseDC(nullptr, screen);
    DestroyWindow(w);
}

TEST(Geometry, FrameLiesInsideTheWindowRectangle) {
    Harness h;
    HWND w = create_test_window("w", WS_POPUP | WS_CAPTION | WS_SYSMENU, {100, 50, 400, 300},
                                nullptr, {}, WS_EX_DLGMODALFRAME);
    RECT wr = h.window_rect(w), cr = h.client_rect_on_screen(w);
    EXPECT_EQ(wr.left, 100);
    EXPECT_EQ(wr.top, 50);
    // The frame is taken out of the requested rectangle: the window's edges stay at 100 and 50 and
    // the client area shrinks. The caption adds to the top only.
    EXPECT_EQ(cr.left - wr.left, GetSystemMetrics(SM_CXDLGFRAME));
    EXPECT_EQ(cr.top - wr.top, GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYCAPTION));
    EXPECT_EQ(wr.right - cr.right, GetSystemMetrics(SM_CXDLGFRAME));
    // Goes the opposite way, growing the client size by the frame. It must return to the size
    // asked for at creation: 400 - 100 = 300 wide and 300 - 50 = 250 high.
    RECT adjusted = {0, 0, cr.right - cr.left, cr.bottom - cr.top};
    AdjustWindowRectEx(&adjusted, WS_POPUP | WS_CAPTION, FALSE, WS_EX_DLGMODALFRAME);
    EXPECT_EQ(adjusted.right - adjusted.left, 300);
    EXPECT_EQ(adjusted.bottom - adjusted.top, 250);
    POINT p{0, 0};
    ClientToScreen(w, &p);
    EXPECT_EQ(p.x, cr.left);
    // Converting the client origin to the screen and back must give (0, 0) again.
    POINT q = p;
    ScreenToClient(w, &q);
    EXPECT_EQ(q.x, 0);
    EXPECT_EQ(q.y, 0);
}

TEST(Geometry, WorkAreaAndMetricsComeFromTheDisplay) {
    Harness h(1024, 768);
    h.display().set_work_area({0, 30, 1024, 768});
    // The rectangle starts zeroed, so a top of 30 can only have come from the call.
    RECT r{};
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0));
    EXPECT_EQ(r.top, 30);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
}
