// The order of the edit control's notifications: text writes, typing,
// nested rewrites from an EN_UPDATE handler, focus, the limit.
#include "edit_fixture.h"

using namespace dw::test;

namespace {
constexpr WPARAM cmd(WORD code) {
    return MAKEWPARAM(kEditId, code);
}
} // namespace

TEST_F(EditTest, SetWindowTextNotifiesBeforeReturningEvenWhenUnchanged) {
    make(ES_AUTOHSCROLL, "7");
    record();
    SetWindowTextA(edit, "12");
    // SetWindowTextA: the text message, then EN_UPDATE and EN_CHANGE inside it.
    static const Expected kSetText[] = {
        {"edit", WM_SETTEXT},
        {"parent", WM_COMMAND, kWparam, cmd(EN_UPDATE)},
        {"parent", WM_COMMAND, kWparam, cmd(EN_CHANGE)},
    };
    EXPECT_SEQUENCE(log, kSetText); // checked before any pumping: the call has just returned
    EXPECT_EQ(text_of(edit), "12");

    SetWindowTextA(edit, "12");
    // SetWindowTextA with the same text: single-line edits notify all the same.
    EXPECT_SEQUENCE(log, kSetText);

    h.pump();
    EXPECT_TRUE(log.log().empty()) << "nothing arrives later";
    EXPECT_EQ(selection_of(edit), std::make_pair(DWORD{0}, DWORD{0}));
    EXPECT_FALSE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
}

TEST_F(EditTest, TypingSendsUpdateThenChangePerCharacter) {
    make(ES_AUTOHSCROLL);
    SetFocus(edit);
    record();
    h.type("4");
    // A typed character: the key, the character, then EN_UPDATE and EN_CHANGE.
    static const Expected kTyped[] = {
        {"edit", WM_KEYDOWN},
        {"edit", WM_CHAR, kWparam, '4'},
        {"parent", WM_COMMAND, kWparam, cmd(EN_UPDATE)},
        {"parent", WM_COMMAND, kWparam, cmd(EN_CHANGE)},
    };
    EXPECT_SEQUENCE(log, kTyped);
    h.key(VK_BACK, 0x08);
    // Backspace: the key and its character, then the same two notifications.
    static const Expected kBackspace[] = {
        {"edit", WM_KEYDOWN, kWparam, VK_BACK},
        {"edit", WM_CHAR, kWparam, 0x08},
        {"parent", WM_COMMAND, kWparam, cmd(EN_UPDATE)},
        {"parent", WM_COMMAND, kWparam, cmd(EN_CHANGE)},
    };
    EXPECT_SEQUENCE(log, kBackspace);
    h.key(VK_BACK, 0x08);
    // Backspace in an empty field changes nothing and notifies nothing.
    static const Expected kNothing[] = {
        {"edit", WM_KEYDOWN, kWparam, VK_BACK},
        {"edit", WM_CHAR, kWparam, 0x08},
    };
    EXPECT_SEQUENCE(log, kNothing);
}

// A parent that rewrites the text from EN_UPDATE, as a numeric field does:
// the rewrite's own notifications nest inside the keystroke's, and the
// caret the handler placed is where it stays.
TEST_F(EditTest, RewriteFromUpdateHandlerNestsAndKeepsItsCaret) {
    make(ES_AUTOHSCROLL | ES_CENTER, "25");
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 2, 2);
    bool rewriting = false;
    std::vector<std::string> seen_by_change;
    on_command = [&](WORD code) {
        if (code == EN_CHANGE)
            seen_by_change.push_back(text_of(edit));
        if (code != EN_UPDATE || rewriting)
            return;
        if (text_of(edit) == "256") { // over 255: put the old value back
            rewriting = true;
            SetWindowTextA(edit, "25");
            SendMessageA(edit, EM_SETSEL, 1, 1);
            rewriting = false;
        }
    };
    record();
    h.type("6");
    // Typing 6 after 25: the outer EN_UPDATE, inside it the rewrite's
    // WM_SETTEXT, EN_UPDATE and EN_CHANGE, then the keystroke's EN_CHANGE.
    static const Expected kNested[] = {
        {"edit", WM_KEYDOWN},
        {"edit", WM_CHAR, kWparam, '6'},
        {"parent", WM_COMMAND, kWparam, cmd(EN_UPDATE)},
        {"edit", WM_SETTEXT},
        {"parent", WM_COMMAND, kWparam, cmd(EN_UPDATE)},
        {"parent", WM_COMMAND, kWparam, cmd(EN_CHANGE)},
        {"parent", WM_COMMAND, kWparam, cmd(EN_CHANGE)},
    };
    EXPECT_SEQUENCE(log, kNested);
    EXPECT_EQ(text_of(edit), "25");
    EXPECT_EQ(seen_by_change, (std::vector<std::string>{"25", "25"}));
    EXPECT_EQ(selection_of(edit), std::make_pair(DWORD{1}, DWORD{1}));
}

