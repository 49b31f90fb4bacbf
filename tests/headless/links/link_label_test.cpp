// The link label on a dialog of the test's own: fitted to its text, its
// colours and hover underline, its tooltip, and its click, which opens the
// target with the opener or else with the browser for web pages, and says
// why when neither works.
#include "link_desktop.h"

#include "app/picker_app.h"
#include "dialog_template.h"
#include "dialogs/link_label.h"
#include "display/headless.h"
#include "dyewell_resources.h"

#include <gtest/gtest.h>

using dw::test::TestTemplate;

namespace {

// What the tests expect of a label with its default colours: blue until opened, purple once
// opened, red under the pointer. Most checks count pixels of exactly these values, so a change to
// the control's defaults has to be made here too.
constexpr COLORREF kBlue = RGB(0, 0, 238), kPurple = RGB(85, 26, 139), kRed = RGB(255, 0, 0);
constexpr int kLeft = 101, kCentre = 102, kRight = 103, kMiddle = 104, kFramed = 105, kEmpty = 106;

// The control with the parts a test looks at in the open.
class TestLink : public CLinkLabel {
  public:
    using CLinkLabel::ShowOpenError;
};

// Gives each test a fresh dialog of plain static controls, which the test turns into links by
// attaching a TestLink to them. A TestLink is a local of the test body, so it is gone before the
// destructor here takes down the dialog.
class LinkLabel : public ::testing::Test {
  protected:
    // Uses EXPECT and not ASSERT, since gtest's fatal assertions return from the function and do
    // not compile in a constructor. After a failure here the test body still runs.
    LinkLabel() {
        dw::res::register_dyewell_resources(GetModuleHandleA(nullptr));
        // The program's application object (which links it in) is the one.
        EXPECT_EQ(AfxGetApp(), &theApp);
        // No two controls overlap, so a pointer over one is over no other. The first five lie
        // below one another and end at x 110 at most (10 + 100), and kEmpty starts at 120.
        t.add(WC_STATICA, kLeft, "Ida Lark", 10, 10, 60, 8, SS_LEFT);
        t.add(WC_STATICA, kCentre, "Swatchling", 10, 25, 100, 8, SS_CENTER);
        t.add(WC_STATICA, kRight, "by Oren Pell", 10, 40, 100, 8, SS_RIGHT);
        t.add(WC_STATICA, kMiddle, "Middle", 10, 55, 100, 20, SS_CENTER | SS_CENTERIMAGE);
        t.add(WC_STATICA, kFramed, "Framed", 10, 80, 80, 14, SS_LEFT | WS_BORDER);
        t.add(WC_STATICA, kEmpty, "", 120, 10, 60, 8, SS_LEFT);
        EXPECT_TRUE(dlg.CreateIndirect(t.get()));
        // The program's loop offers every message to the framework first.
        h.pretranslate = [](MSG& m) { return AfxGetApp()->PreTranslateMessage(&m) != FALSE; };
        dlg.SetActiveWindow();
        h.pump();
    }
    ~LinkLabel() override {
        h.pretranslate = nullptr;
        dlg.DestroyWindow();
    }

