// Window creation and destruction, nested sends, the queue's order.
#include "harness.h"
#include "msg_sequence.h"

#include <gtest/gtest.h>

using namespace dw::test;

namespace {

// Every procedure made by proc() appends to the one log, so the order of messages between
// different windows is kept as well as the order within each. The procedures hold a pointer to the
// recorder and must not run once it is gone.
struct Recorder {
    std::vector<std::pair<std::string, UINT>> log;
    std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>
    proc(const std::string& name,
         std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)> extra = {}) {
        // The name and the extra handler are copied into the procedure, so temporaries may be
        // passed for both; only the recorder itself is held by pointer.
        return [this, name, extra](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            // Hit testing, cursor, icon, painting and title queries stay out of the log, so a test
            // can compare a whole sequence without depending on them. They are still handled below
            // like the rest.
            if (m != WM_NCHITTEST && m != WM_SETCURSOR && m != WM_GETICON && m != WM_NCPAINT &&
                m != WM_ERASEBKGND && m != WM_PAINT && m != WM_GETTEXT)
                log.emplace_back(name, m);
            LRESULT r = 0;
            // Logging comes first, so a message that extra answers is still recorded. Returning
            // true makes r the result; returning false leaves the message to DefWindowProcA and
            // ignores r.
            if (extra && extra(h, m, wp, lp, r))
                return r;
            return DefWindowProcA(h, m, wp, lp);
        };
    }
    // Picks out one window's messages in the order they came. How they interleave with other
    // windows is lost, so a test of order across windows has to read log itself.
    std::vector<UINT> of(const std::string& name) const {
        std::vector<UINT> out;
        for (auto& [n, m] : log)
            if (n == name)
                out.push_back(m);
        return out;
    }
};

} // namespace

TEST(WindowLifecycle, CreationAndDestructionFollowWin32Order) {
    Harness h;
    Recorder rec;
    HWND top =
        create_test_window("top", WS_OVERLAPPED, {10, 10, 210, 160}, nullptr, rec.proc("top"));
    ASSERT_TRUE(top);
    // CreateWindowExA on a hidden window: no activation, no showing.
    const std::vector<UINT> created = {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE};
    // The whole list is compared, so an additional logged message, such as one for activation or
    // showing, fails the test just as a missing one does.
    EXPECT_EQ(rec.of("top"), created);

    HWND child =
        create_test_window("child", WS_CHILD | WS_VISIBLE, {5, 5, 50, 50}, top, rec.proc("child"));
    HWND grandchild =
        create_test_window("gc", WS_CHILD | WS_VISIBLE, {1, 1, 10, 10}, child, rec.proc("gc"));
    ASSERT_TRUE(child && grandchild);
    // Drops what creation and child notifications logged, leaving only the teardown to be
    // examined.
    rec.log.clear();

    ASSERT_TRUE(DestroyWindow(top));
    // WM_DESTROY goes parent first, WM_NCDESTROY children first.
    std::vector<std::pair<std::string, UINT>> destroys;
    // Reads the shared log and not of(), since the order between the three windows is the point.
    // Other messages sent during destruction are skipped.
    for (auto& e : rec.log)
        if (e.second == WM_DESTROY || e.second == WM_NCDESTROY)
            destroys.push_back(e);
    const std::vector<std::pair<std::string, UINT>> expected = {
        {"top", WM_DESTROY},  {"child", WM_DESTROY},   {"gc", WM_DESTROY},
        {"gc", WM_NCDESTROY}, {"child", WM_NCDESTROY}, {"top", WM_NCDESTROY}};
    EXPECT_EQ(destroys, expected);
    // Destroying the top window ends the handles of its whole subtree, not just its own.
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(IsWindow(grandchild));
}

TEST(WindowLifecycle, CreateFailsWhenWmCreateSaysSo) {
    Harness h;
    Recorder rec;
    HWND w = create_test_window("x", WS_OVERLAPPED, {0, 0, 100, 100}, nullptr,
                                rec.proc("x", [](HWND, UINT m, WPARAM, LPARAM, LRESULT& r) {
                                    if (m != WM_CREATE)
                                        return false;
                                    // A result of -1 from WM_CREATE makes window creation destroy
                                    // the half-made window and return null.
                                    r = -1;
                                    return true;
                                }));
    EXPECT_EQ(w, nullptr);
    // WM_NCDESTROY still arrives last, so a procedure that frees its state there does so for a
    // failed creation too.
    EXPECT_EQ(rec.of("x").back(), static_cast<UINT>(WM_NCDESTROY));
}

