// Selection and caret: EM_SETSEL/EM_GETSEL, the keyboard, the mouse, and
// the text messages' results.
#include "edit_fixture.h"

using namespace dw::test;

namespace {
using Sel = std::pair<DWORD, DWORD>;

// Client x of the boundary before character i (i == length: after the last).
int boundary_x(HWND edit, int i) {
    const int len = GetWindowTextLengthA(edit);
    if (i < len)
        return LOWORD(SendMessageA(edit, EM_POSFROMCHAR, i, 0));
    char buf[256];
    GetWindowTextA(edit, buf, sizeof buf);
    HDC dc = GetDC(edit);
    HGDIOBJ old = SelectObject(dc, dialog_font());
    SIZE s{};
    GetTextExtentPoint32A(dc, buf + len - 1, 1, &s);
    SelectObject(dc, old);
    ReleaseDC(edit, dc);
    return LOWORD(SendMessageA(edit, EM_POSFROMCHAR, len - 1, 0)) + s.cx;
}
} // namespace

TEST_F(EditTest, SetSelAndGetSel) {
    make(ES_AUTOHSCROLL, "abcdef"); // six characters
    struct Case {
        int start, end;
        DWORD want_start, want_end;
    };
    // EM_SETSEL(start, end) from a caret at 5, then EM_GETSEL.
    const Case cases[] = {
        {0, -1, 0, 6},  // everything
        {2, 4, 2, 4},   // a range
        {4, 2, 2, 4},   // reversed: reported in order
        {3, 3, 3, 3},   // a caret only
        {1, 99, 1, 6},  // past the end means the end
        {99, 99, 6, 6}, // both past the end
        {-1, 0, 5, 5},  // a start of -1 removes the selection and keeps the caret
        {-5, 2, 2, 6},  // other negatives are huge unsigned values: the end
    };
    for (const Case& c : cases) {
        SendMessageA(edit, EM_SETSEL, 5, 5);
        SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(c.start), static_cast<LPARAM>(c.end));
        const LRESULT packed = SendMessageA(edit, EM_GETSEL, 0, 0);
        EXPECT_EQ(selection_of(edit), Sel(c.want_start, c.want_end)) << c.start << "," << c.end;
        EXPECT_EQ(LOWORD(packed), c.want_start);
        EXPECT_EQ(HIWORD(packed), c.want_end);
    }
    // Replacing the selection leaves the caret after the new text.
    SendMessageA(edit, EM_SETSEL, 1, 3);
    SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("XYZ"));
    EXPECT_EQ(text_of(edit), "aXYZdef");
    EXPECT_EQ(selection_of(edit), Sel(4, 4));
}

TEST_F(EditTest, CaretEndOfReversedSelectionIsWhereShiftExtends) {
    make(ES_AUTOHSCROLL, "abcdef");
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 4, 2); // anchor 4, caret 2
    h.key(VK_LEFT, 0, dw::display::kModShift);
    EXPECT_EQ(selection_of(edit), Sel(1, 4));
    SendMessageA(edit, EM_SETSEL, 2, 4); // anchor 2, caret 4
    h.key(VK_LEFT, 0, dw::display::kModShift);
    EXPECT_EQ(selection_of(edit), Sel(2, 3));
}

TEST_F(EditTest, KeyboardMovesAndSelects) {
    make(ES_AUTOHSCROLL, "one two  three");
    SetFocus(edit);
    constexpr unsigned S = dw::display::kModShift, C = dw::display::kModControl;
    struct Step {
        unsigned vk, mods;
        DWORD start, end;
    };
    // From the caret at 0, each key in turn, and the selection after it.
    const Step steps[] = {
        {VK_END, 0, 14, 14}, {VK_HOME, 0, 0, 0},     {VK_RIGHT, 0, 1, 1},
        {VK_RIGHT, S, 1, 2}, {VK_END, S, 1, 14},     {VK_LEFT, 0, 1, 1}, // collapses to its start
        {VK_RIGHT, C, 4, 4}, {VK_RIGHT, C, 9, 9},    {VK_RIGHT, C, 14, 14},
        {VK_LEFT, C, 9, 9},  {VK_LEFT, C | S, 4, 9}, {VK_RIGHT, 0, 9, 9}, // collapses to its end
        {VK_HOME, S, 0, 9},  {VK_DELETE, 0, 0, 0},   {VK_DELETE, 0, 0, 0},
    };
    for (const Step& s : steps) {
        h.key(s.vk, 0, s.mods);
        EXPECT_EQ(selection_of(edit), Sel(s.start, s.end)) << "key " << s.vk << " mods " << s.mods;
    }
    EXPECT_EQ(text_of(edit), "hree"); // the selection, then one character, deleted
    h.key('A', 0x01, C);              // Ctrl+A
    EXPECT_EQ(selection_of(edit), Sel(0, 4));
    h.key(VK_BACK, 0x08);
    EXPECT_EQ(text_of(edit), "");
}

