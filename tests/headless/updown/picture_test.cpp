// The up-down control's look, compared with reference pictures a person
// has looked at: joined to its field, an arrow held down, on its own.
#include "reference_image.h"
#include "updown_fixture.h"

using namespace dw::test;

// Compares areas of the screen with stored pictures: the joined pair showing 100, an up-down
// alone, a horizontal one, a disabled one, and last the pair with its up arrow held. The still
// pictures come first because the press steps the number to 101 and moves the focus into the
// field.
TEST_F(UpDownTest, Pictures) {
    make();
    SendMessageA(spin, UDM_SETRANGE32, 10, 400);
    SendMessageA(spin, UDM_SETPOS32, 0, 100);
    HWND alone = CreateWindowExA(0, UPDOWN_CLASSA, "", WS_CHILD | WS_VISIBLE, 20, 20, 16, 24,
                                 parent, nullptr, nullptr, nullptr);
    HWND across = CreateWindowExA(0, UPDOWN_CLASSA, "", WS_CHILD | WS_VISIBLE | UDS_HORZ, 50, 20,
                                  32, 16, parent, nullptr, nullptr, nullptr);
    HWND disabled = CreateWindowExA(0, UPDOWN_CLASSA, "", WS_CHILD | WS_VISIBLE | WS_DISABLED, 100,
                                    20, 16, 24, parent, nullptr, nullptr, nullptr);
    h.pump();
    // The area runs from the field's left edge to the up-down's right edge: 125 to 190 across and
    // 73 to 93 down in the parent, so 69 by 24 with the margin.
    RECT pair = h.window_rect(field);
    pair.right = h.window_rect(spin).right;
    InflateRect(&pair, 2, 2);
    EXPECT_TRUE(
        matches_reference(h, pair, "tests/headless/updown/reference/field_with_updown.png"));
    EXPECT_TRUE(
        matches_reference(h, h.window_rect(alone), "tests/headless/updown/reference/alone.png"));
    EXPECT_TRUE(matches_reference(h, h.window_rect(across),
                                  "tests/headless/updown/reference/horizontal.png"));
    EXPECT_TRUE(matches_reference(h, h.window_rect(disabled),
                                  "tests/headless/updown/reference/disabled.png"));
    const POINT up = arrow(true);
    h.move_to(up.x, up.y);
    h.press();
    EXPECT_TRUE(matches_reference(h, pair, "tests/headless/updown/reference/up_pressed.png"));
    h.release();
    h.save_screen("updown_pictures");
}
