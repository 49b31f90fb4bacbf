// The magnifier, checked by its pixels: the window's size and the cells it
// shows, the centre cell, the picture at the screen's edges, the keys, and
// the ways it ends.
#include "picking_fixture.h"

#include "win32/internal/gdi_debug.h"

#include <functional>
#include <set>

namespace {
constexpr int kW = 1920, kH = 1080;
constexpr POINT kSpot{300, 300};
} // namespace

class Magnifier : public Picking {
  protected:
    HWND magnifier() const { return dlg->m_magnifier.GetSafeHwnd(); }
    bool shown() const { return magnifier() && ::IsWindowVisible(magnifier()); }
    // Magnify on, then pick mode on with the pointer at p.
    void magnify_at(POINT p, int size = 100, int pixels = 9) {
        dlg->m_nSize = size;
        dlg->m_nPixels = pixels;
        click(IDC_MAGNIFY);
        h.move_to(p.x, p.y);
        toggle_pick();
        ASSERT_TRUE(shown());
    }
    COLORREF cell(int x, int y) { return h.client_pixel(magnifier(), x, y); }
    RECT rect() { return h.window_rect(magnifier()); }
    std::vector<COLORREF> row(int y, int from, int to) {
        std::vector<COLORREF> out;
        for (int x = from; x < to; ++x)
            out.push_back(cell(x, y));
        return out;
    }
    static COLORREF face() { return GetSysColor(COLOR_BTNFACE); }
};

TEST_F(Magnifier, CreateMakesTheSizeAtLeastTenAndThePixelsOdd) {
    struct Case {
        int size, pixels;
        int side, shows;
    } const cases[] = {{5, 0, 10, 1}, {100, 8, 100, 9}, {100, 9, 100, 9}};
    paint_unique({kSpot.x - 60, kSpot.y - 60, kSpot.x + 60, kSpot.y + 60});
    for (const Case& c : cases) {
        open();
        magnify_at(kSpot, c.size, c.pixels);
        const RECT r = rect();
        EXPECT_EQ(r.right - r.left, c.side) << c.size;
        EXPECT_EQ(r.bottom - r.top, c.side) << c.size;
        // Centred on the pointer.
        EXPECT_EQ(r.left, kSpot.x - c.side / 2) << c.size;
        EXPECT_EQ(r.top, kSpot.y - c.side / 2) << c.size;
        const std::vector<COLORREF> middle = row((c.side - 2) / 2, 0, c.side - 2);
        EXPECT_EQ(std::set<COLORREF>(middle.begin(), middle.end()).size(),
                  static_cast<size_t>(c.shows))
            << c.size;
        // The pointer's own client position shows the pixel under it.
        POINT at = kSpot;
        ::ScreenToClient(magnifier(), &at);
        EXPECT_EQ(cell(at.x, at.y), unique(kSpot.x, kSpot.y)) << c.size;
    }
}

TEST_F(Magnifier, TheCentreCellIsWhatASampleTakesEvenOverTheMainWindow) {
    paint_unique({kSpot.x - 60, kSpot.y - 60, kSpot.x + 60, kSpot.y + 60});
    magnify_at(kSpot);
    tick();
    EXPECT_EQ(fore(), unique(kSpot.x, kSpot.y));
    // The sample display's background, under the pointer over the window.
    const RECT sample = h.client_rect_on_screen(item(IDC_SAMPLE));
    h.move_to(sample.left + 3, sample.top + 3);
    EXPECT_EQ(rect().left, sample.left + 3 - 50);
    tick();
    EXPECT_EQ(fore(), GetSysColor(COLOR_WINDOW));
}

