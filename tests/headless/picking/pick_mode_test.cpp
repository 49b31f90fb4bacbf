// Pick mode on the virtual clock: what a sampling step takes and changes,
// where it samples, and the ways the mode ends.
#include "picking_fixture.h"

#include "msg_sequence.h"
#include "win32/internal/testing.h"

#include <functional>

namespace {
// Both spots lie outside the centred main window, so a step there reads the painted desktop.
// paint(POINT) colours a single pixel, so the neighbours of kLeft and kRight stay unpainted.
constexpr POINT kLeft{200, 200}, kRight{1700, 800};
constexpr COLORREF kOrange = RGB(250, 120, 10), kTeal = RGB(10, 140, 150);
} // namespace

TEST_F(Picking, EveryEightyMillisecondsThePointersColourBecomesTheTarget) {
    paint(kLeft, kOrange);
    paint(kRight, kTeal);
    toggle_pick();
    ASSERT_TRUE(picking());
    h.move_to(kLeft.x, kLeft.y);
    // The period is pinned from both sides: one millisecond short must give nothing, the last one
    // must sample. The foreground starts black, so black here means that no step has taken a
    // colour.
    h.advance(kPickPeriodMs - 1);
    EXPECT_EQ(fore(), RGB(0, 0, 0)) << "sampled before the period";
    h.advance(1);
    EXPECT_EQ(fore(), kOrange);
    EXPECT_EQ(dlg->m_crCurrent, kOrange);
    EXPECT_EQ(fields(), "250 120 10");
    EXPECT_EQ(sliders(), "250 120 10");

    // With Background chosen the samples go there; the foreground stays.
    click(IDC_BACKGROUND);
    h.move_to(kRight.x, kRight.y);
    tick();
    EXPECT_EQ(back(), kTeal);
    EXPECT_EQ(fore(), kOrange);
    EXPECT_EQ(fields(), "10 140 150");
}

TEST_F(Picking, WithoutTheMagnifierTheMainWindowIsNeverSampled) {
    paint(kLeft, kOrange);
    const RECT r = h.window_rect(wnd());
    // Under the window's own caption the desktop has yet another colour.
    paint(RECT{r.left, r.top, r.right, r.bottom}, kTeal);
    toggle_pick();
    h.move_to(kLeft.x, kLeft.y);
    tick();
    ASSERT_EQ(fore(), kOrange);
    // The right and bottom of a RECT are exclusive, hence the - 1 for the last pixel inside.
    // Reading the window itself or the teal beneath it would both replace the orange.
    for (POINT p : {POINT{r.left, r.top}, POINT{r.right - 1, r.bottom - 1}, centre(IDC_SAMPLE)}) {
        h.move_to(p.x, p.y);
        tick();
        EXPECT_EQ(fore(), kOrange) << p.x << ", " << p.y;
    }
    // So the user can reach the Pick box and leave with that colour.
    click(IDC_PICK);
    EXPECT_FALSE(picking());
    // One pixel beside the painted spot, so a step that still ran would take a colour other than
    // orange.
    h.move_to(kLeft.x + 1, kLeft.y);
    tick();
    EXPECT_EQ(fore(), kOrange);
    EXPECT_EQ(fields(), "250 120 10");
}

TEST_F(Picking, WebSafeSnapsTheSampleBeforeItIsCompared) {
    click(IDC_WEBSAFE);
    // Channels snap to multiples of 51: 250 goes up to 255 and 1 down to 0, so neither always
    // rounding up nor always rounding down would pass.
    paint(kLeft, RGB(255, 250, 1));
    toggle_pick();
    h.move_to(kLeft.x, kLeft.y);
    tick();
    EXPECT_EQ(fore(), RGB(255, 255, 0));
    EXPECT_EQ(dlg->m_crCurrent, RGB(255, 255, 0));
    EXPECT_EQ(fields(), "255 255 0");
    // With Web Safe on, the sliders count steps of 51: 255 / 51 = 5.
    EXPECT_EQ(sliders(), "5 5 0");
}

