// The up-down control: its buddy's text and notifications, the range's
// ends, reading the buddy back, geometry, repeat on the clock, bad input.
#include "updown_fixture.h"

using namespace dw::test;

namespace {
constexpr WPARAM field_cmd(WORD code) {
    return MAKEWPARAM(kFieldId, code);
}
} // namespace

TEST_F(UpDownTest, AutoBuddyAlignsInsideTheFieldsRightEdge) {
    make();
    EXPECT_EQ(SendMessageA(spin, UDM_GETBUDDY, 0, 0), reinterpret_cast<LRESULT>(field));
    const RECT f = h.window_rect(field), s = h.window_rect(spin),
               c = h.client_rect_on_screen(parent);
    // The up-down keeps its 14 pixels and the field's height, and ends where
    // the field ended; the field gives up all of that but its 2-pixel edge,
    // which the up-down covers and draws.
    EXPECT_EQ(s.right - c.left, kField.right);
    EXPECT_EQ(s.right - s.left, 14);
    EXPECT_EQ(s.top, f.top);
    EXPECT_EQ(s.bottom - s.top, kField.bottom - kField.top);
    EXPECT_EQ(f.left - c.left, kField.left);
    EXPECT_EQ(f.right - c.left, kField.right - 14 + 2);

    // UDS_ALIGNLEFT: the same at the left.
    HWND other = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 10, 120, 60, 20, parent,
                                 nullptr, nullptr, nullptr);
    HWND left = CreateWindowExA(0, UPDOWN_CLASSA, "", WS_CHILD | WS_VISIBLE | UDS_ALIGNLEFT, 0, 0,
                                16, 10, parent, nullptr, nullptr, nullptr);
    SendMessageA(left, UDM_SETBUDDY, reinterpret_cast<WPARAM>(other), 0);
    const RECT o = h.window_rect(other), l = h.window_rect(left);
    EXPECT_EQ(l.left - c.left, 10);
    EXPECT_EQ(o.left, l.right) << "no client edge to share";
    EXPECT_EQ(o.right - c.left, 70);
    EXPECT_EQ(l.bottom - l.top, 20);
}

TEST_F(UpDownTest, ClickWritesTheBuddyThenScrolls) {
    make();
    SendMessageA(spin, UDM_SETRANGE, 0, MAKELONG(400, 10));
    SetWindowTextA(field, "100");
    NMUPDOWN seen{};
    on_notify = [&](NMUPDOWN* nm) -> LRESULT {
        seen = *nm;
        return 0;
    };
    log.watch(parent, "parent");
    log.watch(field, "field");
    log.only({WM_NOTIFY, WM_SETTEXT, WM_COMMAND, WM_VSCROLL});
    const POINT up = arrow(true);
    h.move_to(up.x, up.y);
    h.press();
    // Pressing the up arrow: the field takes the focus, the parent may veto
    // the step (UDN_DELTAPOS), the new number goes into the field with its
    // EN_UPDATE and EN_CHANGE, then WM_VSCROLL with the position.
    static const Expected kPress[] = {
        {"parent", WM_COMMAND, kWparam, field_cmd(EN_SETFOCUS)},
        {"parent", WM_NOTIFY, kWparam, kSpinId},
        {"field", WM_SETTEXT},
        {"parent", WM_COMMAND, kWparam, field_cmd(EN_UPDATE)},
        {"parent", WM_COMMAND, kWparam, field_cmd(EN_CHANGE)},
        {"parent", WM_VSCROLL, kWparam, MAKEWPARAM(SB_THUMBPOSITION, 101)},
    };
    EXPECT_SEQUENCE(log, kPress);
    EXPECT_EQ(seen.hdr.code, UDN_DELTAPOS);
    EXPECT_EQ(seen.hdr.hwndFrom, spin);
    EXPECT_EQ(seen.iPos, 100) << "the field's number, read back before the step";
    EXPECT_EQ(seen.iDelta, 1);
    EXPECT_EQ(text(), "101");
    h.release();
    // The release ends the scroll.
    static const Expected kRelease[] = {
        {"parent", WM_VSCROLL, kWparam, MAKEWPARAM(SB_ENDSCROLL, 101)}};
    EXPECT_SEQUENCE(log, kRelease);

    // A parent that refuses the step: no change, but WM_VSCROLL all the same.
    on_notify = [](NMUPDOWN*) -> LRESULT { return 1; };
    const POINT down = arrow(false);
    h.click(down.x, down.y);
    static const Expected kRefused[] = {
        {"parent", WM_NOTIFY, kWparam, kSpinId},
        {"parent", WM_VSCROLL, kWparam, MAKEWPARAM(SB_THUMBPOSITION, 101)},
        {"parent", WM_VSCROLL, kWparam, MAKEWPARAM(SB_ENDSCROLL, 101)},
    };
    EXPECT_SEQUENCE(log, kRefused);
    EXPECT_EQ(text(), "101");

    // A parent that changes the step's size.
    on_notify = [](NMUPDOWN* nm) -> LRESULT {
        nm->iDelta = -50;
        return 0;
    };
    h.click(up.x, up.y);
    EXPECT_EQ(text(), "51");
}

