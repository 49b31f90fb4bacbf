// The application's side of the framework: the entry point's run, the
// application name, the framework's message boxes, F1 and its help
// command, and menus from the resources.
#include "framework_support.h"

#include <cstring>

using namespace dw::test;

namespace {

// The third field is the text's length without its terminator, 10 here, and must change with the
// text.
const dw::res::StringEntry kProgramStrings[] = {{104, "%r, %g, %b", 10}};
const dw::res::Module kProgramModule = {nullptr, 0, nullptr, 0, kProgramStrings, 1, nullptr, 0};

class FrameworkApplication : public FrameworkTest {
  protected:
    // AfxWinMain registers its module under the program's own handle, which the base fixture does
    // not undo: that one removes just the separate instance it allocated. Without this line one
    // test's strings would still load in the next.
    ~FrameworkApplication() override {
        dw::res::register_module(GetModuleHandleA(nullptr), nullptr);
    }
};

class HelpfulDialog : public CDialog {
  public:
    // FALSE passes F1 on to CDialog's handler and so towards the application; TRUE makes this
    // dialog answer it and ends the matter here.
    BOOL handles_help = FALSE;
    afx_msg BOOL OnHelpInfo(HELPINFO* info) {
        if (handles_help)
            return TRUE; // as a dialog that offers its own help does
        return CDialog::OnHelpInfo(info);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(HelpfulDialog, CDialog)
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

} // namespace

TEST_F(FrameworkApplication, TheEntryPointRegistersTheResourcesAndEndsWithInitInstance) {
    char path[] = "/usr/local/bin/dyewell";
    char* argv[] = {path, nullptr};
    CString loaded;
    bool ran = false;
    // The lambda refers to this test's locals, while the_app is global and outlives them; the
    // fixture's constructor clears init before the next test.
    the_app.init = [&] {
        ran = true;
        char text[32] = "";
        LoadStringA(GetModuleHandleA(nullptr), 104, text, sizeof text);
        loaded = text;
        // FALSE keeps the message loop from starting, so AfxWinMain returns without any quit
        // message.
        return FALSE;
    };
    EXPECT_EQ(AfxWinMain(1, argv, &kProgramModule), 0) << "InitInstance FALSE ends the program";
    EXPECT_TRUE(ran);
    EXPECT_EQ(loaded, "%r, %g, %b") << "registered before InitInstance";
    // The directory is dropped: /usr/local/bin/dyewell gives the executable name dyewell, and
    // raising its first letter gives the application name.
    EXPECT_STREQ(AfxGetAppName(), "Dyewell") << "the program's file name, with a capital";
    EXPECT_STREQ(the_app.m_pszExeName, "dyewell");
    EXPECT_EQ(AfxGetApp(), &the_app);
}

TEST_F(FrameworkApplication, InitInstanceTrueRunsTheMessageLoopUntilWmQuit) {
    char path[] = "dyewell";
    char* argv[] = {path, nullptr};
    int posted = 0;
    the_app.init = [&] {
        // A message that the loop dispatches before the quit.
        HWND w = create_test_window("w", WS_POPUP, {0, 0, 10, 10}, nullptr,
                                    [&](HWND hw, UINT m, WPARAM wp, LPARAM lp) {
                                        if (m == WM_APP)
                                            ++posted;
                                        return DefWindowProcA(hw, m, wp, lp);
                                    });
        // Posted messages are retrieved before WM_QUIT, so the window still counts this one
        // although the quit is already requested when the loop starts.
        PostMessageA(w, WM_APP, 0, 0);
        PostQuitMessage(3);
        return TRUE;
    };
    EXPECT_EQ(AfxWinMain(1, argv, nullptr), 3) << "the quit code";
    EXPECT_EQ(posted, 1);
}

TEST_F(FrameworkApplication, TheMainWindowsEndEndsTheLoop) {
    // The main window's destruction posts the quit that ends Run.
    char path[] = "dyewell";
    char* argv[] = {path, nullptr};
    CWnd main;
    the_app.init = [&] {
        main.CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
        // Marks this window as the one whose end posts the quit; without it the loop would wait
        // for a WM_QUIT that never comes.
        the_app.m_pMainWnd = &main;
        // Posted, not sent: the window must still exist when init returns, so that it is destroyed
        // by the running loop.
        main.PostMessage(WM_CLOSE); // DefWindowProc destroys it
        return TRUE;
    };
    EXPECT_EQ(AfxWinMain(1, argv, nullptr), 0);
    EXPECT_EQ(main.m_hWnd, nullptr);
    EXPECT_EQ(the_app.m_pMainWnd, nullptr);
}

TEST_F(FrameworkApplication, AfxMessageBoxIsCaptionedWithTheApplicationNameAndOwnedByWhatRuns) {
    TestTemplate t("Owner", 0, 0, 100, 50);
    t.add(WC_BUTTONA, IDOK, "OK", 10, 10, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP);
    CDialog main_dialog;
    main_dialog.InitModalIndirect(t.get());
    the_app.m_pMainWnd = &main_dialog;
    std::string caption, text;
    HWND owner = nullptr;
    int result = 0;
    run(main_dialog, {
                         [&] {
                             // Runs the box's own loop and does not return until the next step's
                             // Return closes the box, which is why the result is first checked in
                             // the third step.
                             result = AfxMessageBox(
                                 "Unable to open hyperlink:\n\nThe specified file was not found.");
                         },
                         [&] {
                             HWND box = GetActiveWindow();
                             caption = window_text(box);
                             text = static_texts(box);
                             owner = GetWindow(box, GW_OWNER);
                             // Compared while both windows live, since main_dialog.m_hWnd is null
                             // once the run has ended.
                             EXPECT_EQ(owner, main_dialog.m_hWnd);
                             h.key(VK_RETURN, '\r');
                         },
                         [&] {
                             EXPECT_EQ(result, IDOK);
                             h.key(VK_ESCAPE, 0x1B);
                         },
                     });
    EXPECT_EQ(caption, AfxGetAppName());
    EXPECT_NE(text.find("Unable to open hyperlink:"), std::string::npos);
    h.pump(); // the main window's end posted a quit
}

TEST_F(FrameworkApplication, FOneInATopLevelDialogAsksTheMainWindowForHelpWhichFailsVisibly) {
    TestTemplate t("Help", 0, 0, 100, 50);
    t.add(WC_BUTTONA, IDOK, "OK", 10, 10, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP);
    struct Case {
        const char* what;
        unsigned modifiers;
        BOOL dialog_handles_help;
        const char* shown; // nullptr: no message box
    };
    // The first case ends in a message box. In the other two the dialog stays active, once because
    // of the modifier and once because OnHelpInfo returns TRUE.
    const Case cases[] = {
        {"F1 alone", 0, FALSE, "Failed to launch help."},
        {"Shift+F1", dw::display::kModShift, FALSE, nullptr},
        {"a dialog with help of its own", 0, TRUE, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HelpfulDialog dlg;
        dlg.handles_help = c.dialog_handles_help;
        dlg.InitModalIndirect(t.get());
        the_app.m_pMainWnd = &dlg;
        std::string shown;
        std::vector<std::function<void()>> steps = {
            [&] { h.key(VK_F1, 0, c.modifiers); },
            [&] {
                HWND active = GetActiveWindow();
                // The active window tells the outcomes apart: a box has taken the activation from
                // the dialog and its text is kept, otherwise shown stays empty.
                if (active != dlg.m_hWnd)
                    shown = static_texts(active);
                // Ends the message box, or else the dialog.
                h.key(active != dlg.m_hWnd ? VK_RETURN : VK_ESCAPE, 0);
            },
        };
        // With a box, the second step's Return closed that alone, so one more Escape must end the
        // dialog. Without one, Escape has already ended it and a further step would have no dialog
        // to act on.
        if (c.shown)
            steps.push_back([&] { h.key(VK_ESCAPE, 0x1B); });
        run(dlg, std::move(steps));
        EXPECT_EQ(shown, c.shown ? c.shown : "");
        h.pump();
    }
}

TEST_F(FrameworkApplication, MenusFromTheResourcesAndTheirTemporaryParts) {
    const auto before = dw::afx::handle_map_counts();
    {
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(kTestMenu));
        CMenu* popup = menu.GetSubMenu(0);
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->GetMenuItemCount(), 2);
        // Positions count from 0, so this is the second entry, Top Right; the text read below
        // belongs to the first.
        EXPECT_EQ(popup->GetMenuItemID(1), 32772u);
        CString text;
        popup->GetMenuString(0, text, MF_BYPOSITION);
        EXPECT_EQ(text, "Top &Left");
        // The 1 is for menu alone: the popup's wrapper is a temporary object and is counted in
        // temporary_menus.
        EXPECT_EQ(dw::afx::handle_map_counts().menus, before.menus + 1);
        EXPECT_EQ(CMenu::FromHandle(menu.m_hMenu), &menu);
    }
    // Frees the wrapper that GetSubMenu made, which leaving the scope above does not; the last
    // check expects none to remain.
    dw::afx::free_temporary_maps();
    EXPECT_EQ(dw::afx::handle_map_counts().menus, before.menus) << "destroyed with its object";
    EXPECT_EQ(dw::afx::handle_map_counts().temporary_menus, 0u);
}

namespace {

// Opens the font dialog from a button, as the options dialog does.
class FontDialogOpener : public CDialog {
  public:
    LOGFONTA m_logFont{};
    INT_PTR result = 0;
    afx_msg void OnFont() {
        // Starts from m_logFont and writes the choice back to it. No parent is given, yet the test
        // expects the running dialog to become the owner.
        CFontDialog dialog(&m_logFont, CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT, nullptr, nullptr);
        result = dialog.DoModal();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FontDialogOpener, CDialog)
    ON_BN_CLICKED(1007, OnFont)
END_MESSAGE_MAP()

} // namespace

TEST_F(FrameworkApplication, TheFontDialogEditsTheLogfontItIsGivenOnlyOnOk) {
    TestTemplate t("Options", 0, 0, 120, 60);
    t.add(WC_BUTTONA, 1007, "&Font ...", 10, 10, 50, 14, BS_PUSHBUTTON | WS_TABSTOP);
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        FontDialogOpener dlg;
        dlg.m_logFont.lfHeight = -11;
        dlg.m_logFont.lfWeight = FW_NORMAL;
        std::strcpy(dlg.m_logFont.lfFaceName, "MS Sans Serif");
        dlg.InitModalIndirect(t.get());
        the_app.m_pMainWnd = &dlg;
        HWND font_owner = nullptr, opener = nullptr;
        run(dlg, {
                     [&] { dlg.PostMessage(WM_COMMAND, MAKEWPARAM(1007, BN_CLICKED)); },
                     [&] {
                         // The font dialog, owned by the dialog that opened it.
                         opener = dlg.m_hWnd;
                         font_owner = GetWindow(GetActiveWindow(), GW_OWNER);
                         EXPECT_FALSE(IsWindowEnabled(dlg.m_hWnd));
                         // Both passes type the same face, so the closing key alone decides
                         // whether m_logFont takes it.
                         h.type("Liberation Mono");
                         h.key(ok ? VK_RETURN : VK_ESCAPE);
                     },
                     [&] { h.key(VK_ESCAPE, 0x1B); },
                 });
        EXPECT_EQ(font_owner, opener);
        EXPECT_EQ(dlg.result, ok ? IDOK : IDCANCEL);
        EXPECT_STREQ(dlg.m_logFont.lfFaceName, ok ? "Liberation Mono" : "MS Sans Serif");
        EXPECT_EQ(dlg.m_logFont.lfHeight, -11) << "the size stays";
        h.pump();
    }
}
