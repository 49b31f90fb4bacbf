// Keyboard navigation through IsDialogMessageA: the tab order, the arrow
// keys inside groups, mnemonics (a hidden label's included), Enter, Escape,
// the default button's look, and controls that keep keys for themselves.
#include "dialog_support.h"
#include "msg_sequence.h"

#include <gtest/gtest.h>

using namespace dw::test;

namespace {

enum : int {
    kFirstEdit = 10,
    kApply = 11,
    kHiddenButton = 12,
    kDisabledButton = 13,
    kNameEdit = 20,
    kRed = 30,
    kGreen = 31,
    kBlue = 32,
    kCyan = 33,
    kHex = 40,
    kChips = 41,
};

// Z-order (and tab order) as listed.
TestTemplate navigation_template() {
    TestTemplate t("Navigation", 0, 0, 220, 120);
    t.add("TestEdit", kFirstEdit, "", 7, 7, 50, 12, WS_TABSTOP | WS_GROUP);
    t.add(WC_BUTTONA, kApply, "&Apply", 63, 7, 50, 14, WS_TABSTOP | WS_GROUP);
    t.add(WC_BUTTONA, kHiddenButton, "&Hidden", 63, 24, 50, 14, WS_TABSTOP, 0, /*hidden=*/true);
    t.add(WC_BUTTONA, kDisabledButton, "&Disabled", 63, 24, 50, 14, WS_TABSTOP | WS_DISABLED);
    t.add(WC_BUTTONA, IDOK, "OK", 119, 7, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP);
    t.add(WC_BUTTONA, IDCANCEL, "Cancel", 119, 24, 50, 14, WS_TABSTOP);
    t.add(WC_STATICA, 0xFFFF, "&Name", 7, 0, 8, 8, SS_LEFT | WS_GROUP, 0, /*hidden=*/true);
    t.add("TestEdit", kNameEdit, "", 7, 24, 50, 12, WS_TABSTOP);
    t.add(WC_BUTTONA, kRed, "Red", 7, 45, 40, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP);
    t.add(WC_BUTTONA, kGreen, "&Green", 7, 57, 40, 10, BS_AUTORADIOBUTTON);
    t.add(WC_BUTTONA, kBlue, "Blue", 7, 69, 40, 10, BS_AUTORADIOBUTTON | WS_DISABLED);
    t.add(WC_BUTTONA, kCyan, "Cyan", 7, 81, 40, 10, BS_AUTORADIOBUTTON);
    t.add(WC_BUTTONA, kHex, "He&x", 63, 45, 40, 10, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP);
    t.add(WC_BUTTONA, kChips, "Fish && &Chips", 63, 57, 60, 10, BS_AUTOCHECKBOX);
    return t;
}

struct Command {
    WPARAM wp;
    LPARAM lp;
};

class Navigation : public ::testing::Test {
  protected:
    void SetUp() override {
        register_fake_controls();
        dialog_handler() = [this](HWND, UINT m, WPARAM wp, LPARAM lp) -> INT_PTR {
            if (m == WM_COMMAND)
                commands.push_back({wp, lp});
            return m == WM_INITDIALOG;
        };
        dlg = CreateDialogIndirectParamA(nullptr, tmpl.get(), nullptr, test_dialog_proc, 0);
        ASSERT_TRUE(dlg);
        h.pump();
    }
    void TearDown() override { dialog_handler() = nullptr; }