TEST(WindowLifecycle, ChildrenKeepCreationOrderAsZOrder) {
    Harness h;
    HWND top = create_test_window("top", WS_OVERLAPPED, {0, 0, 100, 100});
    HWND a = create_test_window("a", WS_CHILD, {0, 0, 10, 10}, top);
    // A new child goes below its existing siblings, so a, created first, is on top: GW_CHILD finds
    // a, the next window is b, and the walk ends there with null.
    HWND b = create_test_window("b", WS_CHILD, {0, 0, 10, 10}, top);
    // The id is set after creation, so the lookups below must read the current value and not one
    // fixed when the window was made.
    SetWindowLongA(a, GWL_ID, 7);
    EXPECT_EQ(GetWindow(top, GW_CHILD), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(GetDlgItem(top, 7), a);
    EXPECT_EQ(GetDlgCtrlID(a), 7);
    EXPECT_EQ(GetParent(a), top);
    EXPECT_TRUE(IsChild(top, b));
}

TEST(WindowLifecycle, NestedSendCompletesInnerCallFirst) {
    Harness h;
    std::vector<std::string> trace;
    HWND w = create_test_window("w", WS_OVERLAPPED, {0, 0, 100, 100}, nullptr,
                                [&](HWND hwnd, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                                    if (m == WM_USER) {
                                        trace.push_back("enter " + std::to_string(wp));
                                        // Sending to a window of the same thread calls its
                                        // procedure directly, so this recurses until wp is 3 and
                                        // "leave" is recorded only after the inner call has
                                        // returned.
                                        LRESULT inner =
                                            wp < 3 ? SendMessageA(hwnd, WM_USER, wp + 1, 0) : 100;
                                        trace.push_back("leave " + std::to_string(wp));
                                        return inner + 1;
                                    }
                                    return DefWindowProcA(hwnd, m, wp, lp);
                                });
    // Each level adds one to the inner result: wp 3 turns 100 into 101, wp 2 makes it 102 and wp 1
    // makes it 103.
    EXPECT_EQ(SendMessageA(w, WM_USER, 1, 0), 103);
    const std::vector<std::string> expected = {"enter 1", "enter 2", "enter 3",
                                               "leave 3", "leave 2", "leave 1"};
    EXPECT_EQ(trace, expected);
}

TEST(WindowLifecycle, WindowMayDestroyItselfInsideItsOwnHandler) {
    Harness h;
    bool after = false;
    HWND w = create_test_window("w", WS_OVERLAPPED, {0, 0, 100, 100}, nullptr,
                                [&](HWND hwnd, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                                    if (m == WM_USER) {
                                        DestroyWindow(hwnd);
                                        // The handle must already be invalid here, while the
                                        // window's own procedure is still on the stack.
                                        after = !IsWindow(hwnd);
                                        return 5;
                                    }
                                    return DefWindowProcA(hwnd, m, wp, lp);
                                });
    // The handler's result still reaches the sender although the window died before it returned.
    EXPECT_EQ(SendMessageA(w, WM_USER, 0, 0), 5);
    EXPECT_TRUE(after);
    EXPECT_EQ(SendMessageA(w, WM_USER, 0, 0), 0); // a stale handle reaches nobody
}

TEST(MessageQueue, PostedMessagesComeBeforePaintAndTimers) {
    Harness h;
    std::vector<UINT> order;
    HWND w = create_test_window("w", WS_OVERLAPPED | WS_VISIBLE, {0, 0, 100, 100}, nullptr,
                                [&](HWND hwnd, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                                    if (m == WM_USER || m == WM_PAINT || m == WM_TIMER)
                                        order.push_back(m);
                                    // The default handling of WM_PAINT validates the window.
                                    // Without it the update region would remain and WM_PAINT would
                                    // keep coming.
                                    return DefWindowProcA(hwnd, m, wp, lp);
                                });
    // Handles the first paint of the visible window, so the order recorded below starts from a
    // quiet state.
    h.pump();
    order.clear();
    // The work is set up in the reverse of the expected order: the timer falls due first, then the
    // window is invalidated, then the messages are posted. The result therefore shows the queue's
    // priorities and not the order of arrival.
    SetTimer(w, 1, 10, nullptr);
    h.display().advance(10);
    InvalidateRect(w, nullptr, TRUE);
    PostMessageA(w, WM_USER, 0, 0);
    PostMessageA(w, WM_USER, 1, 0);
    h.pump();
    const std::vector<UINT> expected = {WM_USER, WM_USER, WM_PAINT, WM_TIMER};
    EXPECT_EQ(order, expected);
}

TEST(MessageQueue, TimersFireInOrderOnTheVirtualClock) {
    Harness h;
    std::vector<std::pair<UINT_PTR, uint64_t>> fired;
    HWND w = create_test_window("w", WS_OVERLAPPED, {0, 0, 100, 100}, nullptr,
                                [&](HWND hwnd, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                                    if (m == WM_TIMER)
                                        fired.emplace_back(wp, h.display().now_ms());
                                    return DefWindowProcA(hwnd, m, wp, lp);
                                });
    const uint64_t t0 = h.display().now_ms();
    SetTimer(w, 1, 80, nullptr);
    SetTimer(w, 2, 100, nullptr);
    h.advance(250);
    // Times are relative to t0, as the clock need not start at zero. Within 250 ms the 80 ms timer
    // fires at 80, 160 and 240 and the 100 ms timer at 100 and 200; their next turns, 320 and 300,
    // lie beyond.
    const std::vector<std::pair<UINT_PTR, uint64_t>> expected = {
        {1, t0 + 80}, {2, t0 + 100}, {1, t0 + 160}, {2, t0 + 200}, {1, t0 + 240}};
    EXPECT_EQ(fired, expected);
    // A late program gets one WM_TIMER per timer, not one per missed period.
    fired.clear();
    // The clock jumps from t0 + 250 to t0 + 1250 before anything is pumped. The first timer has
    // been due twelve times and the second ten, yet each delivers one message.
    h.display().advance(1000);
    h.pump();
    EXPECT_EQ(fired.size(), 2u);
    EXPECT_TRUE(KillTimer(w, 1));
    // The first call removed the timer, so there is nothing left to kill and the second reports
    // failure.
    EXPECT_FALSE(KillTimer(w, 1));
    fired.clear();
    // One period of the remaining timer is enough to show that it survived and that the killed
    // one, with its shorter period, stays silent.
    h.advance(100);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].first, 2u);
}

