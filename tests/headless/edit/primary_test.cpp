// The desktop's selected text (X's PRIMARY): an edit field's selection is
// it, and a middle click pastes it at the pointer.
#include "edit_fixture.h"

#include <optional>

using namespace dw::test;

namespace {

constexpr unsigned kCtrl = dw::display::kModControl;
constexpr unsigned kShift = dw::display::kModShift;

// The screen point of character `index` of the edit, halfway down.
POINT at_char(HWND edit, int index) {
    // The x is the character's left edge, so a click there puts the caret in front of it.
    // GET_X_LPARAM keeps the sign, which matters for a character scrolled out at the left; the y
    // comes from the client height instead.
    const LRESULT pos = SendMessageA(edit, EM_POSFROMCHAR, static_cast<WPARAM>(index), 0);
    RECT c;
    GetClientRect(edit, &c);
    POINT p{GET_X_LPARAM(pos), c.bottom / 2};
    ClientToScreen(edit, &p);
    return p;
}

} // namespace

TEST_F(EditTest, TheSelectionIsTheDesktopsSelectedText) {
    make(ES_AUTOHSCROLL, "red green blue");
    SetFocus(edit);
    h.pump();
    auto& d = h.display();
    // One action and what PRIMARY must hold after it; an empty optional means that nothing is
    // selected anywhere, which differs from an empty string.
    struct Step {
        const char* what;
        std::function<void()> act;
        std::optional<std::string> selected;
    };
    // The steps run in order on one field, each starting from the selection the last one left:
    // Shift+Right moves the end from 9 to 10 and so adds the blank after "green". Once "xterm"
    // belongs to another program, collapsing the field's own selection must not withdraw it.
    // Character 11 is the "l" of "blue", so the double click falls inside that word.
    const Step steps[] = {
        {"the program selects", [&] { SendMessageA(edit, EM_SETSEL, 4, 9); }, "green"},
        {"Shift+Right extends it", [&] { h.key(VK_RIGHT, 0, kShift); }, "green "},
        {"Ctrl+A selects all", [&] { h.key('A', 0x01, kCtrl); }, "red green blue"},
        {"a click leaves none",
         [&] {
             POINT p = at_char(edit, 2);
             h.click(p.x, p.y);
         },
         {}},
        {"a drag selects",
         [&] {
             const POINT from = at_char(edit, 0), to = at_char(edit, 3);
             h.move_to(from.x, from.y);
             h.press();
             h.move_to(to.x, to.y);
             h.release();
         },
         "red"},
        {"another program selects", [&] { d.set_foreign_primary("xterm"); }, "xterm"},
        {"losing the selection then takes nothing from it",
         [&] { SendMessageA(edit, EM_SETSEL, 1, 1); }, "xterm"},
        {"a double click selects a word",
         [&] {
             POINT p = at_char(edit, 11);
             h.click(p.x, p.y);
             h.click(p.x, p.y);
         },
         "blue"},
        {"the program's write ends it", [&] { SetWindowTextA(edit, "12"); }, {}},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(d.read_primary(), s.selected) << s.what;
    }

    // A field without a selection leaves another field's alone.
    SendMessageA(edit, EM_SETSEL, 0, 2);
    HWND other = CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", "other", WS_CHILD | WS_VISIBLE, 10, 50,
                                 100, 20, parent, nullptr, nullptr, nullptr);
    SetFocus(other);
    SendMessageA(other, EM_SETSEL, 2, 2);
    EXPECT_EQ(d.read_primary(), "12");
    DestroyWindow(edit);
    EXPECT_EQ(d.read_primary(), std::nullopt) << "a destroyed field's selection goes with it";
}

TEST_F(EditTest, AMiddleClickPastesTheSelectedTextAtThePointer) {
    make(ES_AUTOHSCROLL | ES_NUMBER, "1234");
    // The field has neither the focus nor a selection yet, so the click itself has to bring the
    // focus, hence the EN_SETFOCUS ahead of the change's two notifications.
    h.display().set_foreign_primary(std::string("ab\r\nsecond line"));
    record();
    // Character 2 is the "3", so "ab" goes between "12" and "34" and the caret ends at 2 + 2 = 4.
    // The point is worked out once and used again for the refused clicks at the end.
    const POINT p = at_char(edit, 2);
    h.click(p.x, p.y, 2);
    EXPECT_EQ(text_of(edit), "12ab34") << "the first line, letters too, as pasting";
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(selection_of(edit), std::make_pair(DWORD{4}, DWORD{4}));
    // A middle click: one change, so one EN_UPDATE and one EN_CHANGE.
    static const Expected kPaste[] = {
        {"parent", WM_COMMAND, kWparam, MAKEWPARAM(kEditId, EN_SETFOCUS)},
        {"parent", WM_COMMAND, kWparam, MAKEWPARAM(kEditId, EN_UPDATE)},
        {"parent", WM_COMMAND, kWparam, MAKEWPARAM(kEditId, EN_CHANGE)},
    };
    EXPECT_SEQUENCE(log, kPaste);

    // The field's own selection, pasted elsewhere in it.
    SendMessageA(edit, EM_SETSEL, 0, 2);
    // Character 5 is the last of "12ab34"; the 8 pixels added to its left edge carry the click
    // beyond it, to the end of the text.
    const POINT end = at_char(edit, 5);
    h.click(end.x + 8, end.y, 2);
    EXPECT_EQ(text_of(edit), "12ab3412");

    // Nothing selected anywhere, or a read-only field: nothing changes.
    h.display().withdraw_primary();
    h.click(p.x, p.y, 2);
    EXPECT_EQ(text_of(edit), "12ab3412");
    // PRIMARY is filled again first, so that only the read-only style can be what stops this
    // paste.
    h.display().set_foreign_primary(std::string("x"));
    SendMessageA(edit, EM_SETREADONLY, TRUE, 0);
    h.click(p.x, p.y, 2);
    EXPECT_EQ(text_of(edit), "12ab3412");
}