// At the right and bottom edges the source square is cut, and the picture
// shrinks by whole cells: 7 columns over 100 - 11 x 2 = 78 pixels at
// x = width - 3. What it does not reach keeps the last picture.
TEST_F(Magnifier, ThePictureIsCutAtTheRightAndBottomEdges) {
    struct Case {
        POINT at;
        bool across; // the cut is across the columns (right edge)
    } const cases[] = {{{kW - 3, 500}, true}, {{900, kH - 3}, false}};
    paint_unique({kW - 200, 400, kW, 600});
    paint_unique({800, kH - 200, 1000, kH});
    for (const Case& c : cases) {
        const POINT before{c.across ? c.at.x - 100 : c.at.x, c.across ? c.at.y : c.at.y - 100};
        open();
        magnify_at(before);
        auto line = [&] {
            std::vector<COLORREF> out;
            for (int i = 0; i < 98; ++i)
                out.push_back(c.across ? cell(i, 49) : cell(49, i));
            return out;
        };
        const std::vector<COLORREF> old = line();
        h.move_to(c.at.x, c.at.y);
        const RECT r = rect();
        EXPECT_EQ(c.across ? r.right : r.bottom, (c.across ? c.at.x : c.at.y) + 50)
            << "pushed back inside";
        const std::vector<COLORREF> now = line();
        for (int i = 0; i < 98; ++i) {
            if (i < 78) {
                // Destination pixel i shows source pixel i * 7 / 78 of the seven.
                const int s = (c.across ? kW : kH) - 7 + i * 7 / 78;
                EXPECT_EQ(now[i], c.across ? unique(s, c.at.y) : unique(c.at.x, s)) << i;
            } else {
                EXPECT_EQ(now[i], old[i]) << i << ": beyond the picture";
            }
        }
    }
}

// Left of and above the screen the source lies outside the snapshot: button
// face there, never what the window showed before.
TEST_F(Magnifier, BeyondTheLeftAndTopEdgesShowsButtonFace) {
    paint_unique({0, 0, 200, 200});
    magnify_at({100, 100});
    h.move_to(1, 1);
    // Source columns -3 to -1 cover destination pixels 0 to 33.
    for (int i = 0; i < 98; ++i) {
        const int s = -3 + i * 9 / 100;
        EXPECT_EQ(cell(i, 49), s < 0 ? face() : unique(s, 1)) << i;
        EXPECT_EQ(cell(49, i), s < 0 ? face() : unique(1, s)) << i;
    }
}

TEST_F(Magnifier, ShowsTheScreenAsItWasWhenShown) {
    paint(RECT{kSpot.x - 60, kSpot.y - 60, kSpot.x + 60, kSpot.y + 60}, RGB(10, 20, 30));
    magnify_at(kSpot);
    paint(RECT{kSpot.x - 60, kSpot.y - 60, kSpot.x + 60, kSpot.y + 60}, RGB(200, 100, 0));
    h.move_to(kSpot.x + 1, kSpot.y);
    EXPECT_EQ(cell(49, 49), RGB(10, 20, 30));
    tick();
    EXPECT_EQ(fore(), RGB(10, 20, 30)) << "the frozen picture is what is sampled";
    toggle_pick(); // the magnifier has the keyboard; its owner's mnemonic does not reach
    EXPECT_TRUE(picking());
    h.key(VK_ESCAPE);
    EXPECT_FALSE(picking());
    toggle_pick();
    EXPECT_EQ(cell(49, 49), RGB(200, 100, 0)) << "every show takes a new snapshot";
}

TEST_F(Magnifier, EachArrowKeyMovesThePointerOnePixelAndTheMagnifierFollows) {
    struct Case {
        unsigned vk;
        int dx, dy;
    } const cases[] = {{VK_LEFT, -1, 0}, {VK_UP, 0, -1}, {VK_RIGHT, 1, 0}, {VK_DOWN, 0, 1}};
    magnify_at(kSpot);
    for (const Case& c : cases) {
        POINT was;
        ::GetCursorPos(&was);
        // A held key's repeats count once each, however many they stand for.
        screen().inject_key(c.vk, 0, true, true);
        h.pump();
        POINT now;
        ::GetCursorPos(&now);
        EXPECT_EQ(now.x, was.x + c.dx) << c.vk;
        EXPECT_EQ(now.y, was.y + c.dy) << c.vk;
        EXPECT_EQ(rect().left, now.x - 50) << c.vk;
        EXPECT_EQ(rect().top, now.y - 50) << c.vk;
        screen().inject_key(c.vk, 0, false);
        h.pump();
    }
    EXPECT_TRUE(picking());
}

