// The options dialog from the main window: the copies it shows, Cancel and
// OK, Default, the enabling of its modes, the integer fields, the font, the
// pick timer paused while it is open, and its tooltips.
#include "../app/main_window.h"
#include "msg_sequence.h"

#include <cstring>
#include <functional>
#include <vector>

namespace {

// Shape mode enables these together and text mode greys them together, so the tests loop over the
// group. The labels and spin buttons count too, not only the edit fields and the kind buttons.
const int kShapeControls[] = {IDC_SHAPE_WIDTH,      IDC_SHAPE_HEIGHT,      IDC_RECTANGLE,
                              IDC_TRIANGLE,         IDC_SHAPE_WIDTH_LABEL, IDC_SHAPE_HEIGHT_LABEL,
                              IDC_SHAPE_WIDTH_SPIN, IDC_SHAPE_HEIGHT_SPIN, IDC_ELLIPSE};
// IDC_SAMPLE_TEXT is left out because text mode alone does not enable it: the user's text must
// also be the chosen source. The tests check it separately.
const int kTextControls[] = {IDC_FONT, IDC_USER_TEXT, IDC_CURSOR_COORDS};

} // namespace

// Runs the options dialog from inside its own modal loop. A test hands run() a list of steps; each
// is played when the loop waits for input, so the effect of a click or key is normally checked in
// the step after it. The o-prefixed helpers act on the dialog, the inherited ones on the main
// window, and the dlg members show what the dialog has or has not stored.
class Options : public MainWindow {
  protected:
    HWND opt = nullptr; // the options dialog, from the first step on

