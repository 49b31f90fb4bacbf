// The trackbar: what it tells its parent for the keyboard, dragging and
// paging; range and position rules; geometry; buddies; bad input.
#include "harness.h"
#include "msg_sequence.h"

#include "win32/controls.h"
#include "win32/dialogs.h"
#include "win32/internal/standard_classes.h"

#include <gtest/gtest.h>

using namespace dw::test;

namespace {

// The main window's colour slider: 18 x 57 dialog units of the dialog font
// are 27 x 93 pixels, at 7,7 units (11,11 pixels).
constexpr DWORD kSliderStyle = TBS_VERT | TBS_BOTH | TBS_NOTICKS | TBS_ENABLESELRANGE | WS_TABSTOP;
constexpr RECT kSlider{11, 11, 38, 104};

WPARAM scroll(WORD code, WORD pos = 0) {
    return MAKEWPARAM(code, pos);
}

class TrackbarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dw::controls::register_trackbar();
        dw::controls::register_edit();
        parent = create_test_window("parent", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE,
                                    {100, 100, 400, 300});
    }

    HWND make(DWORD style, RECT r = kSlider) {
        HWND t = CreateWindowExA(0, TRACKBAR_CLASSA, "", WS_CHILD | WS_VISIBLE | style, r.left,
                                 r.top, r.right - r.left, r.bottom - r.top, parent,
                                 reinterpret_cast<HMENU>(UINT_PTR{1000}), nullptr, nullptr);
        h.pump();
        return t;
    }

    // The slider as the main window sets it up: range 0..255 without redraw.
    HWND make_slider() {
        HWND t = make(kSliderStyle);
        SendMessageA(t, TBM_SETRANGEMIN, FALSE, 0);
        SendMessageA(t, TBM_SETRANGEMAX, FALSE, 255);
        return t;
    }

    void record(HWND trackbar) {
        log.watch(parent, "parent");
        log.watch(trackbar, "tb");
        log.only({WM_VSCROLL, WM_HSCROLL, WM_KEYDOWN, WM_KEYUP});
    }

    LRESULT pos(HWND t) { return SendMessageA(t, TBM_GETPOS, 0, 0); }

    RECT thumb(HWND t) {
        RECT r{};
        SendMessageA(t, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&r));
        return r;
    }

    // A screen point inside the trackbar's client area.
    POINT screen(HWND t, int x, int y) {
        POINT p{x, y};
        ClientToScreen(t, &p);
        return p;
    }

    Harness h;
    MsgLog log;
    HWND parent = nullptr;
};

} // namespace

