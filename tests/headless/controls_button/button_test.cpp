// The "Button" control: when it clicks (mouse release inside, space bar),
// what automatic buttons do with their check before the parent hears of it,
// radio groups, owner drawing, check states out of range, dialog codes, and
// the colours it asks its parent for.
#include "harness.h"
#include "msg_sequence.h"

#include "win32/controls.h"
#include "win32/dialogs.h"

#include <gtest/gtest.h>

using namespace dw::test;

namespace {

// One WM_DRAWITEM cut down to the two fields whose order the tests check. The defaulted comparison
// lets a whole vector of them be compared with an expected list.
struct Draw {
    UINT action, state;
    bool operator==(const Draw&) const = default;
};

// Each test makes real buttons on a real parent window, drives them with the harness's mouse and
// keyboard, and reads what the parent recorded. The records pile up until a test clears them, so a
// count covers everything since the last clear.
class ButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The handler reaches the fixture through the captured pointer. It gets its window as an
        // argument, so it does not depend on the parent member being assigned yet.
        parent = create_test_window("parent", WS_POPUP | WS_VISIBLE, {100, 100, 500, 400}, nullptr,
                                    [this](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                                        return parent_proc(w, m, wp, lp);
                                    });
        ASSERT_TRUE(parent);
        h.pump();
    }

    LRESULT parent_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
        // The armed destruction comes before the normal handling and bypasses it, so a WM_COMMAND
        // has to be recorded here or the test would count none.
        if (m == destroy_at && doomed) {
            if (m == WM_COMMAND)
                commands.push_back(wp);
            HWND b = doomed;
            // Disarmed before DestroyWindow, because destroying a window can send the parent more
            // messages and the handler would then come back in with the same button.
            doomed = nullptr;
            DestroyWindow(b);
            return 0;
        }
        switch (m) {
        case WM_DRAWITEM: {
            const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
            draws.push_back({dis->itemAction, dis->itemState});
            // The struct belongs to the sender and is good for the length of the message, so it is
            // copied. The copied hDC can later be tested for null but not drawn on.
            last_draw = *dis;
            return TRUE;
        }
        case WM_COMMAND:
            commands.push_back(wp);
            // Asks the button for its check while it is still inside its notification. This is
            // what lets a test tell a check changed before the parent hears from one changed
            // afterwards.
            if (HWND from = reinterpret_cast<HWND>(lp))
                check_at_command = static_cast<UINT>(SendMessageA(from, BM_GETCHECK, 0, 0));
            return 0;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            colour_requests.push_back(m);
            // With no brush set, the default procedure picks the colours, so tests that are not
            // about colour see the ordinary look.
            if (brush)
                return reinterpret_cast<LRESULT>(brush);
            return DefWindowProcA(w, m, wp, lp);
        default:
            return DefWindowProcA(w, m, wp, lp);
        }
    }

    // The rectangle holds edges in the parent's client coordinates, not a size: the default {10,
    // 10, 100, 33} makes a button 90 wide and 23 high. For a child window the menu argument
    // carries the control id, which comes back in the low word of WM_COMMAND's wParam.
    HWND make(DWORD style, const char* text = "Button", int id = 100, RECT r = {10, 10, 100, 33}) {
        return CreateWindowExA(0, WC_BUTTONA, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                               r.right - r.left, r.bottom - r.top, parent,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr,
                               nullptr);
    }
    POINT centre(HWND b) {
        RECT r = h.window_rect(b);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void click(HWND b) {
        POINT p = centre(b);
        h.click(p.x, p.y);
    }
    // The full state word: check, pushed and focus bits together. Tests that care about one bit
    // mask it; the others compare the whole word, so a stray bit fails them.
    UINT state(HWND b) { return static_cast<UINT>(SendMessageA(b, BM_GETSTATE, 0, 0)); }

    Harness h;
    HWND parent = nullptr;
    std::vector<Draw> draws;
    DRAWITEMSTRUCT last_draw{};
    std::vector<WPARAM> commands;
    std::vector<UINT> colour_requests;
    // The check seen at the latest WM_COMMAND that named a control. Clearing commands does not
    // reset it, so it means something only once a new command has been counted.
    UINT check_at_command = 0;
    // Handed to the buttons for both colour messages while it is set. The test that creates it
    // also deletes it and sets this back to null.
    HBRUSH brush = nullptr;
    UINT destroy_at = 0;   // the message from which the parent destroys
    HWND doomed = nullptr; // this button
};

} // namespace

