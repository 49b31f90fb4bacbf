// The trackbar's default look, compared with reference pictures a person
// has looked at: vertical and horizontal, focused, ticks, a selection.
#include "harness.h"
#include "reference_image.h"

#include "win32/controls.h"
#include "win32/internal/standard_classes.h"

#include <gtest/gtest.h>

using namespace dw::test;

// Five trackbars share one parent, in rectangles that don't overlap, so each can be cropped from
// the screen and compared on its own.
TEST(TrackbarPicture, DefaultLooks) {
    Harness h;
    dw::controls::register_trackbar();
    HWND parent =
        create_test_window("parent", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, {100, 100, 400, 300});
    // Takes edges rather than a size: {11, 11, 38, 104} becomes a control 27 wide and 93 high at
    // 11,11 in the parent.
    auto make = [&](DWORD style, RECT r) {
        return CreateWindowExA(0, TRACKBAR_CLASSA, "", WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                               r.right - r.left, r.bottom - r.top, parent, nullptr, nullptr,
                               nullptr);
    };
    HWND slider = make(TBS_VERT | TBS_BOTH | TBS_NOTICKS | TBS_ENABLESELRANGE, {11, 11, 38, 104});
    HWND focused = make(TBS_VERT | TBS_BOTH | TBS_NOTICKS, {48, 11, 75, 104});
    HWND ticks = make(TBS_VERT | TBS_AUTOTICKS, {85, 11, 115, 104});
    HWND horizontal = make(TBS_HORZ | TBS_AUTOTICKS, {125, 11, 275, 41});
    HWND top = make(TBS_HORZ | TBS_TOP | TBS_ENABLESELRANGE, {125, 51, 275, 81});
    // FALSE skips the redraw here; the TBM_SETPOS that follows passes TRUE and repaints with both
    // values in place.
    SendMessageA(slider, TBM_SETRANGEMAX, FALSE, 255);
    SendMessageA(slider, TBM_SETPOS, TRUE, 64);
    // The range stays at the default 0..100, so 100 puts the thumb at the very end.
    SendMessageA(focused, TBM_SETPOS, TRUE, 100);
    SendMessageA(ticks, TBM_SETRANGEMAX, FALSE, 10);
    SendMessageA(ticks, TBM_SETPOS, TRUE, 3);
    SendMessageA(horizontal, TBM_SETRANGEMAX, FALSE, 10);
    SendMessageA(horizontal, TBM_SETPOS, TRUE, 7);
    // The low word is the selection's start and the high word its end; position 40 then lies
    // midway between 20 and 60.
    SendMessageA(top, TBM_SETSEL, TRUE, MAKELONG(20, 60));
    SendMessageA(top, TBM_SETPOS, TRUE, 40);
    // Only one window can hold the focus, so the focused looks need two rounds: this one also
    // captures the other three without focus.
    SetFocus(horizontal);
    h.pump();
    EXPECT_TRUE(matches_reference(h, h.window_rect(slider),
                                  "tests/headless/trackbar/reference/colour_slider.png"));
    EXPECT_TRUE(matches_reference(h, h.window_rect(ticks),
                                  "tests/headless/trackbar/reference/vertical_ticks.png"));
    EXPECT_TRUE(matches_reference(h, h.window_rect(horizontal),
                                  "tests/headless/trackbar/reference/horizontal_focused.png"));
    EXPECT_TRUE(matches_reference(h, h.window_rect(top),
                                  "tests/headless/trackbar/reference/top_selection.png"));
    // Must come after the comparison of the horizontal one, which loses its focused look here.
    SetFocus(focused);
    h.pump();
    EXPECT_TRUE(matches_reference(h, h.window_rect(focused),
                                  "tests/headless/trackbar/reference/vertical_focused.png"));
    h.save_screen("trackbar_pictures");
}