// What a step repaints: nothing when the colour stays; with the coordinates
// text on, the display once per step, new colour or not.
TEST_F(Picking, OnlyAChangeRepaintsUnlessTheCoordinatesAreShown) {
    // A patch, not a single pixel, so that the pointer can move within it without a change of
    // colour. The first tick comes before the log starts and keeps that first change out of the
    // counts.
    paint(RECT{600, 400, 700, 500}, kOrange);
    toggle_pick();
    h.move_to(640, 480);
    tick();
    dw::test::MsgLog log;
    log.only({WM_PAINT, TBM_SETPOS, WM_SETTEXT});
    auto sample_paints = [&] {
        size_t n = 0;
        for (const dw::test::Recorded& r : log.of(WM_PAINT))
            n += r.window == std::to_string(IDC_SAMPLE);
        return n;
    };
    for (int id : {IDC_SAMPLE, IDC_RED_SLIDER, IDC_GREEN_SLIDER, IDC_BLUE_SLIDER, IDC_RED_EDIT,
                   IDC_GREEN_EDIT, IDC_BLUE_EDIT})
        log.watch(item(id), std::to_string(id));
    h.move_to(650, 470);
    tick();
    tick();
    EXPECT_TRUE(log.log().empty()) << log.log().size() << " messages for an unchanged colour";

    // Set directly, so no click adds messages to the log. The next two steps, one with the pointer
    // still and one after a move, must each repaint the display once.
    dlg->m_bTextType = TRUE;
    tick();
    h.move_to(640, 480);
    tick();
    EXPECT_EQ(sample_paints(), 2u);
    EXPECT_EQ(log.log().size(), 2u) << "only the display repaints";
    paint(POINT{640, 480}, kTeal);
    log.clear();
    tick();
    EXPECT_EQ(sample_paints(), 1u) << "the new colour's repaint shows the text too";
    EXPECT_EQ(fore(), kTeal);

    // The display shows the coordinates as the sample would draw that text.
    const RECT sample = h.client_rect_on_screen(item(IDC_SAMPLE));
    std::vector<uint32_t> shown(static_cast<size_t>(sample.right - sample.left) *
                                (sample.bottom - sample.top));
    std::vector<uint32_t> expected(shown.size());
    auto grab = [&](std::vector<uint32_t>& out) {
        dw::user::flush_presents();
        screen().read_rect({sample.left, sample.top, sample.right, sample.bottom}, out.data(),
                           sample.right - sample.left);
    };
    grab(shown);
    // The picture on the screen was grabbed first, because SetText replaces it. The same text must
    // give the same pixels; one digit changed, as below, must not, which shows that the comparison
    // can see the text at all.
    dlg->m_sample.SetText("640, 480", TRUE);
    grab(expected);
    EXPECT_EQ(shown, expected);
    dlg->m_sample.SetText("641, 480", TRUE);
    grab(expected);
    EXPECT_NE(shown, expected);
}

