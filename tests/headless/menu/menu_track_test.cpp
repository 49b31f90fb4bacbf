// TrackPopupMenu's modal loop, driven by scripts: keyboard, mouse, the
// notifications to the owner, the posted command, and the owner's messages
// still running while the menu is open.
#include "harness.h"
#include "msg_sequence.h"
#include "reference_image.h"

#include "win32/internal/session.h"
#include "win32/menus.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using namespace dw::test;

namespace {

constexpr UINT kOpen = 101, kSave = 102, kGrid = 103, kExit = 104;

// "&Open", "&Save" (greyed), "Show &Grid" (checked), a separator, "E&xit\tAlt+X".
HMENU sample_menu() {
    // The caller owns the menu and has to destroy it. Item positions are 0 to 4, with the
    // separator at 3; the tests count by them.
    HMENU m = CreatePopupMenu();
    AppendMenuA(m, MF_STRING, kOpen, "&Open");
    AppendMenuA(m, MF_STRING | MF_GRAYED, kSave, "&Save");
    AppendMenuA(m, MF_STRING | MF_CHECKED, kGrid, "Show &Grid");
    AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(m, MF_STRING, kExit, "E&xit\tAlt+X");
    return m;
}

POINT center(const RECT& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Works while the menu is open, so it has to be called from inside a script step. Otherwise the
// check fails and the point is 0,0.
POINT item_center(HMENU m, UINT index) {
    RECT r{};
    EXPECT_TRUE(GetMenuItemRect(nullptr, m, index, &r)) << "menu not showing";
    return center(r);
}

// The visible popup menu window.
HWND shown_popup() {
    for (HWND w : dw::user::local_top_level_windows()) {
        // "#32768" is the window class Win32 uses for menus. The first visible one is returned,
        // which is enough as the callers have no submenu open.
        char name[16] = "";
        GetClassNameA(w, name, sizeof name);
        if (std::strcmp(name, "#32768") == 0 && IsWindowVisible(w))
            return w;
    }
    return nullptr;
}

// The harness comes first, since the window needs it, and is destroyed last. The pump in the
// constructor delivers the owner's creation messages before a test starts to log.
struct Fixture {
    Harness h;
    HWND owner = create_test_window("owner", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                                    {100, 100, 500, 400});
    HMENU menu = sample_menu();
    Fixture() { h.pump(); }
    // Takes along whatever submenu a test has added to the menu.
    ~Fixture() { DestroyMenu(menu); }
    // Runs the menu until it closes and returns the id chosen, or 0 if it was dismissed. The call
    // is modal, so the script that drives it has to be set beforehand.
    UINT track_returning(UINT flags = TPM_LEFTALIGN) {
        return static_cast<UINT>(
            TrackPopupMenu(menu, flags | TPM_RETURNCMD, 150, 150, 0, owner, nullptr));
    }
};

// The step keeps a reference to the harness, which has to outlive it; the key and the character
// are copied.
std::function<void()> key(Harness& h, unsigned vk, unsigned ch = 0) {
    return [&h, vk, ch] { h.key(vk, ch); };
}

} // namespace

// Keys typed into an open menu and the command they choose (TPM_RETURNCMD:
// nothing is posted).
TEST(PopupMenu, KeyboardChoosesSkipsSeparatorsAndWraps) {
    struct Case {
        const char* what;
        std::vector<std::pair<unsigned, unsigned>> keys; // vk, character
        UINT chosen;
        size_t beeps;
    };
    // Positions explain the results: End goes to item 4, and Up from there passes the separator at
    // 3 and stops at 2, kGrid. The character 0x0447 matches no mnemonic, so the virtual key X
    // decides.
    const Case cases[] = {
        {"Down, Enter: the first item", {{VK_DOWN, 0}, {VK_RETURN, 0}}, kOpen, 0},
        {"Up from nothing wraps to the last", {{VK_UP, 0}, {VK_RETURN, 0}}, kExit, 0},
        {"Up from the first wraps to the last",
         {{VK_DOWN, 0}, {VK_UP, 0}, {VK_RETURN, 0}},
         kExit,
         0},
        {"Up skips the separator", {{VK_END, 0}, {VK_UP, 0}, {VK_RETURN, 0}}, kGrid, 0},
        {"a greyed item is highlighted but Enter chooses nothing",
         {{VK_DOWN, 0}, {VK_DOWN, 0}, {VK_RETURN, 0}},
         0,
         0},
        {"Escape dismisses", {{VK_DOWN, 0}, {VK_ESCAPE, 0}}, 0, 0},
        {"a mnemonic chooses at once", {{'X', 'x'}}, kExit, 0},
        {"a key of a non-Latin layout by its Latin letter", {{'X', 0x0447}}, kExit, 0},
        {"the mnemonic of a greyed item closes without a command", {{'S', 's'}}, 0, 0},
        {"an unknown letter beeps and keeps the menu", {{'Q', 'q'}, {'G', 'g'}}, kGrid, 1},
        {"Alt closes the menu", {{VK_MENU, 0}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new window and menu for each case, so no highlight or message carries over from the
        // one before.
        Fixture f;
        std::vector<std::function<void()>> steps;
        for (auto [vk, ch] : c.keys)
            steps.push_back(key(f.h, vk, ch));
        f.h.script(steps);
        MsgLog log;
        log.watch(f.owner, "owner");
        log.only({WM_COMMAND});
        const size_t beeps = f.h.display().beeps().size();
        EXPECT_EQ(f.track_returning(), c.chosen);
        EXPECT_TRUE(f.h.script_done());
        // A command posted by mistake would still be in the queue; the pump brings it to the log
        // before the log is checked.
        f.h.pump();
        EXPECT_TRUE(log.log().empty()) << "TPM_RETURNCMD posts nothing";
        EXPECT_EQ(f.h.display().beeps().size() - beeps, c.beeps);
    }
}

TEST(PopupMenu, NotifiesTheOwnerInWin32OrderAndPostsTheCommand) {
    Fixture f;
    MsgLog log;
    log.watch(f.owner, "owner");
    log.only({WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT, WM_EXITMENULOOP,
              WM_COMMAND});
    f.h.script({key(f.h, VK_DOWN), key(f.h, VK_DOWN), key(f.h, VK_DOWN), key(f.h, VK_RETURN)});
    // Without TPM_RETURNCMD the result says that the call worked, and the choice comes as a posted
    // WM_COMMAND. It is therefore dispatched by the pump below, after WM_EXITMENULOOP.
    EXPECT_TRUE(TrackPopupMenu(f.menu, TPM_LEFTALIGN, 150, 150, 0, f.owner, nullptr));
    f.h.pump();
    // The menu's handle, as the messages carry it. A WM_MENUSELECT with flags 0xFFFF and no menu
    // tells the owner that the menu has closed.
    const auto m = reinterpret_cast<WPARAM>(f.menu);
    // TrackPopupMenu; Down, Down, Down (onto the checked item), Enter; then
    // the posted command, dispatched by the owner's own loop.
    const Expected expected[] = {
        {"owner", WM_ENTERMENULOOP, kWparam, TRUE},
        {"owner", WM_INITMENU, kWparam, m},
        {"owner", WM_INITMENUPOPUP, kWparam | kLparam, m, MAKELPARAM(0, FALSE)},
        {"owner", WM_MENUSELECT, kWparam | kLparam, MAKEWPARAM(kOpen, MF_HILITE),
         static_cast<LPARAM>(m)},
        {"owner", WM_MENUSELECT, kWparam, MAKEWPARAM(kSave, MF_HILITE | MF_GRAYED)},
        {"owner", WM_MENUSELECT, kWparam, MAKEWPARAM(kGrid, MF_HILITE | MF_CHECKED)},
        {"owner", WM_MENUSELECT, kWparam | kLparam, MAKEWPARAM(0, 0xFFFF), 0},
        {"owner", WM_EXITMENULOOP, kWparam, TRUE},
        {"owner", WM_COMMAND, kWparam | kLparam, MAKEWPARAM(kGrid, 0), 0},
    };
    // Each entry is compared in the parameters its flags name, so those without kLparam leave
    // lParam open.
    EXPECT_SEQUENCE(log, expected);
}

TEST(PopupMenu, MouseHoverHighlightsAndReleaseChooses) {
    Fixture f;
    MsgLog log;
    log.watch(f.owner, "owner");
    log.only({WM_MENUSELECT, WM_COMMAND});
    f.h.script({
        [&] {
            // Asked for inside the step, as the item has no rectangle until the menu is open.
            POINT p = item_center(f.menu, 0);
            f.h.move_to(p.x, p.y);
        },
        [&] {
            POINT p = item_center(f.menu, 4);
            f.h.move_to(p.x, p.y);
        },
        [&] { f.h.press(); },
        [&] { f.h.release(); },
    });
    EXPECT_TRUE(TrackPopupMenu(f.menu, TPM_LEFTALIGN, 150, 150, 0, f.owner, nullptr));
    f.h.pump();
    // Hovering item 0 then item 4 (with the mouse flag), releasing on item 4.
    const Expected expected[] = {
        {"owner", WM_MENUSELECT, kWparam, MAKEWPARAM(kOpen, MF_HILITE | MF_MOUSESELECT)},
        {"owner", WM_MENUSELECT, kWparam, MAKEWPARAM(kExit, MF_HILITE | MF_MOUSESELECT)},
        {"owner", WM_MENUSELECT, kWparam, MAKEWPARAM(0, 0xFFFF)},
        {"owner", WM_COMMAND, kWparam, MAKEWPARAM(kExit, 0)},
    };
    // Pressing and releasing on the item already highlighted sends no further WM_MENUSELECT; the
    // next one is the closing one.
    EXPECT_SEQUENCE(log, expected);
}

// Which buttons choose: the right button only with TPM_RIGHTBUTTON; a
// greyed item never; a click outside dismisses and is not passed on.
TEST(PopupMenu, MouseButtonsAndClicksOutside) {
    struct Case {
        const char* what;
        UINT flags;
        int button;
        UINT item;
        UINT chosen;
    };
    const Case cases[] = {
        {"left click", TPM_LEFTALIGN, 1, 0, kOpen},
        {"right click with TPM_RIGHTBUTTON", TPM_RIGHTBUTTON, 3, 2, kGrid},
        {"right click without TPM_RIGHTBUTTON does nothing", TPM_LEFTALIGN, 3, 0, 0},
        {"a greyed item cannot be clicked", TPM_LEFTALIGN, 1, 1, 0},
        {"the separator cannot be clicked", TPM_LEFTALIGN, 1, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.h.script({
            [&] {
                POINT p = item_center(f.menu, c.item);
                // Button 1 is the left one and 3 the right one.
                f.h.click(p.x, p.y, c.button);
            },
            // Still open when the click chose nothing: Escape ends it.
            key(f.h, VK_ESCAPE),
        });
        EXPECT_EQ(f.track_returning(c.flags), c.chosen);
        // The click has already closed the menu and the Escape step was not run, so an empty
        // script takes its place.
        if (c.chosen)
            f.h.script({});
    }

    Fixture f;
    // Counts the presses that reach the window below, which spans 600 to 800 by 100 to 300. The
    // click at 700,200 lands in its middle, well clear of the owner.
    int clicks = 0;
    HWND below = create_test_window("below", WS_POPUP | WS_VISIBLE, {600, 100, 800, 300}, nullptr,
                                    [&](HWND h, UINT m, WPARAM wp, LPARAM lp) {
                                        if (m == WM_LBUTTONDOWN)
                                            ++clicks;
                                        return DefWindowProcA(h, m, wp, lp);
                                    });
    f.h.pump();
    f.h.script({[&] { f.h.click(700, 200); }});
    EXPECT_EQ(f.track_returning(), 0u);
    // A click passed on through the queue would arrive here, so the count is read after the pump.
    f.h.pump();
    EXPECT_EQ(clicks, 0) << "the click that dismisses the menu is eaten";
    EXPECT_TRUE(IsWindow(below));
}

TEST(PopupMenu, OwnerKeepsAnsweringWhileTheMenuRuns) {
    // Built by hand instead of with Fixture, because the owner needs a window procedure that
    // counts what arrives.
    Harness h;
    int posted = 0, timers = 0;
    HWND owner =
        create_test_window("owner", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, {100, 100, 500, 400},
                           nullptr, [&](HWND hw, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                               if (m == WM_USER + 1)
                                   return static_cast<LRESULT>(wp * 2);
                               if (m == WM_USER + 2)
                                   ++posted;
                               if (m == WM_TIMER && wp == 7)
                                   ++timers;
                               return DefWindowProcA(hw, m, wp, lp);
                           });
    h.pump();
    HMENU menu = sample_menu();
    LRESULT answer = 0;
    // Starting at -1 tells a step that never ran from one that ran and found nothing.
    int posted_during = -1, timers_during = -1;
    h.script({
        [&] {
            // The sent message is answered at once, 21 doubled to 42. The posted one and the timer
            // need a loop to dispatch them, and the menu's is the one running, so they are counted
            // in the next step.
            answer = SendMessageA(owner, WM_USER + 1, 21, 0);
            PostMessageA(owner, WM_USER + 2, 0, 0);
            SetTimer(owner, 7, 50, nullptr);
            // Past one period of 50 ms but short of two, so the timer fires once.
            h.advance(60);
        },
        [&] {
            posted_during = posted;
            timers_during = timers;
            // Stopped before the menu closes, so that no tick is left over for later.
            KillTimer(owner, 7);
            h.key(VK_ESCAPE);
        },
    });
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 150, 150, 0, owner, nullptr), 0);
    EXPECT_EQ(answer, 42);
    EXPECT_EQ(posted_during, 1) << "posted messages are dispatched by the menu loop";
    EXPECT_EQ(timers_during, 1) << "timers run while the menu is open";
    DestroyMenu(menu);
}

TEST(PopupMenu, SubmenusOpenWithRightOrHoverAndCloseWithLeft) {
    Fixture f;
    HMENU sub = CreatePopupMenu();
    AppendMenuA(sub, MF_STRING, 201, "&Inner");
    AppendMenuA(sub, MF_STRING, 202, "In&ner two");
    // The menu now ends with this item, so Up with nothing highlighted wraps to it; the key cases
    // rely on that. From here on the submenu belongs to its parent and is destroyed with it.
    AppendMenuA(f.menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "&More"); // item 5
    struct Case {
        const char* what;
        std::vector<std::pair<unsigned, unsigned>> keys;
        UINT chosen;
    };
    const Case cases[] = {
        {"Right opens it with its first item highlighted",
         {{VK_UP, 0}, {VK_RIGHT, 0}, {VK_RETURN, 0}},
         201},
        {"Enter on the popup item opens it too",
         {{VK_UP, 0}, {VK_RETURN, 0}, {VK_DOWN, 0}, {VK_RETURN, 0}},
         202},
        {"the popup's mnemonic opens it; the inner one chooses", {{'M', 'm'}, {'N', 'n'}}, 202},
        {"Left closes only the submenu",
         {{VK_UP, 0}, {VK_RIGHT, 0}, {VK_LEFT, 0}, {VK_UP, 0}, {VK_RETURN, 0}},
         kExit},
        {"Escape closes the submenu, then the menu",
         {{VK_UP, 0}, {VK_RIGHT, 0}, {VK_ESCAPE, 0}, {VK_ESCAPE, 0}},
         0},
    };
    // All cases share one menu, which works because every run ends with it closed. For "Left
    // closes only the submenu": Up reaches item 5, Right opens it, Left goes back to item 5, and
    // Up moves to item 4, kExit.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::function<void()>> steps;
        for (auto [vk, ch] : c.keys)
            steps.push_back(key(f.h, vk, ch));
        f.h.script(steps);
        EXPECT_EQ(f.track_returning(), c.chosen);
        EXPECT_TRUE(f.h.script_done());
    }

    // With the mouse: resting on the popup item opens the submenu, whose
    // item is then clicked. The owner hears of the submenu's opening.
    MsgLog log;
    log.watch(f.owner, "owner");
    log.only({WM_INITMENUPOPUP});
    f.h.script({
        [&] {
            POINT p = item_center(f.menu, 5);
            f.h.move_to(p.x, p.y);
        },
        [&] {
            // The submenu's item has a rectangle once the hover in the step before has opened it,
            // so this doubles as the check that it did.
            POINT p = item_center(sub, 1);
            f.h.click(p.x, p.y);
        },
    });
    EXPECT_EQ(f.track_returning(), 202u);
    // TrackPopupMenu, then the hover over "&More" (item 5 of its parent).
    const Expected expected[] = {
        {"owner", WM_INITMENUPOPUP, kWparam | kLparam, reinterpret_cast<WPARAM>(f.menu),
         MAKELPARAM(0, FALSE)},
        {"owner", WM_INITMENUPOPUP, kWparam | kLparam, reinterpret_cast<WPARAM>(sub),
         MAKELPARAM(5, FALSE)},
    };
    EXPECT_SEQUENCE(log, expected);
}

TEST(PopupMenu, PlacementFollowsTheAlignmentAndStaysInsideTheWorkArea) {
    Fixture f;
    f.h.display().set_work_area({0, 0, 1920, 1040});
    // Opens the menu at the point, measures it from inside the loop and closes it with Escape. The
    // rectangle can't be read after the call, when the popup is no longer showing.
    auto shown_at = [&](int x, int y, UINT flags) {
        RECT r{};
        f.h.script({[&] {
            r = f.h.window_rect(shown_popup());
            f.h.key(VK_ESCAPE);
        }});
        TrackPopupMenu(f.menu, flags | TPM_RETURNCMD, x, y, 0, f.owner, nullptr);
        return r;
    };
    const RECT plain = shown_at(150, 150, TPM_LEFTALIGN | TPM_TOPALIGN);
    EXPECT_EQ(plain.left, 150);
    EXPECT_EQ(plain.top, 150);
    const RECT right = shown_at(400, 400, TPM_RIGHTALIGN | TPM_BOTTOMALIGN);
    EXPECT_EQ(right.right, 400);
    EXPECT_EQ(right.bottom, 400);
    const RECT centred = shown_at(960, 500, TPM_CENTERALIGN);
    // Compares twice the centre to avoid halves. An odd width may be off by one: 101 wide from 910
    // to 1011 adds up to 1921 against 1920.
    EXPECT_LE(std::abs(centred.left + centred.right - 2 * 960), 1);
    // At the bottom-right corner the menu flips to the left of and above the point.
    const RECT corner = shown_at(1915, 1035, TPM_LEFTALIGN);
    // The edges have to meet the point itself. A menu merely pushed back inside would end at 1920
    // and 1040.
    EXPECT_EQ(corner.right, 1915);
    EXPECT_EQ(corner.bottom, 1035);
    // Past the work area's bottom edge (the task bar): moved up into it.
    const RECT low = shown_at(500, 1039, TPM_LEFTALIGN);
    EXPECT_LE(low.bottom, 1040);
}

TEST(PopupMenu, FailsForBadArgumentsAndEmptyMenus) {
    Fixture f;
    HMENU empty = CreatePopupMenu();
    MsgLog log;
    log.watch(f.owner, "owner");
    log.only({WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_EXITMENULOOP});
    // The call fails, yet the owner gets the full round of messages, because the menu is found
    // empty after WM_INITMENUPOPUP and not before.
    EXPECT_FALSE(TrackPopupMenu(empty, 0, 10, 10, 0, f.owner, nullptr));
    // An empty menu: the owner may still fill it in WM_INITMENUPOPUP; it
    // did not, so the loop ends at once.
    const Expected expected[] = {
        {"owner", WM_ENTERMENULOOP},
        {"owner", WM_INITMENU},
        {"owner", WM_INITMENUPOPUP},
        {"owner", WM_EXITMENULOOP},
    };
    EXPECT_SEQUENCE(log, expected);
    EXPECT_FALSE(TrackPopupMenu(reinterpret_cast<HMENU>(0x77), 0, 10, 10, 0, f.owner, nullptr));
    EXPECT_FALSE(TrackPopupMenu(f.menu, 0, 10, 10, 0, reinterpret_cast<HWND>(0x5550), nullptr));
    // A bad menu or owner is refused before WM_ENTERMENULOOP, so nothing is logged. This relies on
    // the sequence check above having emptied the log.
    EXPECT_TRUE(log.log().empty());
    RECT r;
    EXPECT_FALSE(GetMenuItemRect(nullptr, f.menu, 0, &r)) << "not showing";
    // Never added to the fixture's menu, so it has to be destroyed on its own.
    DestroyMenu(empty);
}

TEST(PopupMenu, ClassicLook) {
    Fixture f;
    // Shows that the step got as far as the comparison. The ASSERT inside it leaves the lambda and
    // not the test, and a step that never ran would otherwise go unnoticed.
    bool compared = false;
    f.h.script({
        key(f.h, VK_DOWN),
        [&] {
            // Runs after Down, so the picture includes a highlighted item, and before Escape,
            // while the popup is still on the screen.
            HWND popup = shown_popup();
            ASSERT_NE(popup, nullptr);
            EXPECT_TRUE(matches_reference(f.h, f.h.window_rect(popup),
                                          "tests/headless/menu/reference/popup.png"));
            compared = true;
            f.h.key(VK_ESCAPE);
        },
    });
    f.track_returning();
    EXPECT_TRUE(compared);
}
