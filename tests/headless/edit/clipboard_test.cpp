// Copy, cut and paste through the clipboard (the headless display's).
#include "edit_fixture.h"

using namespace dw::test;

namespace {
constexpr unsigned kCtrl = dw::display::kModControl;
constexpr unsigned kShift = dw::display::kModShift;
} // namespace

// Each block builds on the text the one before it left: "red green blue", then "green blue" after
// the first cut, then " blue" after the last. The offsets given to EM_SETSEL only fit the text of
// that moment, so a changed step shifts those after it.
TEST_F(EditTest, CopyAndCutPutTheSelectionOnTheClipboard) {
    make(ES_AUTOHSCROLL, "red green blue");
    SetFocus(edit);
    // The end offset is exclusive: 4 to 9 covers the five letters of "green" and not the blank at
    // 9.
    SendMessageA(edit, EM_SETSEL, 4, 9);
    h.key('C', 0x03, kCtrl);
    EXPECT_EQ(h.display().read_clipboard(), "green");
    EXPECT_EQ(text_of(edit), "red green blue") << "copy leaves the text";

    SendMessageA(edit, EM_SETSEL, 0, 4);
    // Recording starts only now, so that the focus change and the Ctrl+C above stay out of the
    // sequence checked below.
    record();
    h.key('X', 0x18, kCtrl);
    EXPECT_EQ(h.display().read_clipboard(), "red ");
    EXPECT_EQ(text_of(edit), "green blue");
    // Ctrl+X: the keys, the character, then the deletion's EN_UPDATE and EN_CHANGE.
    static const Expected kCut[] = {
        {"edit", WM_KEYDOWN, kWparam, VK_CONTROL},
        {"edit", WM_KEYDOWN, kWparam, 'X'},
        {"edit", WM_CHAR, kWparam, 0x18},
        {"parent", WM_COMMAND, kWparam, MAKEWPARAM(kEditId, EN_UPDATE)},
        {"parent", WM_COMMAND, kWparam, MAKEWPARAM(kEditId, EN_CHANGE)},
    };
    // WM_CUT is among the recorded messages, so its absence here also checks that Ctrl+X cuts
    // straight from the character, without the control sending itself WM_CUT.
    EXPECT_SEQUENCE(log, kCut);

    SendMessageA(edit, EM_SETSEL, 6, 10);
    SendMessageA(edit, WM_COPY, 0, 0);
    EXPECT_EQ(h.display().read_clipboard(), "blue");
    SendMessageA(edit, EM_SETSEL, 3, 3);
    SendMessageA(edit, WM_COPY, 0, 0);
    EXPECT_EQ(h.display().read_clipboard(), "blue")
        << "nothing selected: the clipboard keeps its text";
    h.key(VK_INSERT, 0, kCtrl); // Ctrl+Insert copies too
    // The clipboard holds "blue" at this point, so reading "green" afterwards proves that
    // Shift+Delete copied the text and did not merely delete it.
    SendMessageA(edit, EM_SETSEL, 0, 5);
    h.key(VK_DELETE, 0, kShift); // Shift+Delete cuts
    EXPECT_EQ(h.display().read_clipboard(), "green");
    EXPECT_EQ(text_of(edit), " blue");
}

TEST_F(EditTest, PasteReplacesTheSelectionUpToTheFirstLineBreak) {
    make(ES_AUTOHSCROLL, "0000");
    SetFocus(edit);
    h.display().set_foreign_clipboard(std::string("0x1f\r\nsecond line"));
    // Offsets 1 to 3 are the middle two zeros. The paste puts "0x1f" between the outer ones,
    // giving "00x1f0", and the caret lands at 1 + 4 = 5.
    SendMessageA(edit, EM_SETSEL, 1, 3);
    record();
    h.key('V', 0x16, kCtrl);
    EXPECT_EQ(text_of(edit), "00x1f0");
    EXPECT_EQ(selection_of(edit), std::make_pair(DWORD{5}, DWORD{5}));
    // Ctrl+V: one change, so one EN_UPDATE and one EN_CHANGE.
    static const Expected kPaste[] = {
        {"edit", WM_KEYDOWN, kWparam, VK_CONTROL},
        {"edit", WM_KEYDOWN, kWparam, 'V'},
        {"edit", WM_CHAR, kWparam, 0x16},
        {"parent", WM_COMMAND, kWparam, MAKEWPARAM(kEditId, EN_UPDATE)},
        {"parent", WM_COMMAND, kWparam, MAKEWPARAM(kEditId, EN_CHANGE)},
    };
    EXPECT_SEQUENCE(log, kPaste);
    // An end of -1 selects all six characters, so the second paste leaves nothing of the old text.
    SendMessageA(edit, EM_SETSEL, 0, -1);
    h.key(VK_INSERT, 0, kShift); // Shift+Insert pastes too
    EXPECT_EQ(text_of(edit), "0x1f");
}

TEST_F(EditTest, PasteKeepsTheLimitButNotTheNumberStyle) {
    make(ES_AUTOHSCROLL | ES_NUMBER, "12");
    // Two characters are already there, so a limit of 5 leaves room for three: of "3a4567" only
    // "3a4" goes in.
    SendMessageA(edit, EM_LIMITTEXT, 5, 0);
    SendMessageA(edit, EM_SETSEL, 2, 2);
    h.display().set_foreign_clipboard(std::string("3a4567"));
    record();
    SendMessageA(edit, WM_PASTE, 0, 0);
    // WM_PASTE of too much text: EN_MAXTEXT, then the part that fits.
    static const Expected kTruncated[] = {
        {"edit", WM_PASTE},
        {"parent", WM_COMMAND, kWparam, MAKEWPARAM(kEditId, EN_MAXTEXT)},
        {"parent", WM_COMMAND, kWparam, MAKEWPARAM(kEditId, EN_UPDATE)},
        {"parent", WM_COMMAND, kWparam, MAKEWPARAM(kEditId, EN_CHANGE)},
    };
    EXPECT_SEQUENCE(log, kTruncated);
    EXPECT_EQ(text_of(edit), "123a4") << "Win32 lets pasted letters into an ES_NUMBER field";
}

TEST_F(EditTest, ClearAndReadOnlyClipboardMessages) {
    make(ES_AUTOHSCROLL | ES_READONLY, "locked");
    SendMessageA(edit, EM_SETSEL, 0, 3);
    h.display().set_foreign_clipboard(std::string("new"));
    // All three messages have a selection to work on, and the paste has text to insert, so the
    // unchanged "locked" is due to the read-only style alone.
    SendMessageA(edit, WM_CUT, 0, 0);
    SendMessageA(edit, WM_PASTE, 0, 0);
    SendMessageA(edit, WM_CLEAR, 0, 0);
    EXPECT_EQ(text_of(edit), "locked");
    SendMessageA(edit, WM_COPY, 0, 0);
    EXPECT_EQ(h.display().read_clipboard(), "loc") << "a read-only field still copies";
    // The selection 0 to 3 has survived the refused messages, so the same WM_CLEAR now removes
    // "loc".
    SendMessageA(edit, EM_SETREADONLY, FALSE, 0);
    SendMessageA(edit, WM_CLEAR, 0, 0);
    EXPECT_EQ(text_of(edit), "ked");
}
