// The corner moves from the corner buttons and the context menu, the
// pointer kept over a button clicked with the mouse, and the context menu
// from the mouse and from the keyboard.
#include "../app/main_window.h"
#include "msg_sequence.h"

#include "win32/internal/session.h"

#include <cstring>

using dw::display::Rect;

namespace {

// The popup menu on the screen, if one is open.
HWND shown_popup() {
    for (HWND w : dw::user::local_top_level_windows()) {
        char name[16] = "";
        ::GetClassNameA(w, name, sizeof name);
        if (std::strcmp(name, "#32768") == 0 && ::IsWindowVisible(w))
            return w;
    }
    return nullptr;
}

struct Corner {
    const char* name;
    int button;
    UINT command;
};
const Corner kCorners[] = {
    {"top left", IDC_TOPLEFT, ID_TOP_LEFT},
    {"top right", IDC_TOPRIGHT, ID_TOP_RIGHT},
    {"bottom left", IDC_BOTTOMLEFT, ID_BOTTOM_LEFT},
    {"bottom right", IDC_BOTTOMRIGHT, ID_BOTTOM_RIGHT},
};

} // namespace

class Placement : public MainWindow {
  protected:
    POINT top_left() {
        RECT r = h.window_rect(wnd());
        return {r.left, r.top};
    }
    SIZE size() {
        RECT r = h.window_rect(wnd());
        return {r.right - r.left, r.bottom - r.top};
    }
    bool topmost_on_screen() {
        RECT r = h.window_rect(wnd());
        const auto surface = h.display().surface_at({(r.left + r.right) / 2, r.top + 10});
        return surface && h.display().surface_topmost(surface);
    }
    // A spot of the dialog's own background, between its controls.
    POINT background() {
        RECT c = h.client_rect_on_screen(wnd());
        POINT p{c.left + MulDiv(140, 6, 4), c.top + MulDiv(30, 13, 8)};
        for (HWND child = ::GetWindow(wnd(), GW_CHILD); child;
             child = ::GetWindow(child, GW_HWNDNEXT)) {
            RECT r = h.window_rect(child);
            EXPECT_FALSE(::IsWindowVisible(child) && ::PtInRect(&r, p)) << "on a control";
        }
        return p;
    }
};

TEST_F(Placement, CornersOfWorkAreasAtTheTopTheBottomAndTheLeft) {
    struct Area {
        const char* what;
        Rect area;
    } const areas[] = {
        {"a bar at the top", {0, 40, 1920, 1080}},
        {"a bar at the bottom", {0, 0, 1920, 1040}},
        {"a bar on the left", {60, 0, 1920, 1080}},
    };
    // An on-top window stays on top: the moves never touch the z-order.
    ::SetWindowPos(wnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    const SIZE s = size();
    for (const Area& a : areas) {
        h.display().set_work_area(a.area);
        const Rect& w = a.area;
        // Top Left sits one pixel above the work area, two above the screen
        // when they meet; Top Right at the screen's top, whatever the area.
        const POINT want[] = {
            {w.left, w.top == 0 ? -2 : w.top - 1},
            {w.right - s.cx, 0},
            {w.left, w.bottom - s.cy},
            {w.right - s.cx, w.bottom - s.cy},
        };
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(std::string(a.what) + ", " + kCorners[i].name);
            // From the menu's command, then from the button by the keyboard
            // (after the window has been elsewhere).
            ::SendMessageA(wnd(), WM_COMMAND, kCorners[i].command, 0);
            h.pump();
            EXPECT_EQ(top_left().x, want[i].x);
            EXPECT_EQ(top_left().y, want[i].y);
            ::SendMessageA(wnd(), WM_COMMAND, kCorners[(i + 1) % 4].command, 0);
            focus(kCorners[i].button);
            h.key(VK_SPACE, ' ');
            EXPECT_EQ(top_left().x, want[i].x);
            EXPECT_EQ(top_left().y, want[i].y);
            EXPECT_EQ(size().cx, s.cx);
            EXPECT_EQ(size().cy, s.cy);
            EXPECT_TRUE(topmost_on_screen());
        }
    }
}