TEST_F(UpDownTest, ArrowKeysInTheBuddyAndTheRangesEnds) {
    make();
    SendMessageA(spin, UDM_SETRANGE, 0, MAKELONG(400, 10));
    SetWindowTextA(field, "398");
    SetFocus(field);
    log.watch(parent, "parent");
    log.only({WM_NOTIFY, WM_VSCROLL});
    struct Step {
        unsigned vk;
        const char* before; // typed over the whole text first, when set
        const char* after;
    };
    // Up and Down in the field step from the number it shows, within 10..400.
    const Step steps[] = {
        {VK_UP, nullptr, "399"}, {VK_UP, nullptr, "400"},
        {VK_UP, nullptr, "400"}, // no wrap
        {VK_DOWN, "11", "10"},   {VK_DOWN, nullptr, "10"},
        {VK_UP, "250", "251"},  // typed: read back first
        {VK_UP, "9999", "252"}, // out of range: not taken
        {VK_DOWN, "", "251"},   // empty: not taken
    };
    for (const Step& s : steps) {
        if (s.before) {
            SetWindowTextA(field, s.before);
        }
        h.key(s.vk);
        EXPECT_EQ(text(), s.after) << "key " << s.vk << " from " << (s.before ? s.before : "-");
    }
    EXPECT_EQ(log.of(WM_NOTIFY).size(), std::size(steps))
        << "every key asks the parent, even at the ends";
    EXPECT_EQ(log.of(WM_VSCROLL).size(), std::size(steps));
    EXPECT_EQ(LOWORD(SendMessageA(spin, UDM_GETPOS, 0, 0)), 251);

    // Keys other than Up and Down stay the field's own.
    h.key(VK_HOME);
    DWORD start = 9, end = 9;
    SendMessageA(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(text(), "251");
}

TEST_F(UpDownTest, HoldingAnArrowRepeatsAndAccelerates) {
    make();
    SendMessageA(spin, UDM_SETRANGE32, 0, 1000);
    SendMessageA(spin, UDM_SETPOS32, 0, 100);
    const POINT up = arrow(true);
    h.move_to(up.x, up.y);
    h.press();
    EXPECT_EQ(text(), "101");
    h.advance(499);
    EXPECT_EQ(text(), "101");
    h.advance(1);
    EXPECT_EQ(text(), "102") << "the first repeat after 500 ms";
    h.advance(1499);
    EXPECT_EQ(text(), "116") << "then one every 100 ms";
    h.advance(1);
    EXPECT_EQ(text(), "121") << "after two seconds, five a step";
    const POINT away = arrow(false);
    h.move_to(away.x, away.y);
    h.advance(1000);
    EXPECT_EQ(text(), "121") << "nothing while the pointer is off the arrow";
    h.move_to(up.x, up.y);
    h.advance(1900);
    EXPECT_EQ(text(), "216") << "back on the arrow: five a step again, at 3.1 to 4.9 seconds";
    h.advance(100);
    EXPECT_EQ(text(), "236") << "after five seconds, twenty a step";
    h.release();
    h.advance(1000);
    EXPECT_EQ(text(), "236") << "the release stops it";
}

TEST_F(UpDownTest, RangeAndPositionMessages) {
    make(UDS_SETBUDDYINT);
    EXPECT_EQ(SendMessageA(spin, UDM_GETRANGE, 0, 0), MAKELONG(0, 100))
        << "Win32's default range: 100 down to 0";
    EXPECT_EQ(SendMessageA(spin, UDM_GETBUDDY, 0, 0), 0) << "no UDS_AUTOBUDDY, no buddy";
    SendMessageA(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(field), 0);
    struct Case {
        UINT msg;
        WPARAM wp;
        LPARAM lp;
        LRESULT result;
        const char* text;
    };
    // Each message in turn; SETPOS returns the previous position and clamps.
    const Case cases[] = {
        {UDM_SETRANGE32, 0, 5000, 0, ""},
        {UDM_SETPOS32, 0, 1234, 0, "1,234"},
        {UDM_SETPOS32, 0, 9000, 1234, "5,000"},
        {UDM_SETPOS, 0, MAKELONG(static_cast<WORD>(-3), 0), 5000, "0"},
        {UDM_SETRANGE, 0, MAKELONG(10, 20), 0, "0"}, // the range alone moves nothing
        {UDM_SETPOS, 0, 15, 0, "15"},
        {UDM_SETRANGE32, static_cast<WPARAM>(-50), -10, 0, "15"},
        {UDM_SETPOS32, 0, -20, 15, "-20"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SendMessageA(spin, c.msg, c.wp, c.lp), c.result) << c.msg << " " << c.lp;
        EXPECT_EQ(text(), c.text) << c.msg << " " << c.lp;
    }
    int lo = 0, hi = 0;
    SendMessageA(spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lo),
                 reinterpret_cast<LPARAM>(&hi));
    EXPECT_EQ(lo, -50);
    EXPECT_EQ(hi, -10);

    SetWindowTextA(field, "-1,2");
    BOOL error = FALSE;
    EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)), -12);
    EXPECT_FALSE(error) << "separators are skipped when reading";
    SetWindowTextA(field, "x");
    EXPECT_EQ(SendMessageA(spin, UDM_GETPOS, 0, 0), MAKELONG(static_cast<WORD>(-12), 1))
        << "unreadable: an error";

    SendMessageA(spin, UDM_SETRANGE32, 0, 5000);
    SetWindowLongA(spin, GWL_STYLE, GetWindowLongA(spin, GWL_STYLE) | UDS_NOTHOUSANDS);
    SendMessageA(spin, UDM_SETPOS32, 0, 4321);
    EXPECT_EQ(text(), "4321");

    // The default inverted range: Up goes toward the maximum, 0.
    HWND plain = CreateWindowExA(0, UPDOWN_CLASSA, "", WS_CHILD | WS_VISIBLE | UDS_WRAP, 10, 150,
                                 16, 20, parent, nullptr, nullptr, nullptr);
    SendMessageA(plain, UDM_SETPOS, 0, 50);
    SendMessageA(plain, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 2));
    SendMessageA(plain, WM_LBUTTONUP, 0, MAKELPARAM(8, 2));
    EXPECT_EQ(LOWORD(SendMessageA(plain, UDM_GETPOS, 0, 0)), 49);
    EXPECT_EQ(HIWORD(SendMessageA(plain, UDM_GETPOS, 0, 0)), 1)
        << "no buddy: GETPOS reports an error";
    SendMessageA(plain, UDM_SETPOS, 0, 0);
    SendMessageA(plain, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 2));
    SendMessageA(plain, WM_LBUTTONUP, 0, MAKELPARAM(8, 2));
    EXPECT_EQ(LOWORD(SendMessageA(plain, UDM_GETPOS, 0, 0)), 100)
        << "UDS_WRAP goes round to the other end";
}