TEST(MessageQueue, TimerAndPaintMessagesCarryThePointerPositionOfTheirRetrieval) {
    Harness h;
    std::vector<std::pair<UINT, POINT>> seen;
    HWND w = create_test_window("w", WS_OVERLAPPED | WS_VISIBLE, {0, 0, 100, 100}, nullptr,
                                [&](HWND hwnd, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                                    if (m == WM_PAINT || m == WM_TIMER) {
                                        // GetMessagePos gives the pointer position that belongs to
                                        // the last message retrieved, packed as two signed 16-bit
                                        // coordinates.
                                        const DWORD pos = GetMessagePos();
                                        seen.push_back({m, {GET_X_LPARAM(pos), GET_Y_LPARAM(pos)}});
                                    }
                                    return DefWindowProcA(hwnd, m, wp, lp);
                                });
    h.pump();
    SetTimer(w, 1, 100, nullptr);
    h.move_to(640, 480);
    // The pointer moves on after the timer was set and before it fires.
    h.display().inject_pointer_move({700, 20});
    InvalidateRect(w, nullptr, TRUE);
    // Anything painted or fired while the pointer was being moved is discarded, so the two entries
    // expected below are the pending paint and the timer.
    seen.clear();
    h.advance(100);
    ASSERT_EQ(seen.size(), 2u);
    for (const auto& [message, at] : seen) {
        EXPECT_EQ(at.x, 700) << message;
        EXPECT_EQ(at.y, 20) << message;
    }
}

