// Mouse, keyboard, focus, activation, capture and hotkeys.
#include "harness.h"

#include <functional>
#include <gtest/gtest.h>

using namespace dw::test;

namespace {

using Log = std::vector<std::string>;

// Drives simulated mouse, wheel and key input through the harness and checks which window gets
// which message, and in what order. Most tests give their windows a logger() procedure, which uses
// the names from here to write entries such as "a:KEYDOWN" into a shared Log. They clear the log
// just before the action under test, so that creation and activation messages do not count, and
// then compare it whole or count entries. Tests that need a message's parameters or the key state
// collect them in a lambda as the message arrives.
std::string name(UINT m) {
    switch (m) {
    case WM_SETFOCUS:
        return "SETFOCUS";
    case WM_KILLFOCUS:
        return "KILLFOCUS";
    case WM_ACTIVATE:
        return "ACTIVATE";
    case WM_NCACTIVATE:
        return "NCACTIVATE";
    case WM_CAPTURECHANGED:
        return "CAPTURECHANGED";
    case WM_LBUTTONDOWN:
        return "LBUTTONDOWN";
    case WM_LBUTTONUP:
        return "LBUTTONUP";
    case WM_LBUTTONDBLCLK:
        return "LBUTTONDBLCLK";
    case WM_KEYDOWN:
        return "KEYDOWN";
    case WM_KEYUP:
        return "KEYUP";
    case WM_CHAR:
        return "CHAR";
    case WM_SYSKEYDOWN:
        return "SYSKEYDOWN";
    case WM_SYSKEYUP:
        return "SYSKEYUP";
    case WM_SYSCHAR:
        return "SYSCHAR";
    case WM_HOTKEY:
        return "HOTKEY";
    case WM_CONTEXTMENU:
        return "CONTEXTMENU";
    case WM_MOUSEACTIVATE:
        return "MOUSEACTIVATE";
    case WM_MOUSEWHEEL:
        return "MOUSEWHEEL";
    // An empty name keeps a message out of the log. Adding a case above makes that message appear
    // in every logging test, so the tests that compare the whole log may need new entries.
    default:
        return "";
    }
}

// A window procedure that logs the interesting messages as "who:MESSAGE".
std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>
logger(Log& log, const std::string& who, std::function<void(UINT, WPARAM, LPARAM)> also = {}) {
    // The log is held by reference and must outlive the windows, while who and also are copied
    // into the procedure.
    return [&log, who, also](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        std::string n = name(m);
        // Logged before DefWindowProc runs, so messages it sends in turn come after the one that
        // caused them: "a:ACTIVATE" stands before the "a:SETFOCUS" that it leads to.
        if (!n.empty())
            log.push_back(who + ":" + n);
        if (also)
            also(m, wp, lp);
        return DefWindowProcA(h, m, wp, lp);
    };
}

constexpr DWORD kTop = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;

} // namespace

TEST(Focus, ActivationAndFocusFollowWin32Order) {
    Log log; // outlives the harness, whose teardown still logs
    Harness h;
    HWND a = create_test_window("a", kTop, {0, 0, 200, 200}, nullptr, logger(log, "a"));
    HWND a1 =
        create_test_window("a1", WS_CHILD | WS_VISIBLE, {10, 10, 50, 50}, a, logger(log, "a1"));
    HWND b = create_test_window("b", kTop, {300, 0, 500, 200}, nullptr, logger(log, "b"));
    h.pump();
    // The window created last is the active one, so the SetFocus below has to cross from b to a.
    EXPECT_EQ(GetActiveWindow(), b);
    log.clear();

    SetFocus(a1);
    // SetFocus into an inactive window activates it first.
    const Log expected = {"b:NCACTIVATE", "b:ACTIVATE", "a:NCACTIVATE", "a:ACTIVATE",
                          "b:KILLFOCUS",  "a:SETFOCUS", "a:KILLFOCUS",  "a1:SETFOCUS"};
    // The focus passes through a on its way: DefWindowProc answers a's WM_ACTIVATE by focusing a
    // itself, and only then does SetFocus move on to a1. That is why a gains and loses the focus
    // within one call.
    EXPECT_EQ(log, expected);
    EXPECT_EQ(GetFocus(), a1);
    EXPECT_EQ(GetActiveWindow(), a);
    log.clear();

    DestroyWindow(a1);
    EXPECT_EQ(GetFocus(), a); // the focus goes to the parent of a destroyed child
}

