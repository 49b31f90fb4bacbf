// Moving a window by its caption: handed to the desktop when it takes such
// moves, else by the window system's own move loop, which follows the
// pointer from the press.
#include "harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace dw::test;

namespace {

constexpr DWORD kTop = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
constexpr RECT kPlace{100, 100, 400, 300};
const POINT kCaption{250, 110};

// The window's rectangle as text, for readable failures.
std::string text(const RECT& r) {
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) +
           " " + std::to_string(r.bottom);
}

std::string moved(RECT r, int dx, int dy) {
    OffsetRect(&r, dx, dy);
    return text(r);
}

} // namespace

// A flick whose motion and release are all queued before the press is
// handled still moves the window the whole way.
TEST(Move, TheWindowFollowsThePointerFromThePress) {
    struct Case {
        const char* what;
        bool quick;
    } cases[] = {{"a flick", true}, {"a drag", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        HWND w = create_test_window("w", kTop, kPlace);
        h.pump();
        auto& d = h.display();
        h.move_to(kCaption.x, kCaption.y);
        std::vector<std::function<void()>> steps;
        for (int step = 1; step <= 4; ++step)
            steps.push_back([&d, step] {
                d.inject_pointer_move({kCaption.x + 20 * step, kCaption.y + 10 * step});
            });
        steps.push_back([&d] { d.inject_button(1, false); });
        if (c.quick) {
            // Everything arrives before the press is handled.
            d.inject_button(1, true);
            for (auto& s : steps)
                s();
            h.pump();
        } else {
            // One event each time the move loop waits.
            h.script(steps);
            h.press();
            EXPECT_TRUE(h.script_done());
        }
        EXPECT_EQ(text(h.window_rect(w)), moved(kPlace, 80, 40));
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_GE(GetKeyState(VK_LBUTTON), 0);
        DestroyWindow(w);
    }
}

// A desktop that moves windows takes the move over once the pointer has
// moved past the drag distance, from where it is then; the window has
// followed it so far. A click on the caption moves nothing and hands
// nothing over, and the system menu's Move, by the keyboard, stays the
// window system's.
TEST(Move, TheDesktopTakesTheMoveOverOnceThePointerMoves) {
    Harness h;
    std::vector<UINT> seen;
    HWND w =
        create_test_window("w", kTop, kPlace, nullptr, [&](HWND hw, UINT m, WPARAM wp, LPARAM lp) {
            if (m == WM_ENTERSIZEMOVE || m == WM_EXITSIZEMOVE)
                seen.push_back(m);
            return DefWindowProcA(hw, m, wp, lp);
        });
    h.pump();
    auto& d = h.display();
    d.set_desktop_moves(true);
    h.move_to(kCaption.x, kCaption.y);
    d.inject_button(1, true);
    d.inject_button(1, false);
    h.pump();
    EXPECT_TRUE(d.move_requests().empty()) << "a click";
    EXPECT_EQ(text(h.window_rect(w)), moved(kPlace, 0, 0));
    seen.clear();

    d.inject_button(1, true);
    d.inject_pointer_move({kCaption.x + 2, kCaption.y}); // within the drag distance
    d.inject_pointer_move({kCaption.x + 30, kCaption.y});
    h.pump();
    ASSERT_EQ(d.move_requests().size(), 1u);
    EXPECT_EQ(d.move_requests()[0].from, (dw::display::Point{kCaption.x + 30, kCaption.y}));
    EXPECT_EQ(d.move_requests()[0].button, 1);
    EXPECT_EQ(text(h.window_rect(w)), moved(kPlace, 30, 0));
    EXPECT_GE(GetKeyState(VK_LBUTTON), 0) << "the release is the desktop's now";
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(seen, (std::vector<UINT>{WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}));

    seen.clear();
    h.script({[&] { h.key(VK_RIGHT); }, [&] { h.key(VK_RETURN, '\r'); }});
    SendMessageA(w, WM_SYSCOMMAND, SC_MOVE, 0);
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(text(h.window_rect(w)), moved(kPlace, 38, 0));
    EXPECT_EQ(seen, (std::vector<UINT>{WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}));
    EXPECT_EQ(d.move_requests().size(), 1u);
    DestroyWindow(w);
}