TEST(MessageQueue, QuitEndsGetMessage) {
    Harness h;
    PostQuitMessage(3);
    MSG msg;
    // GetMessageA returns zero for WM_QUIT, which is what ends a message loop; the exit code given
    // to PostQuitMessage arrives in wParam. No window is needed, as the quit belongs to the
    // thread.
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST(BadInput, InvalidHandlesFailWithoutCrashing) {
    Harness h;
    HWND bogus = reinterpret_cast<HWND>(0x12345678);
    RECT r;
    POINT p{};
    char buf[8];
    EXPECT_EQ(SendMessageA(bogus, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessageA(bogus, WM_USER, 0, 0));
    EXPECT_FALSE(DestroyWindow(bogus));
    EXPECT_FALSE(GetWindowRect(bogus, &r));
    EXPECT_FALSE(GetClientRect(nullptr, &r));
    EXPECT_FALSE(ClientToScreen(bogus, &p));
    EXPECT_FALSE(SetWindowPos(bogus, nullptr, 0, 0, 1, 1, 0));
    EXPECT_FALSE(ShowWindow(bogus, SW_SHOW));
    EXPECT_EQ(GetWindowTextA(bogus, buf, sizeof buf), 0);
    EXPECT_EQ(GetWindowLongA(bogus, GWL_STYLE), 0);
    // Zero is also a legitimate window long, so only the last error tells failure apart. This
    // check must directly follow the GetWindowLongA call, before another call can change the
    // error.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_EQ(SetTimer(bogus, 1, 10, nullptr), 0u);
    EXPECT_EQ(SetFocus(bogus), nullptr);
    EXPECT_EQ(SetCapture(bogus), nullptr);
    EXPECT_EQ(GetDlgItem(bogus, 1), nullptr);
    EXPECT_EQ(
        CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
        nullptr);
    // WS_CHILD with no parent is refused.
    EXPECT_EQ(CreateWindowExA(0, "DwTestWindow", "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr,
                              nullptr, nullptr),
              nullptr);
    HWND w = create_test_window("w", WS_OVERLAPPED, {0, 0, 10, 10});
    // The handle is valid here and only the index is out of range, so the error must differ from
    // the one for a bad handle.
    EXPECT_EQ(GetWindowLongA(w, 1000), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
}

TEST(WindowText, TruncatesToTheBufferAndReportsLength) {
    Harness h;
    HWND w = create_test_window("Dyewell", WS_OVERLAPPED, {0, 0, 10, 10});
    char buf[5];
    // Five bytes hold four characters and the terminator. The returned count leaves the terminator
    // out.
    EXPECT_EQ(GetWindowTextA(w, buf, sizeof buf), 4);
    EXPECT_STREQ(buf, "Dyew");
    // The length is that of the full text, unaffected by the truncated copy above.
    EXPECT_EQ(GetWindowTextLengthA(w), 7);
    EXPECT_TRUE(SetWindowTextA(w, "abc"));
    EXPECT_EQ(GetWindowTextA(w, buf, sizeof buf), 3);
    EXPECT_STREQ(buf, "abc");
}

TEST(WindowText, ReachesTheDisplayAsUtf8) {
    Harness h;
    HWND w = create_test_window("Caf\xe9", WS_OVERLAPPED, {0, 0, 10, 10});
    // With a single surface on the display, the front of the stacking order must be this window's.
    ASSERT_EQ(h.display().surface_count(), 1u);
    const dw::display::SurfaceId surface = h.display().stacking_order().front();
    EXPECT_EQ(h.display().surface_title(surface), "Caf\u00e9");
    // In Windows-1252 the byte 0x80 is the euro sign, while 0x81 has no character assigned and
    // passes through as the control code U+0081.
    SetWindowTextA(w, "\x80 \x81");
    EXPECT_EQ(h.display().surface_title(surface), "\u20ac \u0081");
}

TEST(WindowLongs, SubclassingChainsThroughCallWindowProc) {
    Harness h;
    HWND w = create_test_window("w", WS_OVERLAPPED, {0, 0, 10, 10}, nullptr,
                                [](HWND hwnd, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                                    return m == WM_USER ? 10 : DefWindowProcA(hwnd, m, wp, lp);
                                });
    // A WNDPROC is a plain function pointer, so the lambda below may not capture anything. A
    // static can be used in it without a capture.
    static WNDPROC s_old;
    s_old = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(w, GWLP_WNDPROC));
    WNDPROC sub = [](HWND hwnd, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        return CallWindowProcA(s_old, hwnd, m, wp, lp) + (m == WM_USER ? 1 : 0);
    };
    EXPECT_EQ(SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(sub)),
              reinterpret_cast<LONG_PTR>(s_old));
    // The subclass passes the message to the old procedure, which answers 10, and adds 1 for
    // WM_USER.
    EXPECT_EQ(SendMessageA(w, WM_USER, 0, 0), 11);
    SetWindowLongPtrA(w, GWLP_USERDATA, 42);
    EXPECT_EQ(GetWindowLongPtrA(w, GWLP_USERDATA), 42);
    EXPECT_EQ(GetWindowLongA(w, GWL_WNDPROC), 0); // a pointer does not fit a LONG
}
