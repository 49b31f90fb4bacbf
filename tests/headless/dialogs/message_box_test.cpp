// MessageBoxA: a modal box over its owner with the icon, the text broken
// into its lines, the buttons of its type, and the keys that end it.
#include "dialog_support.h"
#include "reference_image.h"

#include <gtest/gtest.h>

using namespace dw::test;

namespace {

// Opens message boxes over a visible owner window and checks their look, their keys and their
// result. MessageBoxA returns only when the box has ended, so a test queues its checks and key
// presses with h.script() before the call, and they run inside the box's own loop. SetUp makes the
// owner active first, because box() recognises the box as the active window that is not the owner.
class MessageBox : public ::testing::Test {
  protected:
    void SetUp() override {
        owner =
            create_test_window("owner", WS_POPUP | WS_CAPTION | WS_VISIBLE, {200, 150, 700, 500});
        ASSERT_TRUE(owner);
        SetActiveWindow(owner);
        h.pump();
    }
    HWND box() {
        HWND active = GetActiveWindow();
        return active != owner ? active : nullptr;
    }
    Harness h;
    HWND owner = nullptr;
};

} // namespace

TEST_F(MessageBox, AWarningShowsItsLinesAndIconOverADisabledOwnerAndEnterSaysOk) {
    // Set at the end of the step. Without it, a step that never ran, or one that left early
    // through ASSERT_TRUE, would take its checks with it unnoticed.
    bool looked = false;
    h.script({[&] {
        HWND b = box();
        ASSERT_TRUE(b);
        char caption[32] = "";
        GetWindowTextA(b, caption, sizeof caption);
        EXPECT_STREQ(caption, "Dyewell");
        EXPECT_EQ(GetWindow(b, GW_OWNER), owner);
        EXPECT_FALSE(IsWindowEnabled(owner));
        EXPECT_EQ(h.display().beeps().size(), 1u) << "the box beeps as it opens";
        EXPECT_TRUE(matches_reference(h, h.window_rect(b),
                                      "tests/headless/dialogs/reference/message_box.png"));
        looked = true;
        // Comes last because Enter ends the box, and the checks above need it open.
        h.key(VK_RETURN, '\r');
    }});
    const int r =
        MessageBoxA(owner, "Unable to open hyperlink:\n\nThe specified file was not found.",
                    "Dyewell", MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(r, IDOK);
    EXPECT_TRUE(looked);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(MessageBox, EachTypeEndsWithTheButtonItsKeysChoose) {
    struct Key {
        unsigned vk, ch;
    };
    struct Case {
        UINT type;
        std::vector<Key> keys;
        int result;
    } cases[] = {
        {MB_OK, {{VK_ESCAPE, 27}}, IDOK}, // Escape confirms a box with only OK
        {MB_OKCANCEL, {{VK_ESCAPE, 27}}, IDCANCEL},
        {MB_OKCANCEL,
         {{VK_TAB, '\t'}, {VK_RETURN, '\r'}},
         IDCANCEL},                     // Enter clicks the focused button
        {MB_YESNO, {{'N', 'n'}}, IDNO}, // a mnemonic
        {MB_YESNO | MB_DEFBUTTON2, {{VK_RETURN, '\r'}}, IDNO},
        {MB_YESNO,
         {{VK_ESCAPE, 27}, {VK_RETURN, '\r'}},
         IDYES}, // Escape means nothing without Cancel
        {MB_YESNOCANCEL | MB_ICONQUESTION, {{VK_ESCAPE, 27}}, IDCANCEL},
        {MB_RETRYCANCEL | MB_ICONHAND, {{'R', 'r'}}, IDRETRY},
    };
    for (const Case& c : cases) {
        std::vector<std::function<void()>> steps;
        // One step for each key, so Tab has moved the focus to Cancel before Enter clicks it. Each
        // step keeps its own copy of the key.
        for (const Key& k : c.keys)
            steps.push_back([&h = h, k] { h.key(k.vk, k.ch); });
        h.script(steps);
        EXPECT_EQ(MessageBoxA(owner, "Go on?", "Question", c.type), c.result) << "type " << c.type;
        // A box that ended too early would leave steps over: in the Yes/No case, Escape must leave
        // it open for the Enter that gives IDYES.
        EXPECT_TRUE(h.script_done()) << "type " << c.type;
        EXPECT_TRUE(IsWindowEnabled(owner));
    }
}

TEST_F(MessageBox, BadArgumentsShowNothingAndReturnZero) {
    HWND dead = create_test_window("dead", WS_POPUP, {0, 0, 10, 10});
    DestroyWindow(dead);
    // A destroyed window gives a handle that was once valid. No script is queued, since both calls
    // must return without running a loop.
    EXPECT_EQ(MessageBoxA(dead, "text", "caption", MB_OK), 0);
    EXPECT_EQ(MessageBoxA(owner, "text", "caption", 0x0000000F), 0) << "no such button set";
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_TRUE(h.display().beeps().empty());
}
