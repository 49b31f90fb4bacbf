// The window menu: its items and states from the window's styles, items an
// application appends, and the chosen command arriving as WM_SYSCOMMAND.
#include "harness.h"
#include "msg_sequence.h"

#include "win32/menus.h"

#include <gtest/gtest.h>

using namespace dw::test;

namespace {

constexpr UINT kAbout = 0x0010;
// The main window's styles: caption, window menu, minimise box, no maximise box.
constexpr DWORD kMainStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;

struct Fixture {
    Harness h;
    int closes = 0;
    HWND wnd = create_test_window("main", kMainStyle, {100, 100, 400, 300}, nullptr,
                                  [this](HWND hw, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                                      if (m == WM_CLOSE) {
                                          ++closes; // kept open, to look at it afterwards
                                          return 0;
                                      }
                                      return DefWindowProcA(hw, m, wp, lp);
                                  });
    Fixture() { h.pump(); }
    void append_about() {
        HMENU sys = GetSystemMenu(wnd, FALSE);
        ASSERT_NE(sys, nullptr);
        ASSERT_TRUE(AppendMenuA(sys, MF_SEPARATOR, 0, nullptr));
        ASSERT_TRUE(AppendMenuA(sys, MF_STRING, kAbout, "&About Dyewell..."));
    }
    void alt_space() { h.key(VK_SPACE, ' ', dw::display::kModAlt); }
};

std::vector<UINT> syscommands(const MsgLog& log) {
    std::vector<UINT> out;
    for (const Recorded& r : log.of(WM_SYSCOMMAND))
        out.push_back(static_cast<UINT>(r.wparam));
    return out;
}

} // namespace

TEST(SystemMenu, AppendedItemReachesSysCommandFromTheKeyboard) {
    Fixture f;
    f.append_about();
    HMENU sys = GetSystemMenu(f.wnd, FALSE);
    MsgLog log;
    log.watch(f.wnd, "main");
    log.only({WM_SYSCOMMAND, WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT,
              WM_EXITMENULOOP});
    // Alt+Space opens the menu with its first item highlighted; Down walks
    // every item (skipping separators) and wraps round to the first.
    std::vector<std::function<void()>> steps;
    for (int i = 0; i < 7; ++i)
        steps.push_back([&] { f.h.key(VK_DOWN); });
    steps.push_back([&] { f.h.key(VK_UP); });
    steps.push_back([&] { f.h.key(VK_RETURN); });
    f.h.script(steps);
    f.alt_space();
    EXPECT_TRUE(f.h.script_done());
    const auto m = reinterpret_cast<WPARAM>(sys);
    const UINT s = MF_HILITE | MF_SYSMENU;
    // Alt+Space (the SC_KEYMENU that DefWindowProc posts), the loop, the
    // states of the standard items for these styles, then the command.
    const Expected expected[] = {
        {"main", WM_SYSCOMMAND, kWparam | kLparam, SC_KEYMENU, ' '},
        {"main", WM_ENTERMENULOOP, kWparam, FALSE},
        {"main", WM_INITMENU, kWparam, m},
        {"main", WM_INITMENUPOPUP, kWparam | kLparam, m, MAKELPARAM(0, TRUE)},
        {"main", WM_MENUSELECT, kWparam, MAKEWPARAM(SC_RESTORE, s | MF_GRAYED)},
        {"main", WM_MENUSELECT, kWparam, MAKEWPARAM(SC_MOVE, s)},
        {"main", WM_MENUSELECT, kWparam, MAKEWPARAM(SC_SIZE, s | MF_GRAYED)},
        {"main", WM_MENUSELECT, kWparam, MAKEWPARAM(SC_MINIMIZE, s)},
        {"main", WM_MENUSELECT, kWparam, MAKEWPARAM(SC_MAXIMIZE, s | MF_GRAYED)},
        {"main", WM_MENUSELECT, kWparam, MAKEWPARAM(SC_CLOSE, s | MF_DEFAULT)},
        {"main", WM_MENUSELECT, kWparam, MAKEWPARAM(kAbout, s)},
        {"main", WM_MENUSELECT, kWparam, MAKEWPARAM(SC_RESTORE, s | MF_GRAYED)},
        {"main", WM_MENUSELECT, kWparam, MAKEWPARAM(kAbout, s)},
        {"main", WM_MENUSELECT, kWparam | kLparam, MAKEWPARAM(0, 0xFFFF), 0},
        {"main", WM_EXITMENULOOP, kWparam, FALSE},
        {"main", WM_SYSCOMMAND, kWparam, kAbout},
    };
    EXPECT_SEQUENCE(log, expected);
}