TEST_F(TrackbarTest, KeyboardNotifiesWithEndTrackOnKeyUp) {
    HWND t = make_slider();
    SendMessageA(t, TBM_SETPOS, TRUE, 100);
    SetFocus(t);
    record(t);
    h.key(VK_DOWN);
    // Down on a vertical trackbar: one line toward the maximum, then
    // TB_ENDTRACK when the key comes up.
    static const Expected kDown[] = {
        {"tb", WM_KEYDOWN, kWparam, VK_DOWN},
        {"parent", WM_VSCROLL, kWparam, MAKEWPARAM(TB_LINEDOWN, 0)},
        {"tb", WM_KEYUP, kWparam, VK_DOWN},
        {"parent", WM_VSCROLL, kWparam, MAKEWPARAM(TB_ENDTRACK, 0)},
    };
    EXPECT_SEQUENCE(log, kDown);
    EXPECT_EQ(pos(t), 101);

    log.only({WM_VSCROLL});
    struct Case {
        unsigned vk;
        WORD code;
        LRESULT after;
    };
    // Each key from the position before it; the page is a fifth of 0..255.
    const Case cases[] = {
        {VK_UP, TB_LINEUP, 100},     {VK_LEFT, TB_LINEUP, 99},   {VK_RIGHT, TB_LINEDOWN, 100},
        {VK_NEXT, TB_PAGEDOWN, 151}, {VK_PRIOR, TB_PAGEUP, 100}, {VK_END, TB_BOTTOM, 255},
        {VK_NEXT, TB_PAGEDOWN, 255}, {VK_HOME, TB_TOP, 0},       {VK_PRIOR, TB_PAGEUP, 0},
    };
    for (const Case& c : cases) {
        h.key(c.vk);
        const Expected want[] = {
            {"parent", WM_VSCROLL, kWparam | kLparam, scroll(c.code), reinterpret_cast<LPARAM>(t)},
            {"parent", WM_VSCROLL, kWparam, scroll(TB_ENDTRACK)},
        };
        EXPECT_SEQUENCE(log, want);
        EXPECT_EQ(pos(t), c.after) << "key " << c.vk;
    }
    // At the minimum, Up and Home cannot move: only the key-up's TB_ENDTRACK.
    for (unsigned vk : {VK_UP, VK_HOME}) {
        h.key(vk);
        static const Expected kStuck[] = {
            {"parent", WM_VSCROLL, kWparam, MAKEWPARAM(TB_ENDTRACK, 0)}};
        EXPECT_SEQUENCE(log, kStuck);
    }
    EXPECT_EQ(SendMessageA(t, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
}

TEST_F(TrackbarTest, TheWheelMovesALinePerNotchAndNotifiesLikeAKey) {
    HWND t = make_slider();
    SendMessageA(t, TBM_SETPOS, TRUE, 100);
    SetFocus(t);
    record(t);
    log.only({WM_VSCROLL});
    struct Case {
        const char* what;
        std::vector<int> deltas; // one wheel event each
        std::vector<WORD> codes;
        LRESULT after;
    };
    // Each from the position before it; away from the user is up, toward
    // the minimum.
    const Case cases[] = {
        {"a notch away", {120}, {TB_LINEUP, TB_ENDTRACK}, 99},
        {"a notch back", {-120}, {TB_LINEDOWN, TB_ENDTRACK}, 100},
        {"two notches at once", {240}, {TB_LINEUP, TB_LINEUP, TB_ENDTRACK}, 98},
        {"half notches add up", {60, 60}, {TB_LINEUP, TB_ENDTRACK}, 97},
        {"and cancel out", {60, -60, -60, 60}, {}, 97},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        for (int delta : c.deltas) {
            h.display().inject_wheel(delta);
            h.pump();
        }
        std::vector<Expected> want;
        for (WORD code : c.codes)
            want.push_back({"parent", WM_VSCROLL, kWparam, scroll(code)});
        EXPECT_SEQUENCE(log, want);
        EXPECT_EQ(pos(t), c.after);
    }
    // At the minimum the wheel cannot move it: only TB_ENDTRACK.
    SendMessageA(t, TBM_SETPOS, TRUE, 0);
    log.clear();
    h.display().inject_wheel(120);
    h.pump();
    static const Expected kStuck[] = {{"parent", WM_VSCROLL, kWparam, MAKEWPARAM(TB_ENDTRACK, 0)}};
    EXPECT_SEQUENCE(log, kStuck);
}

TEST_F(TrackbarTest, DraggingTheThumb) {
    HWND t = make_slider();
    SendMessageA(t, TBM_SETPOS, TRUE, 0);
    const RECT r = thumb(t);
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    record(t);
    POINT p = screen(t, cx, cy);
    h.move_to(p.x, p.y);
    h.press();
    EXPECT_EQ(GetFocus(), t);
    EXPECT_EQ(GetCapture(), t);
    p = screen(t, cx, cy + 38); // half the channel's travel of 76 pixels
    h.move_to(p.x, p.y);
    h.move_to(p.x + 20, p.y); // across only: no change, no message
    p = screen(t, cx, cy + 76);
    h.move_to(p.x, p.y);
    p = screen(t, cx, cy + 200); // beyond the end: the maximum
    h.move_to(p.x, p.y);
    h.release();
    // Pressing on the thumb and dragging: TB_THUMBTRACK with each new
    // position, then TB_THUMBPOSITION and TB_ENDTRACK at the release.
    static const Expected kDrag[] = {
        {"parent", WM_VSCROLL, kWparam, MAKEWPARAM(TB_THUMBTRACK, 128)},
        {"parent", WM_VSCROLL, kWparam, MAKEWPARAM(TB_THUMBTRACK, 255)},
        {"parent", WM_VSCROLL, kWparam, MAKEWPARAM(TB_THUMBPOSITION, 255)},
        {"parent", WM_VSCROLL, kWparam, MAKEWPARAM(TB_ENDTRACK, 0)},
    };
    EXPECT_SEQUENCE(log, kDrag);
    EXPECT_EQ(pos(t), 255);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(TrackbarTest, ChannelClickPagesAndRepeatsWhileHeld) {
    HWND t = make_slider();
    SendMessageA(t, TBM_SETPOS, TRUE, 0);
    record(t);
    const POINT p = screen(t, 13, 50); // below the thumb: toward the maximum
    h.move_to(p.x, p.y);
    h.press();
    EXPECT_EQ(pos(t), 51) << "one page at once";
    h.advance(499);
    EXPECT_EQ(pos(t), 51);
    h.advance(1);
    EXPECT_EQ(pos(t), 102) << "the first repeat after 500 ms";
    h.advance(100);
    EXPECT_EQ(pos(t), 153) << "then every 100 ms";
    h.advance(1000);
    EXPECT_EQ(pos(t), 153) << "the thumb has reached the pointer: paging stops";
    h.release();
    // Paging by the mouse: TB_PAGEDOWN for each page, TB_ENDTRACK at the release.
    static const Expected kPage[] = {
        {"parent", WM_VSCROLL, kWparam, MAKEWPARAM(TB_PAGEDOWN, 0)},
        {"parent", WM_VSCROLL, kWparam, MAKEWPARAM(TB_PAGEDOWN, 0)},
        {"parent", WM_VSCROLL, kWparam, MAKEWPARAM(TB_PAGEDOWN, 0)},
        {"parent", WM_VSCROLL, kWparam, MAKEWPARAM(TB_ENDTRACK, 0)},
    };
    EXPECT_SEQUENCE(log, kPage);

    const POINT above = screen(t, 13, 9);
    h.click(above.x, above.y);
    static const Expected kUp[] = {
        {"parent", WM_VSCROLL, kWparam, MAKEWPARAM(TB_PAGEUP, 0)},
        {"parent", WM_VSCROLL, kWparam, MAKEWPARAM(TB_ENDTRACK, 0)},
    };
    EXPECT_SEQUENCE(log, kUp);
    EXPECT_EQ(pos(t), 102);
}

TEST_F(TrackbarTest, HorizontalNotifiesWithHScroll) {
    HWND t = make(TBS_HORZ | TBS_AUTOTICKS, {10, 10, 160, 40});
    SetFocus(t);
    record(t);
    log.only({WM_HSCROLL, WM_VSCROLL});
    h.key(VK_RIGHT);
    static const Expected kRight[] = {
        {"parent", WM_HSCROLL, kWparam, MAKEWPARAM(TB_LINEDOWN, 0)},
        {"parent", WM_HSCROLL, kWparam, MAKEWPARAM(TB_ENDTRACK, 0)},
    };
    EXPECT_SEQUENCE(log, kRight);
    EXPECT_EQ(SendMessageA(t, TBM_GETPAGESIZE, 0, 0), 20) << "a fifth of the default 0..100";
}

TEST_F(TrackbarTest, CodeChangesSendNothingAndClamp) {
    HWND t = make_slider();
    record(t);
    struct Case {
        UINT msg;
        WPARAM wp;
        LPARAM lp;
        LRESULT min, max, pos;
    };
    // Each message in turn, and the range and position after it.
    const Case cases[] = {
        {TBM_SETPOS, TRUE, 300, 0, 255, 255}, // past the maximum: the maximum
        {TBM_SETPOS, FALSE, -4, 0, 255, 0},   // below the minimum: the minimum
        {TBM_SETPOS, TRUE, 200, 0, 255, 200},
        {TBM_SETRANGEMAX, FALSE, 5, 0, 5, 5}, // the position follows the range in
        {TBM_SETRANGEMIN, TRUE, 2, 2, 5, 5},
        {TBM_SETPOS, TRUE, 0, 2, 5, 2},
        {TBM_SETRANGEMAX, FALSE, 255, 2, 255, 2},
        {TBM_SETRANGE, TRUE, MAKELONG(10, 20), 10, 20, 10},
        {TBM_SETRANGEMIN, FALSE, 30, 30, 20, 20}, // crossed ends: the position keeps the maximum
        {TBM_SETRANGE, FALSE, MAKELONG(0, 255), 0, 255, 20},
    };
    for (const Case& c : cases) {
        SendMessageA(t, c.msg, c.wp, c.lp);
        EXPECT_EQ(SendMessageA(t, TBM_GETRANGEMIN, 0, 0), c.min) << c.msg << " " << c.lp;
        EXPECT_EQ(SendMessageA(t, TBM_GETRANGEMAX, 0, 0), c.max) << c.msg << " " << c.lp;
        EXPECT_EQ(pos(t), c.pos) << c.msg << " " << c.lp;
    }
    h.pump();
    EXPECT_TRUE(log.log().empty()) << "setting the position or range from code scrolls nothing";

    EXPECT_EQ(SendMessageA(t, TBM_GETLINESIZE, 0, 0), 1);
    EXPECT_EQ(SendMessageA(t, TBM_GETPAGESIZE, 0, 0), 51);
    EXPECT_EQ(SendMessageA(t, TBM_SETLINESIZE, 0, 3), 1);
    EXPECT_EQ(SendMessageA(t, TBM_SETPAGESIZE, 0, 10), 51);
    SendMessageA(t, TBM_SETRANGEMAX, FALSE, 100);
    EXPECT_EQ(SendMessageA(t, TBM_GETPAGESIZE, 0, 0), 10) << "a page size that was set stays";
}

// The numbers the colour slider paints with, for its 27 x 93 pixels.
TEST_F(TrackbarTest, ChannelAndThumbOfTheColourSlider) {
    HWND t = make_slider();
    RECT ch{};
    SendMessageA(t, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&ch));
    // Reported as if lying horizontally: left..right is the extent down the
    // slider, top..bottom the extent across.
    EXPECT_EQ(ch.left, 8);
    EXPECT_EQ(ch.top, 8);
    EXPECT_EQ(ch.right, 85);
    EXPECT_EQ(ch.bottom, 19);
    // Exchanging right and bottom, as the slider's painting does, gives the
    // strip on the screen: 11 pixels wide, 77 long, centred across.
    std::swap(ch.right, ch.bottom);
    EXPECT_EQ(ch.bottom - ch.top, 77);
    EXPECT_EQ(ch.right - ch.left, 11);
    EXPECT_EQ(ch.left + ch.right, 27);

    struct Case {
        LONG pos;
        RECT thumb;
    };
    // The thumb: 23 across, 11 along, its centre moving from the strip's
    // first row (minimum, at the top) to its last.
    const Case cases[] = {{0, {2, 3, 25, 14}}, {128, {2, 41, 25, 52}}, {255, {2, 79, 25, 90}}};
    for (const Case& c : cases) {
        SendMessageA(t, TBM_SETPOS, TRUE, c.pos);
        const RECT r = thumb(t);
        EXPECT_TRUE(EqualRect(&r, &c.thumb))
            << c.pos << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
        EXPECT_GE(r.top + 5, ch.top);
        EXPECT_LE(r.bottom - 6, ch.bottom);
    }
    EXPECT_EQ(SendMessageA(t, TBM_GETTHUMBLENGTH, 0, 0), 23);
    // Web-safe mode's six positions spread over the same strip.
    SendMessageA(t, TBM_SETRANGEMAX, FALSE, 5);
    SendMessageA(t, TBM_SETPOS, TRUE, 5);
    EXPECT_EQ(thumb(t).top, 79);

    HWND horizontal = make(TBS_HORZ, {10, 120, 160, 150});
    SendMessageA(horizontal, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&ch));
    const RECT want{8, 11, 142, 15}; // a horizontal one reports plain client coordinates
    EXPECT_TRUE(EqualRect(&ch, &want))
        << ch.left << "," << ch.top << "," << ch.right << "," << ch.bottom;
}

TEST_F(TrackbarTest, BuddiesSitAtTheEnds) {
    HWND t = make_slider();
    HWND below = CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", "0", WS_CHILD | WS_VISIBLE, 0, 0, 27, 20,
                                 parent, nullptr, nullptr, nullptr);
    HWND above = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 0, 0, 41, 20, parent,
                                 nullptr, nullptr, nullptr);
    EXPECT_EQ(SendMessageA(t, TBM_SETBUDDY, FALSE, reinterpret_cast<LPARAM>(below)), 0);
    EXPECT_EQ(SendMessageA(t, TBM_GETBUDDY, FALSE, 0), reinterpret_cast<LRESULT>(below));
    EXPECT_EQ(SendMessageA(t, TBM_GETBUDDY, TRUE, 0), 0);
    const RECT placed = h.window_rect(below);
    POINT at{placed.left, placed.top};
    ScreenToClient(parent, &at);
    EXPECT_EQ(at.x, 11) << "centred on the channel, which is centred on the slider";
    EXPECT_EQ(at.y, 104) << "right below it, where the template has the field";

    SendMessageA(t, TBM_SETBUDDY, TRUE, reinterpret_cast<LPARAM>(above));
    RECT r = h.window_rect(above);
    const RECT tr = h.window_rect(t);
    EXPECT_EQ(r.bottom, tr.top);
    EXPECT_EQ((r.left + r.right) / 2, (tr.left + tr.right) / 2);

    HWND horizontal = make(TBS_HORZ, {60, 150, 160, 180});
    SendMessageA(horizontal, TBM_SETBUDDY, FALSE, reinterpret_cast<LPARAM>(above));
    r = h.window_rect(above);
    EXPECT_EQ(r.left, h.window_rect(horizontal).right)
        << "a horizontal one's end buddy goes to its right";
    EXPECT_EQ(SendMessageA(t, TBM_SETBUDDY, TRUE, 0), reinterpret_cast<LRESULT>(above))
        << "the previous buddy";
}