TEST_F(ButtonTest, AClickTakesTheFocusPushesAndNotifiesOnRelease) {
    HWND b = make(BS_PUSHBUTTON);
    MsgLog log;
    log.watch(b, "button");
    log.watch(parent, "parent");
    // Painting, hit-test and other traffic is filtered out, so the expected list holds just the
    // messages whose order matters.
    log.only({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_SETFOCUS, WM_KILLFOCUS, BM_SETSTATE,
              WM_CAPTURECHANGED, WM_COMMAND});
    click(b);
    // A mouse click on a push button: focus, pushed in, released, capture
    // given back, then BN_CLICKED to the parent.
    static const Expected kClick[] = {
        {"button", WM_LBUTTONDOWN},
        {"parent", WM_KILLFOCUS},
        {"button", WM_SETFOCUS},
        {"button", BM_SETSTATE, kWparam, TRUE},
        {"button", WM_LBUTTONUP},
        {"button", BM_SETSTATE, kWparam, FALSE},
        {"button", WM_CAPTURECHANGED},
        {"parent", WM_COMMAND, kWparam | kLparam, MAKEWPARAM(100, BN_CLICKED),
         reinterpret_cast<LPARAM>(b)},
    };
    EXPECT_SEQUENCE(log, kClick);
    EXPECT_EQ(GetCapture(), nullptr);
    // Compared without a mask: the focus stays after the click, while the pushed bit must be gone.
    EXPECT_EQ(state(b), static_cast<UINT>(BST_FOCUS));
}

TEST_F(ButtonTest, OnlyAReleaseInsideClicksAndTheButtonShowsWhetherItWould) {
    HWND b = make(BS_PUSHBUTTON);
    const POINT in = centre(b);
    const RECT r = h.window_rect(b);
    h.move_to(in.x, in.y);
    h.press();
    EXPECT_EQ(state(b) & BST_PUSHED, static_cast<UINT>(BST_PUSHED));
    // The pointer is now over no part of the button, which still hears of the move because it took
    // the capture on the press.
    h.move_to(r.right + 20, in.y);
    EXPECT_EQ(state(b) & BST_PUSHED, 0u) << "moved out: shown released";
    h.release();
    EXPECT_TRUE(commands.empty());
    // A release outside gives the capture back too, though it notifies nobody.
    EXPECT_EQ(GetCapture(), nullptr);

    h.move_to(in.x, in.y);
    h.press();
    h.move_to(r.right + 20, in.y);
    h.move_to(in.x, in.y);
    EXPECT_EQ(state(b) & BST_PUSHED, static_cast<UINT>(BST_PUSHED)) << "back in: pushed again";
    h.release();
    // The first half left the list empty, so this single entry comes from the second release.
    EXPECT_EQ(commands, (std::vector<WPARAM>{MAKEWPARAM(100, BN_CLICKED)}));
}

TEST_F(ButtonTest, SpacePushesOnKeyDownAndClicksOnKeyUp) {
    HWND b = make(BS_PUSHBUTTON);
    SetFocus(b);
    // Key down and key up are injected separately, with a pump after each, so that the state
    // between them can be inspected.
    h.display().inject_key(VK_SPACE, ' ', true);
    h.pump();
    EXPECT_EQ(state(b) & BST_PUSHED, static_cast<UINT>(BST_PUSHED));
    EXPECT_TRUE(commands.empty());
    h.display().inject_key(VK_SPACE, 0, false);
    h.pump();
    EXPECT_EQ(state(b) & BST_PUSHED, 0u);
    EXPECT_EQ(commands, (std::vector<WPARAM>{MAKEWPARAM(100, BN_CLICKED)}));
    // The focus leaving while the space bar is down clicks nothing.
    h.display().inject_key(VK_SPACE, ' ', true);
    h.pump();
    // The parent now has the focus and receives the key-up. The count below stays at the one click
    // from the first half, and the state of 0 shows that losing the focus also cleared the pushed
    // bit.
    SetFocus(parent);
    h.display().inject_key(VK_SPACE, 0, false);
    h.pump();
    EXPECT_EQ(commands.size(), 1u);
    EXPECT_EQ(state(b), 0u);
}