TEST_F(Picking, TheWindowIsTopmostWhilePickingThenAsTheUserChose) {
    for (BOOL on_top : {FALSE, TRUE}) {
        // Only the member changes here; the window stays out of the topmost band until pick mode
        // ends and applies the choice.
        dlg->m_bOnTop = on_top;
        EXPECT_FALSE(topmost());
        toggle_pick();
        EXPECT_TRUE(topmost());
        toggle_pick();
        EXPECT_FALSE(picking());
        EXPECT_EQ(topmost(), on_top != FALSE) << "always on top " << on_top;
        ::SetWindowPos(wnd(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
}

TEST_F(Picking, CtrlAltPEndsItWhileAnotherProgramHasTheFocus) {
    // The probe registers the combination for a temporary window and destroys it, so asking leaves
    // the hotkey as it was.
    EXPECT_TRUE(hotkey_free());
    toggle_pick();
    EXPECT_FALSE(hotkey_free()) << "registered only while picking";
    // Other hotkeys and timers are not pick mode's.
    ::SendMessageA(wnd(), WM_HOTKEY, IDHOTKEY_PICK + 1, 0);
    EXPECT_TRUE(picking());
    paint(kLeft, kOrange);
    h.move_to(kLeft.x, kLeft.y);
    ::SendMessageA(wnd(), WM_TIMER, IDT_PICK + 1, 0);
    EXPECT_EQ(fore(), RGB(0, 0, 0));

    // With the focus in another program the key can reach the window only as the registered
    // hotkey, not as ordinary keyboard input.
    screen().set_foreign_focus(true);
    h.key('P', 'p', dw::display::kModControl | dw::display::kModAlt);
    EXPECT_FALSE(picking());
    EXPECT_TRUE(hotkey_free());
    EXPECT_FALSE(topmost());
    // The pointer still rests on the orange pixel, so any further step would turn the foreground
    // from black to orange.
    h.advance(5 * kPickPeriodMs);
    EXPECT_EQ(fore(), RGB(0, 0, 0)) << "the timer still runs";
}

TEST_F(Picking, WithTheHotkeyTakenPickingGoesOnWithoutIt) {
    HWND other = dw::test::create_test_window("other", WS_POPUP, {0, 0, 10, 10});
    // A combination can be registered only once, so pick mode's own registration fails while this
    // window holds it.
    ASSERT_TRUE(::RegisterHotKey(other, 1, MOD_CONTROL | MOD_ALT, 'P'));
    paint(kLeft, kOrange);
    toggle_pick();
    h.move_to(kLeft.x, kLeft.y);
    tick();
    EXPECT_EQ(fore(), kOrange);
    ::DestroyWindow(other);
}

TEST_F(Picking, ASliderScrollOrResetEndsItBeforeItsOwnChange) {
    struct Case {
        const char* what;
        std::function<void()> act;
        // The foreground expected afterwards. VK_DOWN moves red one step on from the sampled 250
        // to 251, so the key acts on the picked colour, not on the one before picking.
        COLORREF then;
    } const cases[] = {
        {"slider", [&] { h.key(VK_DOWN); }, RGB(251, 120, 10)},
        {"reset", [&] { click(IDC_RESET); }, GetSysColor(COLOR_WINDOWTEXT)},
    };
    paint(kLeft, kOrange);
    for (const Case& c : cases) {
        focus(IDC_RED_SLIDER);
        toggle_pick();
        h.move_to(kLeft.x, kLeft.y);
        tick();
        ASSERT_EQ(fore(), kOrange) << c.what;
        // The mnemonic in toggle_pick() takes the focus to the Pick box; the slider needs it back
        // to receive VK_DOWN.
        focus(IDC_RED_SLIDER);
        c.act();
        EXPECT_FALSE(picking()) << c.what;
        EXPECT_TRUE(hotkey_free()) << c.what;
        EXPECT_EQ(fore(), c.then) << c.what;
        h.move_to(kRight.x, kRight.y);
        h.advance(3 * kPickPeriodMs);
        EXPECT_EQ(fore(), c.then) << c.what << ": sampled after the end";
    }
}

// The display prepares the magnifier's snapshot while it may be wanted: in
// pick mode or with the Magnify box on, however the box came on.
TEST_F(Picking, TheSnapshotIsPreparedWhileTheMagnifierMayBeWanted) {
    // The steps build on each other: each starts with the boxes as the one before left them, so
    // their order matters.
    struct Step {
        const char* what;
        std::function<void()> act;
        bool wanted;
    } const steps[] = {
        {"magnify on", [&] { click(IDC_MAGNIFY); }, true},
        {"magnify off", [&] { click(IDC_MAGNIFY); }, false},
        {"pick on", [&] { toggle_pick(); }, true},
        {"pick off", [&] { toggle_pick(); }, false},
        // As the stored settings turn it on: the box alone, no click.
        {"stored magnify, pick on",
         [&] {
             // SetCheck sends no click notification, so the Magnify box's click handler does not
             // run and starting pick mode has to take account of the box itself.
             dlg->m_btnMagnify.SetCheck(BST_CHECKED);
             toggle_pick();
         },
         true},
        {"the magnifier ends picking", [&] { h.key(VK_ESCAPE); }, true},
    };
    EXPECT_FALSE(screen().snapshots_wanted());
    for (const Step& s : steps) {
        s.act();
        // After the last step picking is over but the Magnify box is still checked, so the
        // snapshot stays wanted.
        EXPECT_EQ(screen().snapshots_wanted(), s.wanted) << s.what;
    }
}