TEST_F(TrackbarTest, BadInput) {
    HWND t = make_slider();
    EXPECT_EQ(SendMessageA(t, TBM_GETCHANNELRECT, 0, 0), 0) << "no rectangle to fill: no crash";
    EXPECT_EQ(SendMessageA(t, TBM_SETBUDDY, FALSE, 0x1234), 0) << "not a window";
    EXPECT_EQ(SendMessageA(t, TBM_GETBUDDY, FALSE, 0), 0);
    SendMessageA(t, TBM_SETRANGEMIN, FALSE, 0x7FFFFFFF);
    SendMessageA(t, TBM_SETRANGEMAX, FALSE, static_cast<LPARAM>(-0x7FFFFFFF - 1));
    SendMessageA(t, TBM_SETPOS, TRUE, 5);
    RECT r = thumb(t);
    EXPECT_LT(r.top, r.bottom);
    SendMessageA(t, TBM_SETRANGE, TRUE, MAKELONG(0, 0));
    r = thumb(t);
    EXPECT_EQ(r.top, 3) << "an empty range leaves the thumb at the start";
    SetFocus(t);
    h.key(VK_NEXT);
    EXPECT_EQ(pos(t), 0);
    DestroyWindow(t);
    EXPECT_EQ(SendMessageA(t, TBM_GETPOS, 0, 0), 0);
    EXPECT_EQ(SendMessageA(t, TBM_SETPOS, TRUE, 3), 0);
    EXPECT_EQ(SendMessageA(t, TBM_GETBUDDY, FALSE, 0), 0);
}

TEST_F(TrackbarTest, DestroyedFromItsOwnNotification) {
    HWND t = nullptr;
    HWND p = create_test_window("p", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, {500, 100, 700, 300},
                                nullptr, [&](HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
                                    if (msg == WM_VSCROLL && LOWORD(wp) == TB_THUMBTRACK)
                                        DestroyWindow(t);
                                    return DefWindowProcA(hwnd, msg, wp, lp);
                                });
    t = CreateWindowExA(0, TRACKBAR_CLASSA, "", WS_CHILD | WS_VISIBLE | kSliderStyle, 11, 11, 27,
                        93, p, nullptr, nullptr, nullptr);
    h.pump();
    const RECT r = thumb(t);
    POINT a = screen(t, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    h.move_to(a.x, a.y);
    h.press();
    h.move_to(a.x, a.y + 30);
    h.release();
    EXPECT_FALSE(IsWindow(t));
    EXPECT_EQ(GetCapture(), nullptr);
}