TEST_F(ButtonTest, AutomaticButtonsChangeTheirCheckBeforeTheParentHears) {
    struct Case {
        DWORD style;
        UINT checks[3]; // after one, two and three clicks
    } cases[] = {
        {BS_AUTOCHECKBOX, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
        {BS_AUTOCHECKBOX | BS_PUSHLIKE, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
        {BS_AUTO3STATE, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}},
        {BS_CHECKBOX, {BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED}}, // the parent decides
        {BS_AUTORADIOBUTTON, {BST_CHECKED, BST_CHECKED, BST_CHECKED}},
    };
    for (const Case& c : cases) {
        // A new button for each style, so each row starts from unchecked. BS_AUTO3STATE, for
        // example, goes 0, 1, 2 and back to 0 over its three clicks.
        HWND b = make(c.style);
        for (UINT expected : c.checks) {
            commands.clear();
            click(b);
            // Far apart in time: each click is a click, not a double click.
            h.advance(1000);
            ASSERT_EQ(commands.size(), 1u) << "style " << c.style;
            EXPECT_EQ(commands[0], MAKEWPARAM(100, BN_CLICKED));
            EXPECT_EQ(check_at_command, expected) << "style " << c.style;
            // Asked again after the click is over: the value the parent saw is also the final one.
            EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), static_cast<LRESULT>(expected));
        }
        DestroyWindow(b);
    }
}

TEST_F(ButtonTest, AnAutoRadioButtonUnchecksTheOtherAutoRadioButtonsOfItsGroupOnly) {
    // WS_GROUP starts a group that runs, in creation order, to the next control with that style.
    // So Before stands alone, A, B, C and Manual form one group, and After starts the next.
    HWND before = make(BS_AUTORADIOBUTTON | WS_GROUP, "Before", 1, {10, 0, 100, 10});
    HWND a = make(BS_AUTORADIOBUTTON | WS_GROUP, "A", 2, {10, 20, 100, 35});
    HWND b = make(BS_AUTORADIOBUTTON, "B", 3, {10, 40, 100, 55});
    HWND c = make(BS_AUTORADIOBUTTON, "C", 4, {10, 60, 100, 75});
    HWND manual = make(BS_RADIOBUTTON, "Manual", 5, {10, 80, 100, 95});
    HWND after = make(BS_AUTORADIOBUTTON | WS_GROUP, "After", 6, {10, 100, 100, 115});
    // Checked by message before the log starts watching. Setting a check this way leaves the rest
    // of the group alone, which is why A and Manual can both be checked here.
    for (HWND r : {before, a, manual, after})
        SendMessageA(r, BM_SETCHECK, BST_CHECKED, 0);
    MsgLog log;
    log.watch(before, "before");
    log.watch(a, "a");
    log.watch(b, "b");
    log.watch(c, "c");
    log.watch(manual, "manual");
    log.watch(after, "after");
    log.watch(parent, "parent");
    log.only({BM_SETCHECK, WM_COMMAND});
    click(b);
    // A click on B: B checks itself, the other automatic radio buttons of
    // its group (A to Manual) are unchecked, then the parent hears.
    static const Expected kRadioClick[] = {
        {"b", BM_SETCHECK, kWparam, BST_CHECKED},
        {"a", BM_SETCHECK, kWparam, BST_UNCHECKED},
        {"c", BM_SETCHECK, kWparam, BST_UNCHECKED},
        {"parent", WM_COMMAND, kWparam, MAKEWPARAM(3, BN_CLICKED)},
    };
    // C is told to uncheck although it already was unchecked, while Manual, watched as well, gets
    // no BM_SETCHECK at all.
    EXPECT_SEQUENCE(log, kRadioClick);
    EXPECT_EQ(SendMessageA(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(manual, BM_GETCHECK, 0, 0), BST_CHECKED) << "not automatic: left alone";
    EXPECT_EQ(SendMessageA(before, BM_GETCHECK, 0, 0), BST_CHECKED) << "another group";
    EXPECT_EQ(SendMessageA(after, BM_GETCHECK, 0, 0), BST_CHECKED) << "another group";
}

TEST_F(ButtonTest, OwnerDrawnButtonsTellTheParentWhatChangedAndHowTheyAre) {
    HWND b = make(BS_OWNERDRAW, "", 7);
    h.pump();
    ASSERT_FALSE(draws.empty());
    // The last draw is examined rather than the whole list, so the number of paints at the start
    // does not matter.
    EXPECT_EQ(draws.back(), (Draw{ODA_DRAWENTIRE, 0}));
    EXPECT_EQ(last_draw.CtlType, static_cast<UINT>(ODT_BUTTON));
    EXPECT_EQ(last_draw.CtlID, 7u);
    EXPECT_EQ(last_draw.hwndItem, b);
    EXPECT_TRUE(last_draw.hDC);
    RECT client;
    GetClientRect(b, &client);
    EXPECT_TRUE(EqualRect(&last_draw.rcItem, &client));

    // From here the list is compared whole, so the initial paints have to go.
    draws.clear();
    const POINT p = centre(b);
    h.move_to(p.x, p.y);
    h.press();
    h.release();
    // Press and release: the focus arrives, the button goes in and out,
    // each drawn at once with its state.
    const std::vector<Draw> kPressRelease = {
        {ODA_FOCUS, ODS_FOCUS},
        {ODA_SELECT, ODS_FOCUS | ODS_SELECTED},
        {ODA_SELECT, ODS_FOCUS},
    };
    EXPECT_EQ(draws, kPressRelease);
    EXPECT_EQ(commands, (std::vector<WPARAM>{MAKEWPARAM(7, BN_CLICKED)}));

    draws.clear();
    EnableWindow(b, FALSE);
    h.pump();
    // Disabling it: the focus leaves, then it is drawn disabled. Buttons
    // report ODS_DISABLED; ODS_GRAYED belongs to menus.
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].action, static_cast<UINT>(ODA_FOCUS));
    // The mask leaves out ODS_DISABLED, so this first draw may or may not already carry it. The
    // second draw must match exactly.
    EXPECT_EQ(draws[0].state & (ODS_FOCUS | ODS_SELECTED | ODS_GRAYED), 0u);
    EXPECT_EQ(draws[1], (Draw{ODA_DRAWENTIRE, ODS_DISABLED}));

    // A quick second click on an owner-drawn button is a double click.
    EnableWindow(b, TRUE);
    // Enough time passes that the earlier press cannot pair with the first click below and turn it
    // into a double click.
    h.advance(1000);
    commands.clear();
    click(b);
    click(b);
    EXPECT_EQ(commands,
              (std::vector<WPARAM>{MAKEWPARAM(7, BN_CLICKED), MAKEWPARAM(7, BN_DOUBLECLICKED)}));
}