    HWND item(int id) { return GetDlgItem(dlg, id); }
    int focus_id() { return GetFocus() ? GetDlgCtrlID(GetFocus()) : -1; }
    void key(unsigned vk, unsigned ch = 0, unsigned mods = 0) { dialog_key(h, dlg, vk, ch, mods); }
    bool has_default_look(int id) {
        return (GetWindowLongA(item(id), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    }

    Harness h;
    TestTemplate tmpl = navigation_template();
    HWND dlg = nullptr;
    std::vector<Command> commands;
};

constexpr unsigned kShift = dw::display::kModShift;
constexpr unsigned kAlt = dw::display::kModAlt;

} // namespace

TEST_F(Navigation, TabVisitsVisibleEnabledTabStopsInTemplateOrderAndWraps) {
    ASSERT_EQ(focus_id(), kFirstEdit);
    const int forward[] = {kApply, IDOK, IDCANCEL, kNameEdit, kRed, kHex, kFirstEdit};
    for (int id : forward) {
        key(VK_TAB, '\t');
        EXPECT_EQ(focus_id(), id);
    }
    const int backward[] = {kHex, kRed, kNameEdit, IDCANCEL, IDOK, kApply, kFirstEdit};
    for (int id : backward) {
        key(VK_TAB, '\t', kShift);
        EXPECT_EQ(focus_id(), id);
    }
    EXPECT_TRUE(commands.empty());
}

TEST_F(Navigation, TabIntoAnEditSelectsItsWholeText) {
    SetFocus(item(IDCANCEL));
    MsgLog log;
    log.watch(item(kNameEdit), "edit");
    key(VK_TAB, '\t');
    // Tab from Cancel to the edit: WM_NEXTDLGCTL selects all, then focuses;
    // the key's release goes to the new focus.
    static const Expected kTabIntoEdit[] = {
        {"edit", EM_SETSEL, kWparam | kLparam, 0, -1},
        {"edit", WM_SETFOCUS},
        {"edit", WM_KEYUP, kWparam, VK_TAB},
    };
    EXPECT_SEQUENCE(log, kTabIntoEdit);
}

TEST_F(Navigation, ArrowsMoveInsideTheGroupSkippingDisabledAndClickAutoRadioButtons) {
    SendMessageA(item(kRed), BM_SETCHECK, BST_CHECKED, 0);
    SetFocus(item(kRed));
    key(VK_DOWN);
    EXPECT_EQ(focus_id(), kGreen);
    EXPECT_EQ(IsDlgButtonChecked(dlg, kGreen), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dlg, kRed), BST_UNCHECKED);
    key(VK_DOWN); // Blue is disabled
    EXPECT_EQ(focus_id(), kCyan);
    key(VK_RIGHT); // the group's end wraps to its start
    EXPECT_EQ(focus_id(), kRed);
    key(VK_UP);
    EXPECT_EQ(focus_id(), kCyan);
    EXPECT_EQ(IsDlgButtonChecked(dlg, kCyan), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dlg, kRed), BST_UNCHECKED);
    // The arrows clicked the buttons: the dialog heard each of them.
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back().wp, MAKEWPARAM(kCyan, BN_CLICKED));
    EXPECT_EQ(commands.back().lp, reinterpret_cast<LPARAM>(item(kCyan)));
    // Check boxes move the focus only.
    SetFocus(item(kHex));
    key(VK_DOWN);
    EXPECT_EQ(focus_id(), kChips);
    EXPECT_EQ(IsDlgButtonChecked(dlg, kChips), BST_UNCHECKED);
    EXPECT_EQ(GetNextDlgGroupItem(dlg, item(kChips), FALSE), item(kHex));
    EXPECT_EQ(GetNextDlgGroupItem(dlg, item(kRed), TRUE), item(kCyan));
}

TEST_F(Navigation, AHiddenLabelsMnemonicMovesTheFocusToTheNextTabStop) {
    SetFocus(item(kApply));
    MsgLog log;
    log.watch(item(kNameEdit), "edit");
    key('N', 'n', kAlt);
    EXPECT_EQ(focus_id(), kNameEdit);
    // Alt+N: the label passes its mnemonic to the edit after it, which gets
    // its text selected and the focus; the label never has the focus.
    static const Expected kLabelMnemonic[] = {
        {"edit", EM_SETSEL, kWparam | kLparam, 0, -1},
        {"edit", WM_SETFOCUS},
        {"edit", WM_SYSKEYUP, kWparam, 'N'},
    };
    EXPECT_SEQUENCE(log, kLabelMnemonic);
    // A plain letter is a mnemonic too while the focus wants no characters…
    SetFocus(item(kApply));
    key('N', 'n');
    EXPECT_EQ(focus_id(), kNameEdit);
    // …but an edit keeps its characters.
    SetFocus(item(kFirstEdit));
    key('N', 'n');
    EXPECT_EQ(focus_id(), kFirstEdit);
    EXPECT_TRUE(commands.empty());
}