TEST_F(UpDownTest, BadInputAndDestruction) {
    make();
    EXPECT_FALSE(SendMessageA(spin, UDM_SETACCEL, 0, 0));
    UDACCEL accel[4] = {};
    EXPECT_EQ(SendMessageA(spin, UDM_GETACCEL, 4, reinterpret_cast<LPARAM>(accel)), 3);
    EXPECT_EQ(accel[1].nSec, 2u);
    EXPECT_EQ(accel[1].nInc, 5u);
    EXPECT_EQ(SendMessageA(spin, UDM_SETBASE, 7, 0), 0) << "only 10 and 16";
    EXPECT_EQ(SendMessageA(spin, UDM_SETBUDDY, 0x4321, 0), reinterpret_cast<LRESULT>(field));
    EXPECT_EQ(SendMessageA(spin, UDM_GETBUDDY, 0, 0), 0) << "not a window: no buddy";
    WNDCLASSA edit_class{};
    GetClassInfoA(nullptr, "Edit", &edit_class);
    EXPECT_EQ(GetWindowLongPtrA(field, GWLP_WNDPROC),
              reinterpret_cast<LONG_PTR>(edit_class.lpfnWndProc))
        << "the old buddy's procedure is restored";

    SendMessageA(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(field), 0);
    SetWindowTextA(field, "5");
    SendMessageA(spin, UDM_SETRANGE32, 0, 10);
    DestroyWindow(spin);
    SetFocus(field);
    h.key(VK_UP);
    EXPECT_EQ(text(), "5") << "the destroyed up-down's keys are gone";
    EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, 0), 0);
    EXPECT_EQ(SendMessageA(spin, UDM_SETPOS32, 0, 3), 0);

    // The buddy goes first: the up-down steps on without it.
    make(UDS_SETBUDDYINT | UDS_ARROWKEYS);
    SendMessageA(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(field), 0);
    DestroyWindow(field);
    SetFocus(spin);
    h.key(VK_DOWN);
    EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, 0), 1)
        << "Down in the default inverted range counts up";
}