TEST_F(ButtonTest, BmSetCheckKeepsToWhatEachKindCanShow) {
    struct Case {
        DWORD style;
        WPARAM set;
        LRESULT got;
    } cases[] = {
        {BS_AUTOCHECKBOX, BST_CHECKED, BST_CHECKED},
        {BS_AUTOCHECKBOX, BST_INDETERMINATE, BST_CHECKED},
        {BS_AUTOCHECKBOX, 0xFFFF, BST_CHECKED},
        {BS_3STATE, BST_INDETERMINATE, BST_INDETERMINATE},
        {BS_3STATE, 7, BST_INDETERMINATE},
        {BS_AUTORADIOBUTTON, 5, BST_CHECKED},
        {BS_PUSHBUTTON, BST_CHECKED, BST_UNCHECKED},
        {BS_GROUPBOX, BST_CHECKED, BST_UNCHECKED},
        {BS_OWNERDRAW, BST_CHECKED, BST_UNCHECKED},
    };
    // Values too high for a kind come down to its highest state: 7 becomes 2 on a three-state
    // button, and 0xFFFF becomes 1 on a check box. Kinds without a check stay at 0.
    for (const Case& c : cases) {
        HWND b = make(c.style);
        EXPECT_EQ(SendMessageA(b, BM_SETCHECK, c.set, 0), 0);
        EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), c.got)
            << "style " << c.style << " set " << c.set;
        DestroyWindow(b);
    }
    HWND b = make(BS_AUTOCHECKBOX);
    SendMessageA(b, BM_SETCHECK, BST_CHECKED, 0);
    SetFocus(b);
    SendMessageA(b, BM_SETSTATE, TRUE, 0);
    // Check, pushed and focus are separate bits of one word: 1 + 4 + 8 = 13 here, and 9 once the
    // push is taken back.
    EXPECT_EQ(state(b), static_cast<UINT>(BST_CHECKED | BST_FOCUS | BST_PUSHED));
    SendMessageA(b, BM_SETSTATE, FALSE, 0);
    EXPECT_EQ(state(b), static_cast<UINT>(BST_CHECKED | BST_FOCUS));
    EXPECT_TRUE(commands.empty()) << "setting states from code notifies nobody";
}