// The ways to the same item: its mnemonic, or the mouse after a right click
// on the caption.
TEST(SystemMenu, AppendedItemByMnemonicAndByMouse) {
    {
        Fixture f;
        f.append_about();
        MsgLog log;
        log.watch(f.wnd, "main");
        log.only({WM_SYSCOMMAND});
        f.h.script({[&] { f.h.key('A', 'a'); }});
        f.alt_space();
        EXPECT_EQ(syscommands(log), (std::vector<UINT>{SC_KEYMENU, kAbout}));
    }
    {
        Fixture f;
        f.append_about();
        HMENU sys = GetSystemMenu(f.wnd, FALSE);
        MsgLog log;
        log.watch(f.wnd, "main");
        log.only({WM_SYSCOMMAND});
        const RECT w = f.h.window_rect(f.wnd);
        f.h.script({[&] {
            RECT item{};
            ASSERT_TRUE(GetMenuItemRect(nullptr, sys, 8, &item));
            f.h.click((item.left + item.right) / 2, (item.top + item.bottom) / 2);
        }});
        f.h.click(w.left + 100, w.top + 10, 3); // a right click on the caption
        ASSERT_EQ(log.of(WM_SYSCOMMAND).size(), 1u);
        EXPECT_EQ(log.of(WM_SYSCOMMAND)[0].wparam, kAbout);
        EXPECT_NE(log.of(WM_SYSCOMMAND)[0].lparam, 0)
            << "a mouse choice carries the pointer position";
    }
}

TEST(SystemMenu, StandardCommandsDoWhatTheySay) {
    {
        Fixture f;
        f.h.script({[&] { f.h.key('C', 'c'); }});
        f.alt_space();
        EXPECT_EQ(f.closes, 1) << "SC_CLOSE sends WM_CLOSE";
    }
    {
        Fixture f;
        f.h.script({[&] { f.h.key('N', 'n'); }});
        f.alt_space();
        EXPECT_TRUE(IsIconic(f.wnd));
    }
    {
        Fixture f;
        // Restore is greyed while the window is not minimised: its mnemonic
        // closes the menu without a command.
        MsgLog log;
        log.watch(f.wnd, "main");
        log.only({WM_SYSCOMMAND});
        f.h.script({[&] { f.h.key('R', 'r'); }});
        f.alt_space();
        EXPECT_EQ(syscommands(log), std::vector<UINT>{SC_KEYMENU});
        EXPECT_FALSE(IsIconic(f.wnd));
    }
    {
        Fixture f;
        // Move runs the keyboard move loop: the arrows move, Enter ends it.
        const RECT before = f.h.window_rect(f.wnd);
        f.h.script(
            {[&] { f.h.key('M', 'm'); }, [&] { f.h.key(VK_RIGHT); }, [&] { f.h.key(VK_RETURN); }});
        f.alt_space();
        EXPECT_GT(f.h.window_rect(f.wnd).left, before.left);
        EXPECT_TRUE(f.h.script_done());
    }
}

TEST(SystemMenu, ItemsFollowTheStylesAndRevertRestoresThem) {
    Fixture f;
    HMENU sys = GetSystemMenu(f.wnd, FALSE);
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(GetSystemMenu(f.wnd, FALSE), sys) << "the window keeps its own copy";
    const UINT full[] = {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE};
    ASSERT_EQ(GetMenuItemCount(sys), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(GetMenuItemID(sys, i), full[i]) << i;
    char text[32];
    GetMenuStringA(sys, SC_CLOSE, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&Close\tAlt+F4");

    f.append_about();
    EXPECT_EQ(GetMenuItemCount(sys), 9);
    EXPECT_EQ(GetSystemMenu(f.wnd, TRUE), nullptr);
    EXPECT_FALSE(IsMenu(sys));
    HMENU fresh = GetSystemMenu(f.wnd, FALSE);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(GetMenuItemCount(fresh), 7);

    // A dialog frame without minimise or maximise box: Move and Close only.
    HWND dialog = create_test_window("dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU, {0, 0, 100, 100},
                                     nullptr, {}, WS_EX_DLGMODALFRAME);
    HMENU small = GetSystemMenu(dialog, FALSE);
    ASSERT_EQ(GetMenuItemCount(small), 3);
    EXPECT_EQ(GetMenuItemID(small, 0), static_cast<UINT>(SC_MOVE));
    EXPECT_EQ(GetMenuItemID(small, 2), static_cast<UINT>(SC_CLOSE));

    HWND bare = create_test_window("bare", WS_POPUP | WS_CAPTION, {0, 0, 100, 100});
    EXPECT_EQ(GetSystemMenu(bare, FALSE), nullptr) << "no WS_SYSMENU, no window menu";
    EXPECT_EQ(GetSystemMenu(reinterpret_cast<HWND>(0x1230), FALSE), nullptr);
}