TEST_F(Magnifier, EnterEscapeAClickLosingTheCaptureOrTheDesktopsFocusEndPicking) {
    struct Case {
        const char* what;
        std::function<void()> end;
    } const cases[] = {
        {"enter", [&] { h.key(VK_RETURN); }},
        {"escape", [&] { h.key(VK_ESCAPE); }},
        {"click", [&] { h.click(kSpot.x + 5, kSpot.y); }},
        {"capture",
         [&] {
             HWND other =
                 dw::test::create_test_window("other", WS_POPUP | WS_VISIBLE, {0, 0, 10, 10});
             ::SetCapture(other);
             h.pump();
             ::ReleaseCapture();
             ::DestroyWindow(other);
         }},
        // The desktop's focus stays on the main window while the magnifier
        // (a pop-up the desktop does not focus) is active in the program.
        {"another program activated", [&] { screen().desktop_activate_other_program(); }},
    };
    const size_t objects = dw::gdi::live_object_count();
    for (const Case& c : cases) {
        magnify_at(kSpot);
        ASSERT_EQ(::GetCapture(), magnifier()) << c.what;
        c.end();
        h.pump();
        EXPECT_FALSE(shown()) << c.what;
        EXPECT_FALSE(picking()) << c.what;
        EXPECT_FALSE(topmost()) << c.what;
        EXPECT_TRUE(hotkey_free()) << c.what;
        EXPECT_TRUE(::IsWindowVisible(wnd())) << c.what << ": the main window stays open";
        HWND focus = ::GetFocus();
        EXPECT_TRUE(focus == wnd() || ::IsChild(wnd(), focus))
            << c.what << ": the focus is on the main window";
        EXPECT_EQ(dw::gdi::live_object_count(), objects) << c.what << ": the snapshot is freed";
        click(IDC_MAGNIFY); // off, for the next case to turn on
    }
}

TEST_F(Magnifier, TurnedOnWhilePickingItShowsAtOnce) {
    paint_unique({kSpot.x - 60, kSpot.y - 60, kSpot.x + 60, kSpot.y + 60});
    h.move_to(kSpot.x, kSpot.y);
    toggle_pick();
    EXPECT_FALSE(shown());
    h.alt('m');
    EXPECT_TRUE(shown());
    EXPECT_EQ(cell(49, 49), unique(kSpot.x, kSpot.y));
}

// A screen that cannot be read: the picture is button face, the steps are
// skipped and the last colour stays; reading again, sampling goes on.
TEST_F(Magnifier, AnUnreadableScreenShowsButtonFaceAndKeepsTheColour) {
    paint(RECT{kSpot.x - 60, kSpot.y - 60, kSpot.x + 60, kSpot.y + 60}, RGB(10, 20, 30));
    screen().set_screen_readable(false);
    magnify_at(kSpot);
    for (POINT p : {POINT{0, 0}, POINT{49, 49}, POINT{97, 97}})
        EXPECT_EQ(cell(p.x, p.y), face()) << p.x << ", " << p.y;
    h.advance(3 * kPickPeriodMs);
    EXPECT_EQ(fore(), RGB(0, 0, 0));
    EXPECT_TRUE(picking());
    h.key(VK_ESCAPE);

    // Without the magnifier, the same.
    click(IDC_MAGNIFY);
    h.move_to(kSpot.x, kSpot.y);
    toggle_pick();
    tick();
    EXPECT_EQ(fore(), RGB(0, 0, 0));
    screen().set_screen_readable(true);
    tick();
    EXPECT_EQ(fore(), RGB(10, 20, 30));
}