TEST_F(Navigation, AButtonsMnemonicClicksIt) {
    struct Case {
        char letter;
        unsigned mods;
        int id;
    } cases[] = {
        {'a', kAlt, kApply},          // a push button
        {'A', kAlt | kShift, kApply}, // case does not matter
        {'g', kAlt, kGreen},          // a radio button is checked
        {'x', kAlt, kHex},            // a check box toggles
        {'c', kAlt, kChips},          // "&&" is a literal ampersand
    };
    for (const Case& c : cases) {
        commands.clear();
        key(static_cast<unsigned>(toupper(c.letter)), static_cast<unsigned>(c.letter), c.mods);
        ASSERT_EQ(commands.size(), 1u) << c.letter;
        EXPECT_EQ(commands[0].wp, MAKEWPARAM(c.id, BN_CLICKED)) << c.letter;
        EXPECT_EQ(focus_id(), c.id) << c.letter;
    }
    EXPECT_EQ(IsDlgButtonChecked(dlg, kGreen), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dlg, kHex), BST_CHECKED);
    // Hidden and disabled buttons do not answer to their mnemonics.
    commands.clear();
    key('H', 'h', kAlt);
    key('D', 'd', kAlt);
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(h.display().beeps().size(), 2u) << "an Alt+letter nobody takes beeps";
}

TEST_F(Navigation, EnterSendsTheDefaultCommandOrTheFocusedButtonsAndEscapeCancels) {
    struct Case {
        int focus;
        WPARAM expected;
    } cases[] = {
        {kFirstEdit, MAKEWPARAM(IDOK, BN_CLICKED)}, // the default button's command
        {kHex, MAKEWPARAM(IDOK, BN_CLICKED)},
        {IDCANCEL, MAKEWPARAM(IDCANCEL, BN_CLICKED)}, // a focused push button is clicked
        {kApply, MAKEWPARAM(kApply, BN_CLICKED)},
    };
    for (const Case& c : cases) {
        SendMessageA(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(item(c.focus)), TRUE);
        commands.clear();
        key(VK_RETURN, '\r');
        ASSERT_EQ(commands.size(), 1u) << c.focus;
        EXPECT_EQ(commands[0].wp, c.expected) << c.focus;
        EXPECT_EQ(commands[0].lp, reinterpret_cast<LPARAM>(item(LOWORD(c.expected)))) << c.focus;
    }
    // DM_SETDEFID moves the default; a disabled default falls back to IDOK
    // without a button.
    SendMessageA(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(item(kFirstEdit)), TRUE);
    SendMessageA(dlg, DM_SETDEFID, kApply, 0);
    EXPECT_EQ(SendMessageA(dlg, DM_GETDEFID, 0, 0), MAKELRESULT(kApply, DC_HASDEFID));
    commands.clear();
    key(VK_RETURN, '\r');
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wp, MAKEWPARAM(kApply, BN_CLICKED));
    SendMessageA(dlg, DM_SETDEFID, kDisabledButton, 0);
    commands.clear();
    key(VK_RETURN, '\r');
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wp, static_cast<WPARAM>(IDOK));

    commands.clear();
    key(VK_ESCAPE, 27);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wp, static_cast<WPARAM>(IDCANCEL));
    EXPECT_EQ(commands[0].lp, reinterpret_cast<LPARAM>(item(IDCANCEL)));
}