TEST_F(Placement, AMouseClickKeepsThePointerOverTheButtonAndTheKeyboardLeavesItAlone) {
    h.display().set_work_area({0, 0, 1920, 1040});
    for (const Corner& c : kCorners) {
        SCOPED_TRACE(c.name);
        ::SendMessageA(wnd(), WM_COMMAND, ID_BOTTOM_RIGHT, 0); // away from where c goes
        if (c.command == ID_BOTTOM_RIGHT)
            ::SendMessageA(wnd(), WM_COMMAND, ID_TOP_LEFT, 0);
        h.pump();
        const POINT before = top_left();
        // A spot off the button's centre, to see that the same spot is kept.
        RECT b = screen_rect(c.button);
        const POINT offset{3, 2};
        h.click(b.left + offset.x, b.top + offset.y);
        ASSERT_NE(top_left().x * 10000 + top_left().y, before.x * 10000 + before.y) << "moved";
        b = screen_rect(c.button);
        POINT pointer{};
        ::GetCursorPos(&pointer);
        EXPECT_EQ(pointer.x, b.left + offset.x);
        EXPECT_EQ(pointer.y, b.top + offset.y);
        EXPECT_EQ(h.display().pointer_position(), (dw::display::Point{pointer.x, pointer.y}));

        // The space bar with the pointer elsewhere: the window moves, the
        // pointer does not.
        ::SendMessageA(wnd(), WM_COMMAND, c.command == ID_TOP_LEFT ? ID_BOTTOM_RIGHT : ID_TOP_LEFT,
                       0);
        h.move_to(5, 1000);
        focus(c.button);
        h.key(VK_SPACE, ' ');
        EXPECT_EQ(h.display().pointer_position(), (dw::display::Point{5, 1000}));
    }
}

TEST_F(Placement, ARightClickOnTheBackgroundOpensTheMenuAtThePointer) {
    h.display().set_work_area({0, 0, 1920, 1040});
    const POINT p = background();
    RECT menu{};
    h.script({[&] {
        HWND popup = shown_popup();
        ASSERT_TRUE(popup);
        menu = h.window_rect(popup);
        h.key('L', 'l'); // "Top &Left"
    }});
    h.click(p.x, p.y, 3);
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(menu.left, p.x);
    EXPECT_EQ(menu.top, p.y);
    EXPECT_EQ(top_left().x, 0);
    EXPECT_EQ(top_left().y, -2);
    EXPECT_FALSE(shown_popup());
}

TEST_F(Placement, TheKeyboardOpensTheMenuAtTheClientAreasTopLeftCorner) {
    struct Way {
        const char* what;
        int focus;
        unsigned vk, modifiers;
    } const ways[] = {
        {"Shift+F10 on a button", IDC_RESET, VK_F10, dw::display::kModShift},
        {"Shift+F10 in a value field", IDC_RED_EDIT, VK_F10, dw::display::kModShift},
        {"the menu key", IDC_COPY, VK_APPS, 0},
    };
    h.display().set_work_area({0, 0, 1920, 1040});
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        ::SendMessageA(wnd(), WM_COMMAND, ID_TOP_LEFT, 0);
        h.pump();
        const RECT client = h.client_rect_on_screen(wnd());
        RECT menu{};
        h.script({[&] {
            HWND popup = shown_popup();
            ASSERT_TRUE(popup);
            menu = h.window_rect(popup);
            h.key('R', 'r'); // "Bottom &Right"
        }});
        focus(way.focus);
        h.key(way.vk, 0, way.modifiers);
        EXPECT_TRUE(h.script_done());
        EXPECT_EQ(menu.left, client.left);
        EXPECT_EQ(menu.top, client.top);
        EXPECT_EQ(top_left().x, 1920 - size().cx);
        EXPECT_EQ(top_left().y, 1040 - size().cy);
    }
}

TEST_F(Placement, ARightClickOnTheCaptionGivesTheSystemMenuAndEscapeDismissesTheMenu) {
    const RECT w = h.window_rect(wnd());
    const POINT before = top_left();
    bool system_menu = false;
    h.script({[&] {
        RECT item{};
        system_menu =
            shown_popup() && ::GetMenuItemRect(nullptr, ::GetSystemMenu(wnd(), FALSE), 0, &item);
        h.key(VK_ESCAPE, 0x1B);
    }});
    dw::test::MsgLog log;
    log.watch(wnd(), "main");
    log.only({WM_CONTEXTMENU});
    h.click(w.left + 60, w.top + 10, 3);
    EXPECT_TRUE(h.script_done());
    EXPECT_TRUE(system_menu);
    // The window was asked first, and passed the caption's request on.
    ASSERT_EQ(log.log().size(), 1u);
    EXPECT_EQ(log.log()[0].lparam, MAKELPARAM(w.left + 60, w.top + 10));

    // Dismissed, the corner menu moves nothing.
    h.script({[&] { h.key(VK_ESCAPE, 0x1B); }});
    const POINT p = background();
    h.click(p.x, p.y, 3);
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(top_left().x, before.x);
    EXPECT_EQ(top_left().y, before.y);
}