TEST_F(ButtonTest, DialogCodesAndHitTestsFollowTheKind) {
    struct Case {
        DWORD style;
        LRESULT code;
    } cases[] = {
        {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {BS_AUTOCHECKBOX, DLGC_BUTTON},
        {BS_AUTOCHECKBOX | BS_PUSHLIKE, DLGC_BUTTON},
        {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_OWNERDRAW, DLGC_BUTTON},
        {BS_GROUPBOX, DLGC_STATIC},
    };
    for (const Case& c : cases) {
        HWND b = make(c.style);
        EXPECT_EQ(SendMessageA(b, WM_GETDLGCODE, 0, 0), c.code) << "style " << c.style;
        DestroyWindow(b);
    }
    // A group box is transparent to the mouse: the click reaches the parent.
    HWND group = make(BS_GROUPBOX, "Group", 9, {10, 10, 200, 150});
    MsgLog log;
    log.watch(parent, "parent");
    log.only({WM_LBUTTONDOWN});
    click(group);
    EXPECT_EQ(log.of(WM_LBUTTONDOWN).size(), 1u);
    // The zero lParam stands for the screen's origin, which lies outside the box, so the answer
    // does not depend on the point.
    EXPECT_EQ(SendMessageA(group, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
}

TEST_F(ButtonTest, PushButtonsAskForButtonColoursAndTheOthersPaintOnTheStaticBrush) {
    brush = CreateSolidBrush(RGB(255, 0, 0));
    // Both buttons have empty labels, so no text can cover the pixels sampled below.
    HWND push = make(BS_PUSHBUTTON, "", 1, {10, 10, 100, 33});
    HWND check = make(BS_AUTOCHECKBOX, "", 2, {10, 50, 100, 70});
    h.pump();
    // The first paint has already asked for colours. Clearing the list and then forcing one
    // immediate repaint makes it possible to expect exactly one request.
    colour_requests.clear();
    InvalidateRect(push, nullptr, TRUE);
    UpdateWindow(push);
    EXPECT_EQ(colour_requests, (std::vector<UINT>{WM_CTLCOLORBTN}));
    colour_requests.clear();
    InvalidateRect(check, nullptr, TRUE);
    UpdateWindow(check);
    EXPECT_EQ(colour_requests, (std::vector<UINT>{WM_CTLCOLORSTATIC}));
    // The check box's background is the parent's brush; a push button's face
    // keeps the system colour, as the classic look has it.
    EXPECT_EQ(h.client_pixel(check, 80, 10), RGB(255, 0, 0));
    EXPECT_EQ(h.client_pixel(push, 45, 11), GetSysColor(COLOR_BTNFACE));
    DeleteObject(brush);
    // Cleared along with the deletion, so that a later paint is not handed a dead brush.
    brush = nullptr;
}

TEST_F(ButtonTest, DisabledAndDestroyedButtonsClickNothing) {
    HWND b = make(BS_AUTOCHECKBOX);
    EnableWindow(b, FALSE);
    click(b);
    SendMessageA(b, BM_CLICK, 0, 0);
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EnableWindow(b, TRUE);
    SendMessageA(b, BM_CLICK, 0, 0);
    EXPECT_EQ(commands, (std::vector<WPARAM>{MAKEWPARAM(100, BN_CLICKED)}));
    // One BM_CLICK on the enabled button gives checked, so the attempts while it was disabled left
    // no toggle behind.
    EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), BST_CHECKED);
    DestroyWindow(b);
    // The handle is stale from here on: messages sent to it return 0, and the command count stays
    // at one.
    EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessageA(b, BM_SETCHECK, BST_CHECKED, 0), 0);
    EXPECT_EQ(SendMessageA(b, BM_CLICK, 0, 0), 0);
    EXPECT_EQ(commands.size(), 1u);
}

// The parent may destroy the button from anything the button sends it in
// the middle of a click: the button stops there, unharmed.
TEST_F(ButtonTest, DestroyedFromItsOwnRequest) {
    struct Case {
        DWORD style;
        UINT at;
    } cases[] = {
        {BS_AUTOCHECKBOX, WM_CTLCOLORSTATIC},
        {BS_PUSHBUTTON, WM_CTLCOLORBTN},
        {BS_OWNERDRAW, WM_DRAWITEM},
        {BS_AUTOCHECKBOX, WM_COMMAND},
    };
    for (const Case& c : cases) {
        HWND b = make(c.style);
        // The first paint must be over before the destruction is armed. Otherwise its own colour
        // or draw request would destroy the button before the click began.
        h.pump();
        commands.clear();
        destroy_at = c.at;
        doomed = b;
        click(b);
        EXPECT_FALSE(IsWindow(b)) << "style " << c.style << " message " << c.at;
        // Destroyed at a colour or draw request, the button is gone while still being pressed and
        // never notifies. Destroyed at WM_COMMAND, it has sent its one notification, which the
        // parent's handler recorded first.
        EXPECT_EQ(commands.size(), c.at == WM_COMMAND ? 1u : 0u) << "style " << c.style;
        // The button held the capture when the press was cut short; destroying it must not leave
        // the mouse captured.
        EXPECT_EQ(GetCapture(), nullptr);
        // The next case clicks the same spot, so time is moved on to keep the two clicks from
        // counting as a pair.
        h.advance(1000);
    }
}