TEST(Mouse, ClickActivatesAndArrivesInClientCoordinates) {
    Log log; // outlives the harness, whose teardown still logs
    Harness h;
    POINT down{};
    HWND a = create_test_window("a", kTop, {100, 100, 300, 300}, nullptr,
                                logger(log, "a", [&](UINT m, WPARAM, LPARAM lp) {
                                    // Keeps the position from the message itself, to be compared
                                    // with the offset of 15, 25 from the client area's corner.
                                    // Screen or window coordinates would differ by the window's
                                    // place or by its caption and border.
                                    if (m == WM_LBUTTONDOWN)
                                        down = {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
                                }));
    HWND b = create_test_window("b", kTop, {400, 100, 600, 300}, nullptr);
    h.pump();
    ASSERT_EQ(GetActiveWindow(), b);
    RECT client = h.client_rect_on_screen(a);
    log.clear();
    h.click(client.left + 15, client.top + 25);
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(down.x, 15);
    EXPECT_EQ(down.y, 25);
    // Guards the look at the last two entries. Activation puts its own messages ahead of the
    // click, and their number does not matter here.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.end()[-2], "a:LBUTTONDOWN");
    EXPECT_EQ(log.back(), "a:LBUTTONUP");
}

TEST(Mouse, DisabledChildLetsClicksThroughToItsParent) {
    Log log; // outlives the harness, whose teardown still logs
    Harness h;
    HWND a = create_test_window("a", kTop, {100, 100, 300, 300}, nullptr, logger(log, "a"));
    HWND c = create_test_window("c", WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, a, logger(log, "c"));
    h.pump();
    RECT r = h.window_rect(c);
    log.clear();
    h.click(r.left + 5, r.top + 5);
    // Shows that the point does hit c while it is enabled; without this the zero count below would
    // prove little.
    EXPECT_EQ(std::count(log.begin(), log.end(), "c:LBUTTONDOWN"), 1);
    EnableWindow(c, FALSE);
    log.clear();
    h.click(r.left + 5, r.top + 5);
    EXPECT_EQ(std::count(log.begin(), log.end(), "c:LBUTTONDOWN"), 0);
    // The second click falls on the same point as the first, but still counts as a plain button
    // press because the test class takes no double clicks.
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:LBUTTONDOWN"), 1);
}

// The wheel turns the window under the pointer, whether or not it has the
// focus; a window that leaves it to DefWindowProc hands it to its parent,
// and so on up. Over nothing of ours, or over a disabled window, it goes to
// the focus; the capture takes it while it is held.
TEST(Mouse, TheWheelGoesToTheWindowUnderThePointerThenUpItsParents) {
    Log log; // outlives the harness, whose teardown still logs
    Harness h;
    HWND a = create_test_window("a", kTop, {100, 100, 300, 300}, nullptr, logger(log, "a"));
    HWND b = create_test_window("b", WS_CHILD | WS_VISIBLE, {0, 0, 100, 100}, a, logger(log, "b"));
    HWND c = create_test_window("c", WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, b, logger(log, "c"));
    HWND other =
        create_test_window("other", kTop, {400, 100, 600, 300}, nullptr, logger(log, "other"));
    h.pump();
    // The focus sits in the innermost window, so wheel input that falls back to the focus shows up
    // as the full chain c, b, a.
    SetFocus(c);
    // Both children start at the same corner, b 100 pixels wide and c 50. An offset of 5 therefore
    // lands on c, which covers b there, and an offset of 70 lands on b alone.
    const RECT in_b = h.window_rect(b);
    struct Case {
        const char* what;
        POINT at;
        // Either may be left empty and is then skipped. The after step undoes the before step, so
        // that each case starts with other enabled and no capture held.
        std::function<void()> before, after;
        Log want;
    } const cases[] = {
        {"over the focus",
         {in_b.left + 5, in_b.top + 5},
         {},
         {},
         {"c:MOUSEWHEEL", "b:MOUSEWHEEL", "a:MOUSEWHEEL"}},
        {"over its parent, not the focus",
         {in_b.left + 70, in_b.top + 70},
         {},
         {},
         {"b:MOUSEWHEEL", "a:MOUSEWHEEL"}},
        {"over another window of ours", {500, 200}, {}, {}, {"other:MOUSEWHEEL"}},
        {"over nothing of ours",
         {900, 900},
         {},
         {},
         {"c:MOUSEWHEEL", "b:MOUSEWHEEL", "a:MOUSEWHEEL"}},
        {"over a disabled window",
         {500, 200},
         [&] { EnableWindow(other, FALSE); },
         [&] { EnableWindow(other, TRUE); },
         {"c:MOUSEWHEEL", "b:MOUSEWHEEL", "a:MOUSEWHEEL"}},
        {"while another holds the capture",
         {in_b.left + 5, in_b.top + 5},
         [&] { SetCapture(other); },
         [&] { ReleaseCapture(); },
         {"other:MOUSEWHEEL"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        h.move_to(k.at.x, k.at.y);
        if (k.before)
            k.before();
        // Cleared after the move and the before step, so what they cause is not taken for a result
        // of the wheel.
        log.clear();
        // One notch of the wheel is 120, and the negative sign turns it toward the user.
        h.display().inject_wheel(-120);
        h.pump();
        // Only wheel entries are compared, in their order, so other logged messages cannot upset a
        // case.
        Log wheel;
        for (const std::string& m : log)
            if (m.find("MOUSEWHEEL") != std::string::npos)
                wheel.push_back(m);
        EXPECT_EQ(wheel, k.want);
        if (k.after)
            k.after();
    }
    DestroyWindow(other);
}

TEST(Mouse, CaptureGetsEverythingAndReportsItsChanges) {
    Log log; // outlives the harness, whose teardown still logs
    Harness h;
    HWND a = create_test_window("a", kTop, {100, 100, 300, 300}, nullptr, logger(log, "a"));
    HWND b = create_test_window("b", WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, a, logger(log, "b"));
    h.pump();
    log.clear();
    SetCapture(a);
    // SetCapture returns the previous holder. The log then shows that only the window losing the
    // capture is told; b, which gains it, gets no message.
    EXPECT_EQ(SetCapture(b), a);
    EXPECT_EQ(log, (Log{"a:CAPTURECHANGED"}));
    log.clear();
    h.click(1000, 900); // far outside both windows
    // The whole log is compared, so this also shows that a click under capture brings no
    // WM_MOUSEACTIVATE and no change of activation.
    EXPECT_EQ(log, (Log{"b:LBUTTONDOWN", "b:LBUTTONUP"}));
    log.clear();
    ReleaseCapture();
    // With no new holder, the window that lets go is still told of the change.
    EXPECT_EQ(log, (Log{"b:CAPTURECHANGED"}));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST(Mouse, DoubleClickNeedsTheClassStyle) {
    Log log; // outlives the harness, whose teardown still logs
    Harness h;
    HWND a = create_test_window("a", kTop, {100, 100, 300, 300}, nullptr, logger(log, "a"));
    h.pump();
    RECT c = h.client_rect_on_screen(a);
    log.clear();
    h.click(c.left + 5, c.top + 5);
    // Same point and no advance of the clock in between, so time and distance would both allow a
    // double click, and the class style alone decides.
    h.click(c.left + 5, c.top + 5);
    // The test class has no CS_DBLCLKS: two plain clicks.
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:LBUTTONDOWN"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:LBUTTONDBLCLK"), 0);
}

TEST(Keyboard, KeysGoToTheFocusAndTranslateIntoCharacters) {
    Log log; // outlives the harness, whose teardown still logs
    Harness h;
    std::vector<WPARAM> chars;
    HWND a = create_test_window("a", kTop, {0, 0, 200, 200}, nullptr,
                                logger(log, "a", [&](UINT m, WPARAM wp, LPARAM) {
                                    // Both character messages go into one list, so that the 'x'
                                    // typed plainly and the 'r' typed with Alt can be checked
                                    // together.
                                    if (m == WM_CHAR || m == WM_SYSCHAR)
                                        chars.push_back(wp);
                                }));
    h.pump();
    SetFocus(a);
    log.clear();
    h.key('X', 'x');
    // WM_CHAR comes between the two key messages because it is made from the key-down when that is
    // translated.
    EXPECT_EQ(log, (Log{"a:KEYDOWN", "a:CHAR", "a:KEYUP"}));
    log.clear();
    h.alt('r');
    // Alt down, R down (with its character), R up, Alt up: all system keys.
    EXPECT_EQ(log, (Log{"a:SYSKEYDOWN", "a:SYSKEYDOWN", "a:SYSCHAR", "a:SYSKEYUP", "a:SYSKEYUP"}));
    EXPECT_EQ(chars, (std::vector<WPARAM>{'x', 'r'}));

    // The display's characters are Unicode and WM_CHAR carries the ANSI
    // byte; a character that the code page lacks types nothing.
    chars.clear();
    log.clear();
    // Both keys use the same virtual key, so only the character differs. The euro sign is byte
    // 0x80 in the Windows-1252 code page; the Chinese character has no byte there, so its key goes
    // down and up with no WM_CHAR between.
    h.key(0xBA, U'€');
    h.key(0xBA, U'中');
    EXPECT_EQ(chars, (std::vector<WPARAM>{0x80}));
    EXPECT_EQ(log, (Log{"a:KEYDOWN", "a:CHAR", "a:KEYUP", "a:KEYDOWN", "a:KEYUP"}));
}

TEST(Keyboard, KeyStateFollowsTheMessages) {
    Harness h;
    bool shift_down_seen = false;
    HWND a = create_test_window("a", kTop, {0, 0, 200, 200}, nullptr,
                                [&](HWND hwnd, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                                    // GetKeyState is negative while a key is down. It has to be
                                    // read here, during the Tab message, because Shift is up again
                                    // by the time h.key() returns.
                                    if (m == WM_KEYDOWN && wp == VK_TAB)
                                        shift_down_seen = GetKeyState(VK_SHIFT) < 0;
                                    return DefWindowProcA(hwnd, m, wp, lp);
                                });
    h.pump();
    SetFocus(a);
    h.key(VK_TAB, '\t', dw::display::kModShift);
    EXPECT_TRUE(shift_down_seen);
    // Not compared with 0, since the low bit holds the toggle state and may be set while the key
    // is up.
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

TEST(Keyboard, ContextMenuKeysSendMinusOne) {
    Harness h;
    std::vector<LPARAM> points;
    HWND a = create_test_window("a", kTop, {0, 0, 200, 200}, nullptr,
                                [&](HWND hwnd, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                                    if (m == WM_CONTEXTMENU)
                                        points.push_back(lp);
                                    return DefWindowProcA(hwnd, m, wp, lp);
                                });
    // The child has the focus but only the parent records: DefWindowProc hands a WM_CONTEXTMENU
    // that c does not handle up to a.
    HWND c = create_test_window("c", WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, a);
    h.pump();
    SetFocus(c);
    h.key(VK_F10, 0, dw::display::kModShift);
    h.key(VK_APPS);
    RECT r = h.client_rect_on_screen(a);
    // The offset of 100 lies outside the 50-pixel child, so this click reaches a directly. Unlike
    // the two keys, it carries the pointer's place, in screen coordinates.
    h.click(r.left + 100, r.top + 100, 3);
    ASSERT_EQ(points.size(), 3u);
    // The signed macros are needed here; LOWORD would give 65535 for the same bits.
    EXPECT_EQ(GET_X_LPARAM(points[0]), -1);
    EXPECT_EQ(GET_Y_LPARAM(points[0]), -1);
    EXPECT_EQ(GET_X_LPARAM(points[1]), -1);
    EXPECT_EQ(GET_X_LPARAM(points[2]), r.left + 100);
    EXPECT_EQ(GET_Y_LPARAM(points[2]), r.top + 100);
}

TEST(Hotkeys, DeliveredWhileAnotherApplicationHasTheFocus) {
    Log log; // outlives the harness, whose teardown still logs
    Harness h;
    std::vector<std::pair<WPARAM, LPARAM>> got;
    HWND a = create_test_window("a", kTop, {0, 0, 200, 200}, nullptr,
                                logger(log, "a", [&](UINT m, WPARAM wp, LPARAM lp) {
                                    if (m == WM_HOTKEY)
                                        got.emplace_back(wp, lp);
                                }));
    h.pump();
    ASSERT_TRUE(RegisterHotKey(a, 8171, MOD_CONTROL | MOD_ALT, 'P'));
    EXPECT_FALSE(RegisterHotKey(a, 8171, MOD_CONTROL | MOD_ALT, 'Q')); // the id is taken
    // From here on, ordinary keys go to the other application, and a registered hotkey is the one
    // way a key still reaches a.
    h.display().set_foreign_focus(true);
    log.clear();
    h.key('P', 'p', dw::display::kModControl | dw::display::kModAlt);
    h.key('X', 'x'); // reaches nobody of ours
    // The hotkey swallows its key, so P leaves neither a key-down nor a character behind, and X
    // leaves nothing.
    EXPECT_EQ(log, (Log{"a:HOTKEY"}));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].first, 8171u);
    // The low word holds the modifiers and the high word the virtual key, while the id comes in
    // wParam.
    EXPECT_EQ(got[0].second, MAKELPARAM(MOD_CONTROL | MOD_ALT, 'P'));
    EXPECT_TRUE(UnregisterHotKey(a, 8171));
    h.key('P', 'p', dw::display::kModControl | dw::display::kModAlt);
    // The same keys pressed again add nothing to the one entry from before, so the combination is
    // really given up.
    EXPECT_EQ(got.size(), 1u);
}
