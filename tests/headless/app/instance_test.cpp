// The single-instance handshake against the real main window: a second
// start's InitInstance asks every top-level window with the instance query,
// takes the first one answering with the query's own number, brings it back
// and ends.
#include "main_window.h"

#include "app/instance.h"
#include "win32/internal/testing.h"

TEST_F(MainWindow, ASecondStartRestoresTheRunningMainWindowAndEnds) {
    // The number both sides use is the one the name gives any process.
    const UINT query = ::RegisterWindowMessageA(kInstanceName);
    EXPECT_GE(query, 0xC000u);
    EXPECT_EQ(WM_INSTANCE_QUERY(), query);
    EXPECT_EQ(static_cast<UINT>(::SendMessageA(wnd(), query, 0, 0)), query);

    // Windows of other programs, above the main window in the enumeration
    // order, answer the query with something else and are passed over.
    for (LRESULT answer : {LRESULT{0}, static_cast<LRESULT>(query) + 1})
        dw::test::create_test_window("Other", WS_POPUP | WS_VISIBLE, {0, 0, 50, 50}, nullptr,
                                     [=](HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
                                         return msg == query ? answer
                                                             : ::DefWindowProcA(hwnd, msg, wp, lp);
                                     });
    ::ShowWindow(wnd(), SW_MINIMIZE);
    h.pump();
    ASSERT_TRUE(::IsIconic(wnd()));

    // This process holds the instance's mutex, as the running copy does.
    HANDLE running = ::CreateMutexA(nullptr, FALSE, kInstanceName);
    ASSERT_NE(running, nullptr);
    EXPECT_FALSE(theApp.InitInstance());
    h.pump();
    EXPECT_FALSE(::IsIconic(wnd()));
    EXPECT_EQ(::GetActiveWindow(), wnd());
    EXPECT_EQ(theApp.m_pMainWnd, dlg.get()) << "a second start makes no main window of its own";
    ::CloseHandle(running);
}

// A second start's SetForegroundWindow reaches the window while it is still
// minimised, when it cannot take the focus; a manager that restores a window
// it is asked to activate reports the restore after the focus, and the
// second start, finding it no longer iconic, calls no ShowWindow. The
// keyboard must still reach the window: Escape ends it.
TEST_F(MainWindow, AWindowActivatedWhileMinimisedTakesTheFocusWhenTheDesktopRestoresIt) {
    ::ShowWindow(wnd(), SW_MINIMIZE);
    h.pump();
    ASSERT_TRUE(::IsIconic(wnd()));
    ::SetForegroundWindow(wnd());
    h.display().desktop_restore(dw::user::surface_of(wnd()));
    h.pump();
    ASSERT_FALSE(::IsIconic(wnd()));
    EXPECT_TRUE(::IsChild(wnd(), ::GetFocus()));
    h.key(VK_ESCAPE, 0x1B);
    EXPECT_FALSE(::IsWindowVisible(wnd()));
}