TEST_F(EditTest, MouseClickDragAndDoubleClick) {
    make(ES_AUTOHSCROLL, "alpha beta gamma", {10, 10, 210, 30});
    const RECT client = h.client_rect_on_screen(edit);
    const int y = client.top + 6;
    auto at = [&](int i) { return client.left + boundary_x(edit, i); };

    h.click(at(3), y);
    EXPECT_EQ(GetFocus(), edit) << "a click takes the focus";
    EXPECT_EQ(selection_of(edit), Sel(3, 3));

    h.move_to(at(1), y);
    h.press();
    EXPECT_EQ(GetCapture(), edit);
    h.move_to(at(8), y);
    h.move_to(at(10), y);
    h.release();
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(selection_of(edit), Sel(1, 10));

    h.move_to(at(13), y);
    h.display().set_modifiers(dw::display::kModShift);
    h.press();
    h.release();
    h.display().set_modifiers(0);
    EXPECT_EQ(selection_of(edit), Sel(1, 13)) << "Shift+click extends from the drag's anchor";

    h.advance(1000); // no double-click with the earlier clicks
    h.click(at(8), y);
    h.click(at(8), y);
    EXPECT_EQ(selection_of(edit), Sel(6, 11)) << "a double-click selects the word and its blank";
}

TEST_F(EditTest, GetTextTruncatesToTheBuffer) {
    make(ES_AUTOHSCROLL, "1234567890");
    struct Case {
        WPARAM size;
        LRESULT copied;
        const char* want;
    };
    // WM_GETTEXT with buffers of these sizes (the terminator included).
    const Case cases[] = {{0, 0, "untouched"},
                          {1, 0, ""},
                          {8, 7, "1234567"},
                          {11, 10, "1234567890"},
                          {64, 10, "1234567890"}};
    for (const Case& c : cases) {
        char buf[64] = "untouched";
        EXPECT_EQ(SendMessageA(edit, WM_GETTEXT, c.size, reinterpret_cast<LPARAM>(buf)), c.copied)
            << c.size;
        EXPECT_STREQ(buf, c.want) << c.size;
    }
    EXPECT_EQ(SendMessageA(edit, WM_GETTEXT, 8, 0), 0) << "no buffer";
    EXPECT_EQ(SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0), 10);
    EXPECT_EQ(SendMessageA(edit, EM_LINELENGTH, 0, 0), 10);
    char buf[8];
    EXPECT_EQ(GetWindowTextA(edit, buf, sizeof buf),
              7); // what a field that reads 7 characters sees
    EXPECT_STREQ(buf, "1234567");
}

TEST_F(EditTest, LongTextScrollsToKeepTheCaretInView) {
    make(ES_AUTOHSCROLL, "", {10, 10, 60, 30});
    SetFocus(edit);
    h.type("0123456789012345");
    RECT f{};
    SendMessageA(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&f));
    const int first = static_cast<short>(LOWORD(SendMessageA(edit, EM_POSFROMCHAR, 0, 0)));
    EXPECT_LT(first, f.left) << "the start has scrolled out at the left";
    EXPECT_LE(boundary_x(edit, 16), f.right) << "the caret at the end is in view";
    h.key(VK_HOME);
    EXPECT_EQ(static_cast<short>(LOWORD(SendMessageA(edit, EM_POSFROMCHAR, 0, 0))), f.left);
}