    // Valid only inside the steps of run(): once that returns, opt still holds the handle of a
    // destroyed window.
    HWND oitem(int id) const { return ::GetDlgItem(opt, id); }
    std::string otext(int id) const {
        // Zero-filled, so a call that writes nothing reads as an empty string. Text longer than
        // 299 characters would be cut.
        char buffer[300] = {};
        ::GetWindowTextA(oitem(id), buffer, sizeof buffer);
        return buffer;
    }
    bool ochecked(int id) const {
        return ::SendMessageA(oitem(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    bool enabled(int id) const { return ::IsWindowEnabled(oitem(id)); }
    void set_text(int id, const char* text) { ::SetWindowTextA(oitem(id), text); }
    // A pointer click at the centre of the control, which also moves the focus as a user's click
    // would. Setting a check by message does neither.
    void oclick(int id) {
        RECT r = h.window_rect(oitem(id));
        h.click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // The message writes the two limits through the pointers passed in its parameters, so both
    // variables must outlive the call. The pair is low, then high.
    std::pair<int, int> spin_range(int id) const {
        int low = 0, high = 0;
        ::SendMessageA(oitem(id), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                       reinterpret_cast<LPARAM>(&high));
        return {low, high};
    }
    // Reads the main window's sample, not the dialog, so it changes only when a chosen font has
    // really been applied.
    std::string sample_face() {
        LOGFONTA lf{};
        dlg->m_sample.GetSampleFont()->GetLogFont(&lf);
        return lf.lfFaceName;
    }
    bool topmost() const { return (::GetWindowLongA(wnd(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

    // Opens the dialog with the Options button and runs the steps inside
    // its modal loop, one each time it waits for input.
    void run(std::vector<std::function<void()>> steps) {
        // Goes in front so that opt is set before a test's own step uses it. A failed ASSERT in a
        // step leaves only that step's lambda; the later steps are still played.
        steps.insert(steps.begin(), [this] {
            opt = ::GetActiveWindow();
            ASSERT_NE(opt, wnd());
            // It waits here once more before the test's own first step.
        });
        // The script has to be in place before the click, because the click returns only after the
        // modal loop has ended. A dialog that closes too early leaves steps unplayed, and
        // script_done() then fails.
        h.script(steps);
        click(IDC_OPTIONS);
        EXPECT_TRUE(h.script_done());
        EXPECT_FALSE(::IsWindow(opt)) << "the dialog ended";
    }
};

TEST_F(Options, TheDialogShowsCopiesAndCancelDropsEveryEdit) {
    // Each value here differs from what the Default button gives (9 pixels, size 100 and so on),
    // so a match in the dialog shows that it was filled from the main window.
    dlg->m_nPixels = 15;
    dlg->m_nSize = 150;
    dlg->m_bOnTop = TRUE;
    dlg->m_strDecFormat = "D %r";
    dlg->m_strHexFormat = "H %02R";
    dlg->m_strSampleText = "Quill";
    dlg->m_bTextType = TRUE;
    dlg->m_sample.m_bText = FALSE;
    dlg->m_sample.m_nGraphic = 1;
    dlg->m_sample.m_nWidth = 100;
    dlg->m_sample.m_nHeight = 30;
    run({
        [&] {
            char caption[64] = {};
            ::GetWindowTextA(opt, caption, sizeof caption);
            EXPECT_STREQ(caption, "Dyewell Options");
            EXPECT_FALSE(::IsWindowEnabled(wnd())) << "modal";
            // Centred over the main window.
            const RECT o = h.window_rect(opt), m = h.window_rect(wnd());
            // The tolerance of 1 absorbs the halves lost in integer division when a width or
            // height is odd.
            EXPECT_NEAR((o.left + o.right) / 2, (m.left + m.right) / 2, 1);
            EXPECT_NEAR((o.top + o.bottom) / 2, (m.top + m.bottom) / 2, 1);

            EXPECT_EQ(otext(IDC_MAGNIFIER_SIZE), "150");
            EXPECT_EQ(otext(IDC_MAGNIFIER_PIXELS), "15");
            EXPECT_TRUE(ochecked(IDC_ON_TOP));
            EXPECT_EQ(otext(IDC_DEC_FORMAT), "D %r");
            EXPECT_EQ(otext(IDC_HEX_FORMAT), "H %02R");
            EXPECT_EQ(otext(IDC_SAMPLE_TEXT), "Quill");
            // m_bTextType TRUE selects the coordinates and FALSE the user's text. Likewise
            // m_nGraphic 1 is the triangle, between rectangle 0 and ellipse 2.
            EXPECT_TRUE(ochecked(IDC_CURSOR_COORDS));
            EXPECT_FALSE(ochecked(IDC_USER_TEXT));
            EXPECT_TRUE(ochecked(IDC_SHAPE));
            EXPECT_FALSE(ochecked(IDC_TEXT));
            EXPECT_TRUE(ochecked(IDC_TRIANGLE));
            EXPECT_EQ(otext(IDC_SHAPE_HEIGHT), "30");
            EXPECT_EQ(otext(IDC_SHAPE_WIDTH), "100");
            // Shape mode: the shape controls on, the text's off.
            for (int id : kShapeControls)
                EXPECT_TRUE(enabled(id)) << id;
            for (int id : kTextControls)
                EXPECT_FALSE(enabled(id)) << id;
            EXPECT_FALSE(enabled(IDC_SAMPLE_TEXT));

            // These edits stay in the controls until the end, so that Cancel has a size, a format,
            // a mode and a text source to drop.
            set_text(IDC_MAGNIFIER_SIZE, "300");
            set_text(IDC_DEC_FORMAT, "x");
            oclick(IDC_TEXT);
        },
        [&] {
            // Text mode, the coordinates the text's source: no text to edit.
            for (int id : kShapeControls)
                EXPECT_FALSE(enabled(id)) << id;
            for (int id : kTextControls)
                EXPECT_TRUE(enabled(id)) << id;
            EXPECT_FALSE(enabled(IDC_SAMPLE_TEXT));
            oclick(IDC_USER_TEXT);
        },
        [&] {
            EXPECT_TRUE(enabled(IDC_SAMPLE_TEXT));
            h.key(VK_ESCAPE, 0x1B);
        },
    });
    EXPECT_EQ(dlg->m_nSize, 150);
    EXPECT_STREQ(dlg->m_strDecFormat, "D %r");
    EXPECT_EQ(dlg->m_sample.m_bText, FALSE);
    EXPECT_EQ(dlg->m_bTextType, TRUE);
    EXPECT_TRUE(::IsWindowEnabled(wnd()));
}

TEST_F(Options, OkAppliesTheCopiesAtOnce) {
    CWnd& magnifier = dlg->m_magnifier;
    // A plain popup is enough, since the test asks only whether OK destroys the window held by
    // m_magnifier.
    ASSERT_TRUE(magnifier.CreateEx(WS_EX_TOPMOST, "Static", "", WS_POPUP | WS_VISIBLE, 10, 10, 100,
                                   100, wnd(), nullptr));
    run({[&] {
        set_text(IDC_MAGNIFIER_PIXELS, "0"); // zero passes: nothing is range-checked
        set_text(IDC_MAGNIFIER_SIZE, "250");
        ::SendMessageA(oitem(IDC_ON_TOP), BM_SETCHECK, BST_CHECKED, 0);
        ::CheckRadioButton(opt, IDC_SHAPE, IDC_TEXT, IDC_SHAPE);
        ::CheckRadioButton(opt, IDC_RECTANGLE, IDC_ELLIPSE, IDC_ELLIPSE);
        set_text(IDC_SHAPE_HEIGHT, "40");
        set_text(IDC_SHAPE_WIDTH, "120");
        set_text(IDC_DEC_FORMAT, "rgb %r");
        set_text(IDC_HEX_FORMAT, "#%02R");
        set_text(IDC_SAMPLE_TEXT, "Quill");
        ::SendMessageA(oitem(IDC_USER_TEXT), BM_SETCHECK, BST_UNCHECKED, 0);
        ::SendMessageA(oitem(IDC_CURSOR_COORDS), BM_SETCHECK, BST_CHECKED, 0);
        // The checks above were set by message, which sends no click notification, so no click
        // handler has run. OK still reads each button's state from the control.
        h.key(VK_RETURN, '\r');
    }});
    EXPECT_EQ(dlg->m_nPixels, 0);
    EXPECT_EQ(dlg->m_nSize, 250);
    EXPECT_TRUE(dlg->m_bOnTop);
    EXPECT_TRUE(topmost());
    EXPECT_EQ(dlg->m_sample.m_bText, 0);
    // The stored number is the button's place in its group, counted from zero: rectangle,
    // triangle, ellipse.
    EXPECT_EQ(dlg->m_sample.m_nGraphic, 2);
    EXPECT_EQ(dlg->m_sample.m_nWidth, 120);
    EXPECT_EQ(dlg->m_sample.m_nHeight, 40);
    EXPECT_STREQ(dlg->m_strDecFormat, "rgb %r");
    EXPECT_STREQ(dlg->m_strHexFormat, "#%02R");
    EXPECT_STREQ(dlg->m_strSampleText, "Quill");
    EXPECT_EQ(dlg->m_bTextType, 1);
    EXPECT_FALSE(::IsWindow(magnifier.GetSafeHwnd())) << "made again by pick mode when needed";
    // Repainted at once: the 120 x 40 ellipse centred in the 256 x 77 sample.
    EXPECT_EQ(sample_pixel(128, 38), GetSysColor(COLOR_WINDOWTEXT));
    // The ellipse spans about x 68 to 188 and y 18 to 58, so (70, 20) lies inside its bounding box
    // but outside its curve. A rectangle of the same size would colour this pixel.
    EXPECT_EQ(sample_pixel(70, 20), GetSysColor(COLOR_WINDOW));

    // Every OK places the window in its band again, changed or not; Cancel
    // neither, nor does it touch the magnifier.
    ::SetWindowPos(wnd(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ASSERT_TRUE(magnifier.CreateEx(WS_EX_TOPMOST, "Static", "", WS_POPUP | WS_VISIBLE, 10, 10, 100,
                                   100, wnd(), nullptr));
    run({[&] { h.key(VK_ESCAPE, 0x1B); }});
    // m_bOnTop is still TRUE from the first OK while SetWindowPos took the window out of the
    // topmost band, so topmost() tells whether the ending applied the stored setting.
    EXPECT_FALSE(topmost());
    EXPECT_TRUE(::IsWindow(magnifier.GetSafeHwnd()));
    run({[&] { h.key(VK_RETURN, '\r'); }});
    EXPECT_TRUE(topmost());
    EXPECT_EQ(dlg->m_nPixels, 0);
}

TEST_F(Options, DefaultPutsTheDialogInTextModeWithTheDefaults) {
    dlg->m_sample.m_bText = FALSE;
    dlg->m_sample.m_nGraphic = 2;
    dlg->m_nPixels = 15;
    dlg->m_nSize = 150;
    dlg->m_bOnTop = TRUE;
    dlg->m_bTextType = TRUE;
    dlg->m_strSampleText = "Quill";
    dlg->m_strHexFormat = "H";
    const LOGFONTA mono = [] {
        LOGFONTA lf{};
        lf.lfHeight = -15;
        std::strcpy(lf.lfFaceName, "Liberation Mono");
        return lf;
    }();
    CFont font;
    font.CreateFontIndirect(&mono);
    // A face other than the main window's, so that the last check proves Default replaced it.
    dlg->m_sample.SetSampleFont(&font, TRUE);
    run({[&] { oclick(IDC_DEFAULT); },
         [&] {
             EXPECT_TRUE(ochecked(IDC_TEXT));
             EXPECT_FALSE(ochecked(IDC_SHAPE));
             EXPECT_TRUE(ochecked(IDC_USER_TEXT));
             EXPECT_TRUE(ochecked(IDC_RECTANGLE));
             for (int id : kShapeControls)
                 EXPECT_FALSE(enabled(id)) << id << " is grey";
             for (int id : kTextControls)
                 EXPECT_TRUE(enabled(id)) << id;
             EXPECT_TRUE(enabled(IDC_SAMPLE_TEXT));
             EXPECT_EQ(otext(IDC_SAMPLE_TEXT), "AaBbYyZz");
             // The sizes the sample derives from its 256 x 77 client area.
             EXPECT_EQ(otext(IDC_SHAPE_WIDTH), "216");
             // With the 256 x 77 client area these are 40 less than the width and 20 less than the
             // height.
             EXPECT_EQ(otext(IDC_SHAPE_HEIGHT), "57");
             EXPECT_EQ(otext(IDC_MAGNIFIER_PIXELS), "9");
             EXPECT_EQ(otext(IDC_MAGNIFIER_SIZE), "100");
             EXPECT_EQ(otext(IDC_DEC_FORMAT), "%r, %g, %b");
             EXPECT_EQ(otext(IDC_HEX_FORMAT), "%02R%02G%02B");
             EXPECT_FALSE(ochecked(IDC_ON_TOP));
             // The arrows' ranges: the sample's size, and the fixed ones.
             EXPECT_EQ(spin_range(IDC_SHAPE_WIDTH_SPIN), std::make_pair(0, 256));
             EXPECT_EQ(spin_range(IDC_SHAPE_HEIGHT_SPIN), std::make_pair(0, 77));
             EXPECT_EQ(spin_range(IDC_MAGNIFIER_SIZE_SPIN), std::make_pair(10, 400));
             // The range binds only the arrows: 0 typed into this field passes OK in another test,
             // though the arrows stop at 1.
             EXPECT_EQ(spin_range(IDC_MAGNIFIER_PIXELS_SPIN), std::make_pair(1, 100));
             oclick(IDOK); // Enter would press Default again, which has the focus
         }});
    EXPECT_EQ(dlg->m_sample.m_bText, 1);
    EXPECT_EQ(dlg->m_sample.m_nWidth, 216);
    EXPECT_EQ(dlg->m_nPixels, 9);
    EXPECT_FALSE(dlg->m_bOnTop);
    EXPECT_FALSE(topmost());
    EXPECT_EQ(dlg->m_bTextType, 0);
    EXPECT_STREQ(dlg->m_strSampleText, "AaBbYyZz");
    EXPECT_EQ(sample_face(), "MS Sans Serif") << "the main window's font";
}

TEST_F(Options, AFieldThatIsNoIntegerKeepsTheDialogOpenAndTheFirstInOrderIsReported) {
    // In the second case pixels is emptied first but height must be reported, which separates the
    // dialog's own checking order from the order of the edits.
    struct Case {
        const char* what;
        std::vector<int> emptied;
        int reported;
    } const cases[] = {
        {"pixels empty", {IDC_MAGNIFIER_PIXELS}, IDC_MAGNIFIER_PIXELS},
        {"pixels and height empty: height comes first",
         {IDC_MAGNIFIER_PIXELS, IDC_SHAPE_HEIGHT},
         IDC_SHAPE_HEIGHT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string said;
        // Three waits, in two loops: Enter in the dialog opens the message box, Enter in the box's
        // own loop closes it, and the third step finds the options dialog waiting again.
        run({
            [&] {
                for (int id : c.emptied)
                    set_text(id, "");
                h.key(VK_RETURN, '\r');
            },
            [&] {
                HWND box = ::GetActiveWindow();
                ASSERT_NE(box, opt) << "a message box";
                for (HWND w = ::GetWindow(box, GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
                    char cls[32] = {}, text[128] = {};
                    ::GetClassNameA(w, cls, sizeof cls);
                    ::GetWindowTextA(w, text, sizeof text);
                    // The texts are joined, so any further wording in the box would break the
                    // exact comparison below.
                    if (std::strcmp(cls, "Static") == 0)
                        said += text;
                }
                h.key(VK_RETURN, '\r');
            },
            [&] {
                EXPECT_TRUE(::IsWindowVisible(opt)) << "still open";
                EXPECT_EQ(::GetFocus(), oitem(c.reported));
                h.key(VK_ESCAPE, 0x1B);
            },
        });
        EXPECT_EQ(said, "Please enter an integer.");
        // Nothing was stored, so the next case starts from the same values.
        EXPECT_EQ(dlg->m_nPixels, 9);
    }
}

TEST_F(Options, AChosenFontReachesTheSampleOnlyWithOk) {
    // Cancel has to come first: it leaves MS Sans Serif in the sample for the second round. After
    // OK the sample holds Liberation Serif, and a following round would fail its starting checks.
    for (int end : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(end == IDOK ? "OK" : "Cancel");
        std::string starting_face;
        run({
            [&] { oclick(IDC_FONT); },
            [&] {
                // The font dialog, over the options dialog, starts from the
                // sample's font.
                HWND fonts = ::GetActiveWindow();
                ASSERT_NE(fonts, opt);
                char face[64] = {};
                ::GetDlgItemTextA(fonts, 0x3E0, face, sizeof face);
                starting_face = face;
                h.type("Liberation Serif");
                h.key(VK_RETURN, '\r');
            },
            [&] {
                EXPECT_EQ(::GetActiveWindow(), opt);
                EXPECT_EQ(sample_face(), "MS Sans Serif") << "not before OK";
                // IDOK and IDCANCEL are also the control ids of the buttons, so the loop value can
                // be clicked directly.
                oclick(end);
            },
        });
        EXPECT_EQ(starting_face, "MS Sans Serif");
        EXPECT_EQ(sample_face(), end == IDOK ? "Liberation Serif" : "MS Sans Serif");
    }
}

TEST_F(Options, AShapeKindOutOfRangeClearsTheShapeButtonsAndOkStoresMinusOne) {
    dlg->m_sample.m_bText = FALSE;
    // The kinds run from 0 to 2, so 5 matches no button. With none checked, the group reads back
    // as -1.
    dlg->m_sample.m_nGraphic = 5;
    run({[&] {
        for (int id : {IDC_RECTANGLE, IDC_TRIANGLE, IDC_ELLIPSE})
            EXPECT_FALSE(ochecked(id)) << id;
        h.key(VK_RETURN, '\r');
    }});
    EXPECT_EQ(dlg->m_sample.m_nGraphic, -1);
    EXPECT_EQ(sample_pixel(128, 38), GetSysColor(COLOR_WINDOW)) << "no shape is drawn";
}

// Pick mode's timer (1 on the main window, every 80 ms) stops while the
// dialog is open and runs again after it, however it ends.
TEST_F(Options, ThePickTimerPausesWhileTheDialogIsOpen) {
    dw::test::MsgLog log;
    log.watch(wnd(), "main");
    log.only({WM_TIMER});
    auto ticks = [&] {
        size_t n = 0;
        for (const auto& m : log.log())
            n += m.wparam == IDT_PICK;
        // Clearing makes each call count only the ticks since the one before.
        log.clear();
        return n;
    };
    for (UINT end : {VK_RETURN, VK_ESCAPE}) {
        SCOPED_TRACE(end == VK_RETURN ? "OK" : "Cancel");
        // The button and the timer are set separately: the timer gives ticks to pause, and the
        // button's state decides whether they resume after the dialog.
        dlg->m_btnPick.SetCheck(BST_CHECKED);
        dlg->SetTimer(IDT_PICK, 80);
        h.advance(160);
        EXPECT_EQ(ticks(), 2u);
        // A count no pause would give, so the 0 expected below can come only from the step having
        // run.
        size_t while_open = 99;
        run({
            [&] { h.advance(800); },
            [&] {
                while_open = ticks();
                h.key(end, end == VK_RETURN ? '\r' : 0x1B);
            },
        });
        EXPECT_EQ(while_open, 0u);
        h.advance(400);
        // 400 ms at 80 ms a tick gives 5.
        EXPECT_EQ(ticks(), 5u) << "every 80 ms again";
    }
    // With the toggle up, nothing is started.
    dlg->KillTimer(IDT_PICK);
    dlg->m_btnPick.SetCheck(BST_UNCHECKED);
    run({[&] { h.key(VK_ESCAPE, 0x1B); }});
    h.advance(400);
    // The timer left by the last round was killed first, so a tick here could come only from the
    // closing dialog starting it despite the raised button.
    EXPECT_EQ(ticks(), 0u);
}

TEST_F(Options, EachControlShowsItsOwnTipAndTheSpinsAndLabelsNone) {
    namespace display = dw::display;
    struct Tip {
        int id;
        const char* text; // nullptr: no tip
    } const tips[] = {
        {IDOK, "Save and apply settings"},
        {IDCANCEL, "Use old settings"},
        {IDC_ON_TOP, "The main window will always stay on top of all other windows"},
        // Grey in text mode, and still with its tip.
        {IDC_RECTANGLE, "Use a rectangle to show the foreground colour in the sample display"},
        {IDC_SHAPE_WIDTH, "The width in pixels of the shape in the sample diplay"},
        {IDC_MAGNIFIER_SIZE_SPIN, nullptr},
        {IDC_SHAPE_HEIGHT_LABEL, nullptr},
    };
    std::vector<std::function<void()>> steps;
    std::vector<std::string> shown;
    // Looks through the top-level windows for a visible tooltip and returns an empty string when
    // there is none.
    auto tip_text = [] {
        std::string text;
        for (HWND w = ::GetTopWindow(nullptr); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
            char cls[32] = {}, buffer[128] = {};
            ::GetClassNameA(w, cls, sizeof cls);
            if (std::strcmp(cls, "tooltips_class32") == 0 && ::IsWindowVisible(w)) {
                ::GetWindowTextA(w, buffer, sizeof buffer);
                text = buffer;
            }
        }
        return text;
    };
    // Four steps for each tip: move onto the control, let the delay pass, read the tip and move
    // away, then let time pass again. The id is copied into its step because the steps run after
    // this loop has ended.
    for (const Tip& t : tips) {
        // The pointer rests on the control, the tip's delay passes.
        steps.push_back([&, id = t.id] {
            RECT r = h.window_rect(oitem(id));
            h.move_to((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        });
        steps.push_back([&] { h.advance(1000); });
        steps.push_back([&] {
            shown.push_back(tip_text());
            // Onto the caption, so that the next tool starts afresh.
            RECT frame = h.window_rect(opt);
            h.move_to(frame.left + 40, frame.top + 8);
        });
        steps.push_back([&] { h.advance(1000); });
    }
    steps.push_back([&] { h.key(VK_ESCAPE, 0x1B); });
    // Nothing has been played until here. Seven tips give 28 steps, and Escape is the 29th.
    run(steps);
    // Must stop the test on a mismatch, since the loop below indexes tips by the size of shown.
    ASSERT_EQ(shown.size(), std::size(tips));
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], tips[i].text ? tips[i].text : "") << tips[i].id;
}
