// Window DCs over the window system: what is drawn reaches the screen once
// the DC is released, clipped to the window.
#include "canvas.h"

#include "display/headless.h"

namespace {

// Erase and paint messages are answered without drawing, so the pixels checked below come from the
// test's own DC. The BeginPaint and EndPaint pair is still needed: it validates the window, which
// would otherwise keep asking for WM_PAINT.
LRESULT CALLBACK plain_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_ERASEBKGND || msg == WM_PAINT) {
        if (msg == WM_PAINT) {
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
        }
        return 1;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

TEST(WindowDc, DrawingReachesTheScreenClippedToTheClientArea) {
    auto owned = std::make_unique<dw::display::HeadlessDisplay>(200, 150);
    owned->fill_desktop({0, 0, 200, 150}, 0x00FF00);
    dw::display::set_current(std::move(owned));

    WNDCLASSA wc{};
    wc.lpfnWndProc = plain_proc;
    wc.lpszClassName = "GdiWindowDcTest";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND hwnd = CreateWindowExA(0, "GdiWindowDcTest", "", WS_POPUP | WS_VISIBLE, 20, 30, 50, 40,
                                nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    UpdateWindow(hwnd);

    // Counted before GetDC, so that the same number after ReleaseDC shows the DC left no object
    // behind.
    const size_t live = dw::gdi::live_object_count();
    HDC dc = GetDC(hwnd);
    ASSERT_NE(dc, nullptr);
    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{0, 0, 50, 40}));
    // Larger than the window on all four sides, so that only clipping can keep the fill inside it.
    RECT huge{-100, -100, 1000, 1000};
    FillRect(dc, &huge, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetPixelV(dc, 3, 4, kRed);
    EXPECT_EQ(GetPixel(dc, 3, 4), kRed);
    EXPECT_FALSE(DeleteDC(dc)) << "window DCs go back with ReleaseDC";
    EXPECT_EQ(ReleaseDC(hwnd, dc), 1);
    EXPECT_EQ(ReleaseDC(hwnd, dc), 0);
    EXPECT_EQ(dw::gdi::live_object_count(), live);

    HDC screen = GetDC(nullptr);
    // Client (3, 4) in a window placed at (20, 30) is screen (23, 34). The 50 by 40 window covers
    // x 20 to 69 and y 30 to 69, so (70, 69) and (19, 30) lie just outside.
    EXPECT_EQ(GetPixel(screen, 23, 34), kRed);
    EXPECT_EQ(GetPixel(screen, 20, 30), kBlack);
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

} // namespace