    HWND item(int id) { return GetDlgItem(dlg.m_hWnd, id); }
    // A null source window stands for the screen, and the RECT is passed as two POINTs, its
    // corners. Positions relative to the dialog can be compared before and after fitting.
    RECT rect_in_dialog(HWND window) {
        RECT r{};
        GetWindowRect(window, &r);
        MapWindowPoints(nullptr, dlg.m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    // The label's text measured in the dialog's font, underlined.
    SIZE underlined_extent(HWND label) {
        // Starts from the dialog's own font and changes the underline alone, so face and size stay
        // what the dialog uses.
        LOGFONTA lf{};
        GetObjectA(reinterpret_cast<HFONT>(SendMessageA(dlg.m_hWnd, WM_GETFONT, 0, 0)), sizeof lf,
                   &lf);
        lf.lfUnderline = TRUE;
        HFONT font = CreateFontIndirectA(&lf);
        HDC dc = GetDC(label);
        HGDIOBJ old = SelectObject(dc, font);
        char text[64] = "";
        const int n = GetWindowTextA(label, text, sizeof text);
        SIZE extent{};
        GetTextExtentPoint32A(dc, text, n, &extent);
        // The old font goes back first, because GDI does not delete a font that is still selected
        // into a device context.
        SelectObject(dc, old);
        ReleaseDC(label, dc);
        DeleteObject(font);
        return extent;
    }
    // A failed ASSERT leaves this helper but not the test that called it. The pump lets whatever
    // attaching has queued take effect before the caller measures or looks.
    void attach(TestLink& link, int id) {
        ASSERT_TRUE(link.SubclassDlgItem(static_cast<UINT>(id), &dlg));
        h.pump();
    }
    void hover(HWND window) {
        // Asked for at each call, since fitting moves and shrinks a label: after attaching, its
        // centre may not be where the template put it.
        const POINT p = screen_centre(window);
        h.move_to(p.x, p.y);
    }
    // A single click: a second one within the double-click time would be
    // a double click, which opens nothing.
    void click(HWND window) {
        // One millisecond past the limit: with a double-click time of 500 ms the clock moves on by
        // 501.
        h.advance(GetDoubleClickTime() + 1);
        const POINT p = screen_centre(window);
        h.click(p.x, p.y);
    }
    // Off every label, onto the dialog.
    void leave() {
        // Three pixels inside the bottom-right corner, where no control reaches: the template is
        // 200 by 120 units and its controls end at 180 and 94. This moves the pointer and no more;
        // the hot look lasts until the clock is advanced too.
        RECT r = h.client_rect_on_screen(dlg.m_hWnd);
        h.move_to(r.right - 3, r.bottom - 3);
    }
    // A click that ends in a warning box: its text, and how many beeps came.
    std::string click_for_box(HWND window, size_t* beeps = nullptr) {
        // Counted before the click, so that a beep made before the box opens is included as well
        // as the box's own.
        const size_t before = h.display().beeps().size();
        std::string text;
        // The script has to be in place before the click, because the box is modal and click()
        // does not return until it closes. The step runs inside the box's loop and reads it there.
        // Without a box the caller gets an empty text and the "no box" failure.
        h.script({[&] {
            HWND box = GetActiveWindow();
            EXPECT_NE(box, dlg.m_hWnd);
            text = box_text(box);
            if (beeps)
                *beeps = h.display().beeps().size() - before;
            // Enter closes the box and so lets click() return. It comes last, as the text and the
            // beeps have to be read while the box is still up.
            h.key(VK_RETURN, '\r');
        }});
        click(window);
        EXPECT_TRUE(h.script_done()) << "no box";
        return text;
    }

    // Members are built in this order and destroyed in reverse, so the harness and the desktop are
    // there before the dialog and outlive it.
    dw::test::Harness h;
    LinkDesktop desktop;
    TestTemplate t{"Links", 0, 0, 200, 120};
    CDialog dlg;
};

} // namespace

TEST_F(LinkLabel, AttachingFitsTheLabelToItsUnderlinedTextKeepingItsAlignment) {
    struct Case {
        int id;
        const char* anchor;
    } cases[] = {{kLeft, "top-left"},
                 {kCentre, "centre"},
                 {kRight, "right edge"},
                 {kMiddle, "middle"},
                 {kFramed, "top-left"}};
    // The wanted rectangle is worked out before attaching, as attaching changes the one it starts
    // from. The anchor names the part of the box that stays put.
    for (const Case& c : cases) {
        const RECT before = rect_in_dialog(item(c.id));
        RECT client{};
        GetClientRect(item(c.id), &client);
        // A client rectangle starts at 0,0, so its right and bottom are its size and the
        // difference is the frame. A border one pixel wide on each side gives 2, no border gives
        // 0. The text needs this much more room around it.
        const int frame_x = (before.right - before.left) - client.right;
        const int frame_y = (before.bottom - before.top) - client.bottom;
        const SIZE text = underlined_extent(item(c.id));
        const int tw = text.cx + frame_x, th = text.cy + frame_y;
        RECT want = before;
        // Made a std::string so that == compares the characters and not two pointers.
        const std::string anchor = c.anchor;
        if (anchor == "middle") {
            // Half of the spare height comes off each end, and the division drops an odd pixel. A
            // box 33 high with a text 16 high has 17 to spare: dy is 8 and the result is 17 high,
            // not 16. The width below is rounded in the same way.
            const int dy = (before.bottom - before.top - th) / 2;
            want.top += dy;
            want.bottom -= dy;
        } else {
            want.bottom = want.top + th;
        }
        if (anchor == "centre" || anchor == "middle") {
            const int dx = (before.right - before.left - tw) / 2;
            want.left += dx;
            want.right -= dx;
        } else if (anchor == "right edge") {
            // The right edge stays and the left one moves, so right-aligned text does not shift on
            // the dialog.
            want.left = want.right - tw;
        } else {
            want.right = want.left + tw;
        }
        TestLink link;
        attach(link, c.id);
        const RECT after = rect_in_dialog(item(c.id));
        EXPECT_EQ(after.left, want.left) << c.id;
        EXPECT_EQ(after.top, want.top) << c.id;
        EXPECT_EQ(after.right, want.right) << c.id;
        EXPECT_EQ(after.bottom, want.bottom) << c.id;
        // Detached before the object goes out of scope: in MFC, a CWnd destroyed while it still
        // holds a window destroys that window too, and kCentre is needed again after the loop.
        link.UnsubclassWindow();
    }
    // Kept at its size when asked.
    TestLink fixed;
    // Has to be set before attaching, which is when the labels above took their new size.
    fixed.SetFitText(FALSE);
    const RECT before = rect_in_dialog(item(kCentre));
    attach(fixed, kCentre);
    const RECT after = rect_in_dialog(item(kCentre));
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    fixed.UnsubclassWindow();
}

TEST_F(LinkLabel, TheTextIsTheTargetUntilOneIsSetAndAnEmptyLabelShowsItsTarget) {
    TestLink named;
    attach(named, kLeft);
    EXPECT_EQ(std::string(named.GetTarget()), "Ida Lark");
    hover(item(kLeft));
    // A second of the harness's clock, time enough for the tooltip to come up.
    h.advance(1000);
    EXPECT_EQ(showing_tip(), "Ida Lark");
    named.SetTarget("mailto:ida@quillmoor.example");
    // The pointer goes off the label and comes back, so that the tip is shown afresh and with the
    // new target.
    leave();
    h.advance(1000);
    hover(item(kLeft));
    h.advance(1000);
    EXPECT_EQ(showing_tip(), "mailto:ida@quillmoor.example");
    char text[64] = "";
    GetWindowTextA(item(kLeft), text, sizeof text);
    EXPECT_STREQ(text, "Ida Lark") << "the text stays what the dialog says";

    TestLink empty;
    // Set before attaching, since the label takes over its target as its text at that moment.
    empty.SetTarget("https://quillmoor.example/");
    attach(empty, kEmpty);
    GetWindowTextA(item(kEmpty), text, sizeof text);
    EXPECT_STREQ(text, "https://quillmoor.example/");
    // The extent is measured from the window's text, which is the target by now. The control has
    // no border, so its width has to equal the extent with nothing added.
    EXPECT_EQ(rect_in_dialog(item(kEmpty)).right - rect_in_dialog(item(kEmpty)).left,
              underlined_extent(item(kEmpty)).cx);
}

TEST_F(LinkLabel, TheHotLookComesAtTheFirstMoveAndGoesWithinOnePeriodOfLeaving) {
    TestLink link;
    attach(link, kLeft);
    HWND w = item(kLeft);
    EXPECT_GT(look_of(w, kBlue).pixels, 0);
    EXPECT_FALSE(look_of(w, kBlue).underlined);

    hover(w);
    EXPECT_TRUE(look_of(w, kRed).underlined);
    // Red replaces blue altogether; a label painted over without being erased could leave both.
    EXPECT_EQ(look_of(w, kBlue).pixels, 0);
    EXPECT_EQ(h.display().cursor(), dw::display::Cursor::Hand);

    // Gone at the first tick that finds the pointer away: at most 100 ms.
    leave();
    // Two halves of one 100 ms period: the first stops short of the tick, the second reaches it.
    // The pointer is already away during both.
    h.advance(50);
    EXPECT_TRUE(look_of(w, kRed).underlined) << "until the next tick";
    h.advance(50);
    EXPECT_EQ(look_of(w, kRed).pixels, 0);
    EXPECT_GT(look_of(w, kBlue).pixels, 0);
    EXPECT_FALSE(look_of(w, kBlue).underlined);

    // An opened link is purple, and red under the pointer all the same.
    link.SetOpened(TRUE);
    h.pump();
    EXPECT_GT(look_of(w, kPurple).pixels, 0);
    hover(w);
    EXPECT_GT(look_of(w, kRed).pixels, 0);
    EXPECT_EQ(look_of(w, kPurple).pixels, 0);
    leave();
    h.advance(100);

    // Underline modes: 1 always, 0 never.
    struct Mode {
        // With -1 the label is underlined under the pointer alone, which is how it looked at the
        // start of this test. The modes change the underline and not the colours, so the idle
        // label stays purple and the hot one red throughout.
        int mode;
        bool idle, hot;
    } modes[] = {{1, true, true}, {0, false, false}, {-1, false, true}};
    for (const Mode& m : modes) {
        link.SetUnderlineMode(m.mode);
        h.pump();
        EXPECT_EQ(look_of(w, kPurple).underlined, m.idle) << m.mode;
        hover(w);
        EXPECT_EQ(look_of(w, kRed).underlined, m.hot) << m.mode;
        leave();
        h.advance(100);
        EXPECT_EQ(look_of(w, kPurple).underlined, m.idle) << m.mode << " after leaving";
    }

    // Other colours, the highlight colour for -1.
    link.SetLinkColors(RGB(0, 128, 0), static_cast<COLORREF>(-1), RGB(1, 2, 3));
    // The second colour is the one for opened links. The getter returns the system colour that -1
    // stands for, not -1 itself.
    EXPECT_EQ(link.GetOpenedColor(), GetSysColor(COLOR_HIGHLIGHT));
    // The label still counts as opened from further up and would show the second colour; unopened,
    // it shows the first, the green.
    link.SetOpened(FALSE);
    h.pump();
    EXPECT_GT(look_of(w, RGB(0, 128, 0)).pixels, 0);

    // A cursor of the caller's shows in place of the hand; none brings the
    // hand back.
    HCURSOR cross = LoadCursorA(nullptr, IDC_CROSS);
    link.SetHandCursor(cross);
    EXPECT_EQ(link.GetHandCursor(), cross);
    hover(w);
    EXPECT_EQ(h.display().cursor(), dw::display::Cursor::Cross);
    leave();
    h.advance(100);
    link.SetHandCursor(nullptr);
    // After null the getter still returns a cursor, so a caller never has to handle a missing one
    // here.
    EXPECT_TRUE(link.GetHandCursor() && link.GetHandCursor() != cross);
    hover(w);
    EXPECT_EQ(h.display().cursor(), dw::display::Cursor::Hand);
}

TEST_F(LinkLabel, AnOpenedLinkIsPurpleAndAFailedOpenMakesItBlueAgain) {
    // With 0 the opener takes the target and the link counts as opened. The 3 set further down
    // makes the same click fail.
    desktop.set_opener(0);
    TestLink link;
    link.SetTarget("https://quillmoor.example/a page");
    attach(link, kLeft);
    HWND w = item(kLeft);
    hover(w);
    click(w);
    // The space in the target does not split it: the opener gets one argument.
    EXPECT_EQ(desktop.opener_args(), std::vector<std::string>{"https://quillmoor.example/a page"});
    EXPECT_TRUE(link.IsOpened());
    EXPECT_GT(look_of(w, kPurple).pixels, 0) << "the click ends the hot look";
    EXPECT_EQ(look_of(w, kRed).pixels, 0);

    // Nothing handles it and nothing is registered for web pages.
    desktop.set_opener(3);
    // No browser is set in this test, so the fallback has nothing to start and the box shows the
    // text that the next test lists for code 31.
    size_t beeps = 0;
    EXPECT_EQ(click_for_box(w, &beeps), "Unable to open hyperlink:\n\nThere is no application "
                                        "associated\nwith the given filename extension.");
    EXPECT_EQ(beeps, 2u) << "the warning beep, then the box's own";
    EXPECT_FALSE(link.IsOpened());
    // Under the pointer the label could be red, so the pointer has to leave before the idle colour
    // can be checked.
    leave();
    h.advance(100);
    EXPECT_GT(look_of(w, kBlue).pixels, 0);
    EXPECT_EQ(look_of(w, kPurple).pixels, 0);
}

TEST_F(LinkLabel, TheWarningSaysWhyForEveryCode) {
    // The codes are ShellExecute's results, where 32 and below mean failure. The last three have
    // no text of their own, so the number itself appears in the message; -7 shows that it is
    // printed with its sign.
    struct Case {
        INT_PTR code;
        const char* reason;
    } cases[] = {
        {0, "The operating system is out\nof memory or resources."},
        {2, "The specified file was not found."},
        {3, "The specified path was not found."},
        {5, "The operating system denied\naccess to the specified file."},
        {8, "There was not enough memory to complete the operation."},
        {11, "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
        {26, "A sharing violation occurred. "},
        {27, "The filename association is\nincomplete or invalid."},
        {28, "The DDE transaction could not\nbe completed because the request timed out."},
        {29, "The DDE transaction failed."},
        {30, "The DDE transaction could not\nbe completed because other DDE "
             "transactions\nwere being processed."},
        {31, "There is no application associated\nwith the given filename extension."},
        {32, "The specified dynamic-link library was not found."},
        {4, "Unknown Error (4) occurred."},
        {1, "Unknown Error (1) occurred."},
        {-7, "Unknown Error (-7) occurred."},
    };
    TestLink link;
    attach(link, kLeft);
    for (const Case& c : cases) {
        std::string text, caption;
        // Queued before ShowOpenError for the same reason as in click_for_box: the call returns
        // when the box has closed.
        h.script({[&] {
            HWND box = GetActiveWindow();
            text = box_text(box);
            char title[64] = "";
            GetWindowTextA(box, title, sizeof title);
            caption = title;
            h.key(VK_RETURN, '\r');
        }});
        link.ShowOpenError(c.code);
        EXPECT_TRUE(h.script_done());
        EXPECT_EQ(text, std::string("Unable to open hyperlink:\n\n") + c.reason) << c.code;
        EXPECT_EQ(caption, AfxGetAppName());
    }
}

TEST_F(LinkLabel, WhenTheOpenerFailsTheBrowserForWebPagesGetsTheTargetAsOneArgument) {
    // The opener fails in every case here, so each click goes on to the browser.
    desktop.set_opener(4);
    const std::string page = "https://quillmoor.example/";
    // The args are what the browser should receive after its own name. The targets hold what could
    // split or alter an argument on the way: spaces, quotes, shell syntax, a word that looks like
    // an option, and a final backslash, which by the Win32 quoting rules could swallow a closing
    // quote.
    struct Case {
        std::string exec, target;
        std::vector<std::string> args;
    } cases[] = {
        {"quill-browser %u", page, {page}},
        // Without a placeholder the target follows the whole command.
        {"quill-browser --new-window", page, {"--new-window", page}},
        // What follows the placeholder is dropped.
        {"quill-browser --new-window %U --then-this", page, {"--new-window", page}},
        {"quill-browser %u",
         "https://quillmoor.example/a page?q=\"x\"&y=1",
         {"https://quillmoor.example/a page?q=\"x\"&y=1"}},
        {"quill-browser %u",
         "mailto:ida@quillmoor.example?subject=Dyewell Application",
         {"mailto:ida@quillmoor.example?subject=Dyewell Application"}},
        {"quill-browser %u",
         "x; touch /tmp/dw-link-test $(id) `id` | cat > y",
         {"x; touch /tmp/dw-link-test $(id) `id` | cat > y"}},
        {"quill-browser %u", "C:\\a dir\\", {"C:\\a dir\\"}},
        {"quill-browser %u", "\\\"quoted\\\" \\", {"\\\"quoted\\\" \\"}},
        {"quill-browser %u", "page --new-instance", {"page --new-instance"}},
    };
    TestLink link;
    attach(link, kLeft);
    for (const Case& c : cases) {
        desktop.set_browser(c.exec);
        link.SetTarget(c.target.c_str());
        click(item(kLeft));
        // The opener is handed the whole target first, and its failure is what brings in the
        // browser.
        EXPECT_EQ(desktop.opener_args(), std::vector<std::string>{c.target}) << "tried first";
        EXPECT_EQ(desktop.browser_args(), c.args) << c.exec << " " << c.target;
        EXPECT_TRUE(link.IsOpened());
    }
    // The target with "touch" in it would have made this file if a shell had read it. A file left
    // there by something else fails the test as well.
    EXPECT_FALSE(dw::test::file_exists("/tmp/dw-link-test"));
}

TEST_F(LinkLabel, TheBrowserOpensWithoutAnOpenerAndAnAssociationOfTheHiveComesFirst) {
    desktop.remove_opener();
    desktop.set_browser("quill-browser --from-the-desktop %u");
    TestLink link;
    link.SetTarget("https://quillmoor.example/");
    attach(link, kLeft);
    click(item(kLeft));
    EXPECT_EQ(desktop.browser_args(),
              (std::vector<std::string>{"--from-the-desktop", "https://quillmoor.example/"}));

    // The Win32 way, with the placeholder in quotes or without them.
    const std::string browser = desktop.path("bin/quill-browser");
    // The placeholder is escaped twice, for C++ and for the .reg format: the literal \\\"%1\\\" is
    // written to the file as \"%1\" and read from there as "%1" in quotes.
    for (const char* placeholder : {"\\\"%1\\\"", "%1"}) {
        // The association takes two steps: .htm names the class htmlfile, and the open command of
        // that class names the program.
        desktop.write("config/dyewell/registry/HKEY_CLASSES_ROOT.reg",
                      "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\.htm]\n@=\"htmlfile\"\n\n"
                      "[HKEY_CLASSES_ROOT\\htmlfile\\shell\\open\\command]\n@=\"\\\"" +
                          browser + "\\\" --from-the-hive " + placeholder + "\"\n");
        // The desktop's browser stays available, so --from-the-hive among the arguments shows that
        // the association was preferred and not merely the one choice left.
        desktop.set_browser("quill-browser --from-the-desktop %u");
        click(item(kLeft));
        EXPECT_EQ(desktop.browser_args(),
                  (std::vector<std::string>{"--from-the-hive", "https://quillmoor.example/"}))
            << placeholder;
    }
}

TEST_F(LinkLabel, ABrowserThatCannotStartIsReportedWithItsOwnError) {
    // The opener fails first, but the box has to name the browser's failure. A command with a
    // directory that does not exist gives "path not found"; a bare name that is found nowhere
    // gives "file not found".
    desktop.set_opener(3);
    desktop.set_browser("/nonexistent.example/bin/browser %u");
    TestLink link;
    attach(link, kLeft);
    EXPECT_EQ(click_for_box(item(kLeft)),
              "Unable to open hyperlink:\n\nThe specified path was not found.");
    desktop.set_browser("no-such-browser %u");
    EXPECT_EQ(click_for_box(item(kLeft)),
              "Unable to open hyperlink:\n\nThe specified file was not found.");
    EXPECT_FALSE(link.IsOpened());
}