TEST_F(EditTest, FocusNotifications) {
    make(ES_AUTOHSCROLL, "abc");
    HWND other = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 10, 40, 50, 20, parent,
                                 nullptr, nullptr, nullptr);
    record();
    SetFocus(edit);
    // SetFocus into the edit: WM_SETFOCUS reaches it, then EN_SETFOCUS its parent.
    static const Expected kSetFocus[] = {
        {"parent", WM_COMMAND, kWparam, cmd(EN_SETFOCUS)},
    };
    EXPECT_SEQUENCE(log, kSetFocus);
    SetFocus(other);
    // The focus moves on (as Tab in a dialog moves it): EN_KILLFOCUS, then
    // the other control's EN_SETFOCUS.
    static const Expected kKillFocus[] = {
        {"parent", WM_COMMAND, kWparam, cmd(EN_KILLFOCUS)},
        {"parent", WM_COMMAND, kWparam, MAKEWPARAM(0, EN_SETFOCUS)},
    };
    EXPECT_SEQUENCE(log, kKillFocus);
}

TEST_F(EditTest, LimitRefusesWithMaxText) {
    make(ES_AUTOHSCROLL);
    EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 30000);
    SendMessageA(edit, EM_LIMITTEXT, 3, 0);
    SetFocus(edit);
    h.type("12");
    record();
    h.type("34");
    // At the limit: 3 goes in; 4 brings EN_MAXTEXT and no change.
    static const Expected kLimit[] = {
        {"edit", WM_KEYDOWN},
        {"edit", WM_CHAR, kWparam, '3'},
        {"parent", WM_COMMAND, kWparam, cmd(EN_UPDATE)},
        {"parent", WM_COMMAND, kWparam, cmd(EN_CHANGE)},
        {"edit", WM_KEYDOWN},
        {"edit", WM_CHAR, kWparam, '4'},
        {"parent", WM_COMMAND, kWparam, cmd(EN_MAXTEXT)},
    };
    EXPECT_SEQUENCE(log, kLimit);
    EXPECT_EQ(text_of(edit), "123");
    // The limit binds the user only: WM_SETTEXT may write more.
    SetWindowTextA(edit, "123456");
    EXPECT_EQ(text_of(edit), "123456");
    SendMessageA(edit, EM_LIMITTEXT, 0, 0);
    EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
}

TEST_F(EditTest, WithoutAutoScrollTheTextStopsAtTheWidth) {
    make(0, "", {10, 10, 40, 30});
    SetFocus(edit);
    record();
    h.type("WWWWWWWWWW");
    const std::string text = text_of(edit);
    EXPECT_GT(text.size(), 0u);
    EXPECT_LT(text.size(), 10u);
    EXPECT_FALSE(log.of(WM_COMMAND).empty());
    EXPECT_EQ(log.of(WM_COMMAND).back().wparam, cmd(EN_MAXTEXT));
}

TEST_F(EditTest, ModifyFlagFollowsUserEdits) {
    make(ES_AUTOHSCROLL, "x");
    EXPECT_FALSE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
    SetFocus(edit);
    h.type("y");
    EXPECT_TRUE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
    SendMessageA(edit, EM_SETMODIFY, FALSE, 0);
    EXPECT_FALSE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
}

TEST_F(EditTest, ReplaceSelNotifiesAndStopsAtALineBreak) {
    make(ES_AUTOHSCROLL, "abcd");
    SendMessageA(edit, EM_SETSEL, 1, 3);
    record();
    SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("XY\r\nZ"));
    // EM_REPLACESEL: the change's EN_UPDATE and EN_CHANGE before it returns.
    static const Expected kReplace[] = {
        {"edit", EM_REPLACESEL},
        {"parent", WM_COMMAND, kWparam, cmd(EN_UPDATE)},
        {"parent", WM_COMMAND, kWparam, cmd(EN_CHANGE)},
    };
    EXPECT_SEQUENCE(log, kReplace);
    EXPECT_EQ(text_of(edit), "aXYd");
    EXPECT_EQ(selection_of(edit), std::make_pair(DWORD{3}, DWORD{3}));
}

TEST_F(EditTest, NumberStyleBeepsAtNonDigits) {
    make(ES_AUTOHSCROLL | ES_NUMBER);
    SetFocus(edit);
    const size_t beeps = h.display().beeps().size();
    h.type("1a-2");
    EXPECT_EQ(text_of(edit), "12");
    EXPECT_EQ(h.display().beeps().size(), beeps + 2);
}

TEST_F(EditTest, ReadOnlyRefusesTypingButTakesSetText) {
    make(ES_AUTOHSCROLL | ES_READONLY, "fixed");
    SetFocus(edit);
    h.type("x");
    h.key(VK_BACK, 0x08);
    h.key(VK_DELETE);
    EXPECT_EQ(text_of(edit), "fixed");
    SendMessageA(edit, EM_SETREADONLY, FALSE, 0);
    EXPECT_FALSE(GetWindowLongA(edit, GWL_STYLE) & ES_READONLY);
    h.key(VK_END);
    h.type("!");
    EXPECT_EQ(text_of(edit), "fixed!");
}

// Handlers that destroy the control in the middle of a notification, and
// messages sent to it afterwards: no crash, and Win32's 0 results.
TEST_F(EditTest, DestroyedInsideANotification) {
    make(ES_AUTOHSCROLL, "abc");
    SetFocus(edit);
    on_command = [&](WORD code) {
        if (code == EN_UPDATE)
            DestroyWindow(edit);
    };
    h.type("d");
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_EQ(SendMessageA(edit, EM_GETSEL, 0, 0), 0);
    EXPECT_EQ(SendMessageA(edit, EM_SETSEL, 0, -1), 0);
    char buf[8] = "keep";
    EXPECT_EQ(GetWindowTextA(edit, buf, sizeof buf), 0);
    EXPECT_FALSE(SetWindowTextA(edit, "x"));
}