TEST_F(Navigation, TheDefaultLookFollowsTheFocusAmongPushButtonsAndReturns) {
    EXPECT_EQ(SendMessageA(dlg, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
    EXPECT_TRUE(has_default_look(IDOK));
    key(VK_TAB, '\t'); // to Apply
    EXPECT_TRUE(has_default_look(kApply));
    EXPECT_FALSE(has_default_look(IDOK));
    key(VK_TAB, '\t'); // to OK
    EXPECT_TRUE(has_default_look(IDOK));
    EXPECT_FALSE(has_default_look(kApply));
    key(VK_TAB, '\t'); // to Cancel
    EXPECT_TRUE(has_default_look(IDCANCEL));
    EXPECT_FALSE(has_default_look(IDOK));
    key(VK_TAB, '\t'); // to the edit: back to the dialog's default button
    EXPECT_TRUE(has_default_look(IDOK));
    EXPECT_FALSE(has_default_look(IDCANCEL));
    // A click moves it too.
    dialog_click(h, dlg, item(kApply));
    EXPECT_EQ(focus_id(), kApply);
    EXPECT_TRUE(has_default_look(kApply));
    EXPECT_FALSE(has_default_look(IDOK));
    // The default id itself never moved.
    EXPECT_EQ(SendMessageA(dlg, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
}

TEST_F(Navigation, AControlThatAsksForAKeyThroughItsDialogCodeGetsIt) {
    struct Case {
        LONG_PTR code;
        unsigned vk, ch;
        bool control_gets_it;
    } cases[] = {
        {DLGC_WANTTAB, VK_TAB, '\t', true},        {0, VK_TAB, '\t', false},
        {DLGC_WANTARROWS, VK_DOWN, 0, true},       {0, VK_DOWN, 0, false},
        {DLGC_WANTALLKEYS, VK_RETURN, '\r', true}, {DLGC_WANTALLKEYS, VK_ESCAPE, 27, true},
        {DLGC_WANTARROWS, VK_RETURN, '\r', false}, {DLGC_WANTCHARS, VK_ESCAPE, 27, false},
    };
    TestTemplate t("Codes", 0, 0, 100, 60);
    t.add("TestCode", 50, "", 7, 7, 40, 12, WS_TABSTOP | WS_GROUP);
    t.add("TestCode", 51, "", 7, 27, 40, 12, WS_TABSTOP);
    HWND d = CreateDialogIndirectParamA(nullptr, t.get(), nullptr, test_dialog_proc, 0);
    ASSERT_TRUE(d);
    HWND ctl = GetDlgItem(d, 50);
    for (const Case& c : cases) {
        SetWindowLongPtrA(ctl, GWLP_USERDATA, c.code);
        SetFocus(ctl);
        commands.clear();
        MsgLog log;
        log.watch(ctl, "ctl");
        log.only({WM_KEYDOWN});
        dialog_key(h, d, c.vk, c.ch);
        const bool got = !log.of(WM_KEYDOWN).empty();
        const bool moves = c.vk == VK_TAB || c.vk == VK_DOWN;
        EXPECT_EQ(got, c.control_gets_it) << "code " << c.code << " key " << c.vk;
        // What the dialog does with a key it takes: Tab and the arrows move
        // the focus, Enter and Escape become commands.
        EXPECT_EQ(GetFocus(), !c.control_gets_it && moves ? GetDlgItem(d, 51) : ctl)
            << "code " << c.code << " key " << c.vk;
        EXPECT_EQ(commands.size(), !c.control_gets_it && !moves ? 1u : 0u)
            << "code " << c.code << " key " << c.vk;
    }
}

TEST(DialogNavigationBadInput, DestroyedAndForeignWindowsGetWin32sFailureValues) {
    Harness h;
    register_fake_controls();
    TestTemplate t = navigation_template();
    HWND dlg = CreateDialogIndirectParamA(nullptr, t.get(), nullptr, test_dialog_proc, 0);
    ASSERT_TRUE(dlg);
    HWND button = GetDlgItem(dlg, kApply);
    HWND other = create_test_window("other", WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
    // A message for another window is none of the dialog's business.
    MSG msg{other, WM_KEYDOWN, VK_TAB, 0, 0, {}};
    EXPECT_FALSE(IsDialogMessageA(dlg, &msg));
    EXPECT_FALSE(GetNextDlgTabItem(dlg, other, FALSE) == other);
    EXPECT_FALSE(GetNextDlgGroupItem(dlg, other, FALSE));
    DestroyWindow(dlg);
    msg.hwnd = button;
    EXPECT_FALSE(IsDialogMessageA(dlg, &msg));
    EXPECT_FALSE(GetNextDlgTabItem(dlg, nullptr, FALSE));
    EXPECT_FALSE(GetNextDlgGroupItem(dlg, nullptr, FALSE));
    EXPECT_FALSE(EndDialog(dlg, 1));
    RECT r{0, 0, 4, 8};
    EXPECT_FALSE(MapDialogRect(dlg, &r));
    EXPECT_FALSE(MapDialogRect(other, &r)) << "not a dialog";
    EXPECT_EQ(SendDlgItemMessageA(dlg, kApply, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessageA(button, BM_CLICK, 0, 0), 0);
    EXPECT_EQ(IsDlgButtonChecked(dlg, kHex), 0u);
    EXPECT_FALSE(CheckRadioButton(dlg, kRed, kCyan, kGreen));
    char text[8] = "junk";
    EXPECT_EQ(GetDlgItemTextA(dlg, kApply, text, sizeof text), 0u);
    EXPECT_STREQ(text, "");
    BOOL ok = TRUE;
    EXPECT_EQ(GetDlgItemInt(dlg, kApply, &ok, TRUE), 0u);
    EXPECT_FALSE(ok);
}
