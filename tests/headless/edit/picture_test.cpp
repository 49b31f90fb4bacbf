// The edit control's look, compared with reference pictures a person has
// looked at: normal, focused with a selection, disabled, and the borders.
#include "edit_fixture.h"
#include "reference_image.h"

using namespace dw::test;

namespace {
// The field's window rectangle grown by the margin on all four sides, so that a picture takes in
// the whole border and a strip of the parent around it. With a margin of 2, the 27 by 20 field
// gives a picture of 31 by 24.
RECT around(Harness& h, HWND hwnd, int margin) {
    RECT r = h.window_rect(hwnd);
    InflateRect(&r, margin, margin);
    return r;
}
} // namespace

TEST_F(EditTest, Pictures) {
    make(ES_AUTOHSCROLL, "Sample text", {10, 10, 110, 30});
    // The further fields are created by hand because make() would create another parent and
    // overwrite the fixture's handles. They stand at least 10 pixels apart, which keeps each one
    // out of its neighbours' pictures with their margin of 2.
    HWND focused = CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", "Selected words",
                                   WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 40, 110, 20, parent,
                                   nullptr, nullptr, nullptr);
    HWND disabled =
        CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", "Disabled", WS_CHILD | WS_VISIBLE | WS_DISABLED,
                        10, 70, 100, 20, parent, nullptr, nullptr, nullptr);
    HWND centred =
        CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", "255", WS_CHILD | WS_VISIBLE | ES_CENTER, 10, 100,
                        27, 20, parent, nullptr, nullptr, nullptr);
    HWND right = CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", "100",
                                 WS_CHILD | WS_VISIBLE | ES_RIGHT | ES_NUMBER, 50, 100, 64, 20,
                                 parent, nullptr, nullptr, nullptr);
    HWND bordered = CreateWindowExA(0, "Edit", "Thin border", WS_CHILD | WS_VISIBLE | WS_BORDER, 10,
                                    130, 100, 20, parent, nullptr, nullptr, nullptr);
    // make() has set the dialog font for its own field only; without this the others would not be
    // drawn in the font the test measures with below.
    for (HWND e : {focused, disabled, centred, right, bordered})
        SendMessageA(e, WM_SETFONT, reinterpret_cast<WPARAM>(dialog_font()), FALSE);
    // Only one window can hold the focus, so the remaining fields are pictured without it.
    SetFocus(focused);
    SendMessageA(focused, EM_SETSEL, 9, 14); // "words", the caret at its end
    h.pump();

    EXPECT_TRUE(
        matches_reference(h, around(h, edit, 2), "tests/headless/edit/reference/normal.png"));
    EXPECT_TRUE(matches_reference(h, around(h, focused, 2),
                                  "tests/headless/edit/reference/focused_selection.png"));
    EXPECT_TRUE(
        matches_reference(h, around(h, disabled, 2), "tests/headless/edit/reference/disabled.png"));
    EXPECT_TRUE(
        matches_reference(h, around(h, centred, 2), "tests/headless/edit/reference/centred.png"));
    EXPECT_TRUE(
        matches_reference(h, around(h, right, 2), "tests/headless/edit/reference/right.png"));
    EXPECT_TRUE(matches_reference(h, around(h, bordered, 2),
                                  "tests/headless/edit/reference/thin_border.png"));

    // The caret blinks on the display clock: off after 530 ms, on again after 1060.
    const RECT client = h.client_rect_on_screen(focused);
    // The caret stands at 14, after the last character, where there is no character to ask the
    // position of. Its x is therefore the left edge of character 13 plus that character's width.
    const LRESULT pos = SendMessageA(focused, EM_POSFROMCHAR, 13, 0); // the last "s"
    HDC dc = GetDC(focused);
    // A fresh device context does not carry the control's font, so it must be selected before
    // measuring; the old one goes back before the release.
    HGDIOBJ old = SelectObject(dc, dialog_font());
    SIZE s{};
    GetTextExtentPoint32A(dc, "s", 1, &s);
    SelectObject(dc, old);
    ReleaseDC(focused, dc);
    const POINT caret{client.left + LOWORD(pos) + s.cx, client.top + HIWORD(pos) + 2};
    // The first sample must be taken before the clock moves, while the caret is shown. The samples
    // are compared only with each other, so no caret colour is fixed here.
    const COLORREF on = h.screen_pixel(caret.x, caret.y);
    h.advance(530);
    const COLORREF off = h.screen_pixel(caret.x, caret.y);
    h.advance(530);
    EXPECT_NE(on, off);
    EXPECT_EQ(h.screen_pixel(caret.x, caret.y), on);
    h.save_screen("edit_pictures");
}
