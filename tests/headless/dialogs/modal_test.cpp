// Modal dialogs: the owner is disabled while the dialog runs and enabled
// again before the dialog goes, so that the activation and the focus return
// to it; modal loops nest; EndDialog in WM_INITDIALOG and WM_QUIT end the
// loop.
#include "dialog_support.h"
#include "msg_sequence.h"

#include <gtest/gtest.h>

using namespace dw::test;

namespace {

// Runs modal dialogs over a modeless owner dialog and checks which window is enabled, active and
// focused during and after the loop. The owner answers through dialog_handler() and the modal box
// mostly through g_inner, so a test can steer them separately; the nesting test also runs its
// outer box through dialog_handler(). DialogBoxIndirectParamA returns only when its loop has
// ended, so what must happen meanwhile is queued with h.script() before the call or done in a
// handler.
constexpr int kNest = 100;

TestTemplate owner_template() {
    TestTemplate t("Owner", 0, 0, 150, 80, TestTemplate::kPopup);
    t.add(WC_BUTTONA, 1, "First", 7, 7, 50, 14, WS_TABSTOP | WS_GROUP);
    t.add(WC_BUTTONA, 2, "Second", 7, 25, 50, 14, WS_TABSTOP);
    return t;
}

TestTemplate box_template(const char* caption, DWORD style = TestTemplate::kPopup) {
    TestTemplate t(caption, 20, 20, 120, 50, style);
    // As the first tab stop and the default button, this takes the initial focus and turns Enter
    // into a kNest command.
    t.add(WC_BUTTONA, kNest, "Nest", 7, 7, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP);
    t.add(WC_BUTTONA, IDCANCEL, "Cancel", 63, 7, 50, 14, WS_TABSTOP);
    return t;
}

// Ends the dialog with IDCANCEL on Escape and with 7 on Enter; the rest of
// the behaviour comes from the test.
INT_PTR standard(HWND dlg, UINT m, WPARAM wp) {
    // EndDialog returns nonzero on success, which also marks the command as handled.
    if (m == WM_COMMAND && LOWORD(wp) == IDCANCEL)
        return EndDialog(dlg, IDCANCEL);
    if (m == WM_COMMAND && LOWORD(wp) == kNest)
        return EndDialog(dlg, 7);
    // TRUE for WM_INITDIALOG lets the dialog set the focus to its first tab stop.
    return m == WM_INITDIALOG;
}

std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> g_inner;
// A dialog procedure is a plain function pointer and cannot carry captures, so this one forwards
// to g_inner, where a test can put a capturing lambda.
INT_PTR CALLBACK inner_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    return g_inner ? g_inner(h, m, wp, lp) : FALSE;
}

class Modal : public ::testing::Test {
  protected:
    void SetUp() override {
        owner = CreateDialogIndirectParamA(nullptr, owner_tmpl.get(), nullptr, test_dialog_proc, 0);
        ASSERT_TRUE(owner);
        // Focuses the second button, not the first tab stop, so that a focus found here after a
        // modal run was restored and not just set by default.
        SetFocus(GetDlgItem(owner, 2));
        h.pump();
    }
    void TearDown() override {
        // Both handlers outlive the test body, whose locals they capture by reference. Emptying
        // them makes a later message answer FALSE instead of reaching variables that are gone.
        dialog_handler() = nullptr;
        g_inner = nullptr;
    }
    Harness h;
    TestTemplate owner_tmpl = owner_template();
    HWND owner = nullptr;
};

} // namespace

TEST_F(Modal, TheOwnerIsDisabledWhileItRunsAndEnabledBeforeTheDialogGoes) {
    MsgLog log;
    log.watch(owner, "owner");
    log.only({WM_ENABLE, WM_ACTIVATE, WM_DESTROY});
    HWND box = nullptr;
    g_inner = [&](HWND dlg, UINT m, WPARAM wp, LPARAM) -> INT_PTR {
        if (m == WM_INITDIALOG) {
            box = dlg;
            // The handle is first known here, and this is still early enough to record the
            // dialog's activation.
            log.watch(dlg, "dialog");
        }
        return standard(dlg, m, wp);
    };
    TestTemplate t = box_template("Box");
    bool checked = false;
    h.script({[&] {
        EXPECT_FALSE(IsWindowEnabled(owner));
        EXPECT_EQ(GetActiveWindow(), box);
        EXPECT_EQ(GetFocus(), GetDlgItem(box, kNest));
        checked = true;
        h.key(VK_RETURN, '\r');
    }});
    // The 7 comes from standard(): Enter presses the default button, whose kNest command ends the
    // dialog with it.
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, t.get(), owner, inner_proc, 0), 7);
    EXPECT_TRUE(checked);
    // DialogBoxIndirectParamA, Enter, EndDialog: the owner is disabled after
    // the dialog took the activation, and enabled again (and activated)
    // before the dialog is destroyed.
    static const Expected kModalRun[] = {
        {"owner", WM_ACTIVATE, kWparam, WA_INACTIVE},
        {"dialog", WM_ACTIVATE, kWparam, WA_ACTIVE},
        {"owner", WM_ENABLE, kWparam, FALSE},
        {"owner", WM_ENABLE, kWparam, TRUE},
        {"dialog", WM_ACTIVATE, kWparam, WA_INACTIVE},
        {"owner", WM_ACTIVATE, kWparam, WA_ACTIVE},
        {"dialog", WM_DESTROY},
    };
    EXPECT_SEQUENCE(log, kModalRun);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(GetFocus(), GetDlgItem(owner, 2)) << "the owner's focus comes back";
    EXPECT_FALSE(IsWindow(box));
}

TEST_F(Modal, ModalLoopsNest) {
    HWND outer = nullptr, inner = nullptr;
    INT_PTR inner_result = 0;
    TestTemplate outer_t = box_template("Outer");
    TestTemplate inner_t = box_template("Inner");
    dialog_handler() = [&](HWND dlg, UINT m, WPARAM wp, LPARAM) -> INT_PTR {
        // The owner shares this handler with the outer box. Its messages stop here, so they
        // neither change outer nor end a dialog.
        if (dlg == owner)
            return m == WM_INITDIALOG;
        if (m == WM_INITDIALOG)
            outer = dlg;
        // Must come before standard(), which would end the outer box with 7 on this command.
        if (m == WM_COMMAND && LOWORD(wp) == kNest) {
            // Runs a second loop inside the outer box's WM_COMMAND. The handler resumes only when
            // the inner box has ended, so its result is kept in a variable for the check at the
            // end.
            inner_result = DialogBoxIndirectParamA(nullptr, inner_t.get(), dlg, inner_proc, 0);
            return TRUE;
        }
        return standard(dlg, m, wp);
    };
    g_inner = [&](HWND dlg, UINT m, WPARAM wp, LPARAM) -> INT_PTR {
        if (m == WM_INITDIALOG)
            inner = dlg;
        return standard(dlg, m, wp);
    };
    // The first Enter opens the inner box, so the second step runs in the inner loop. Its Escape
    // ends that loop, and the third step runs in the outer one, where the outer box is enabled
    // again but still keeps the owner disabled.
    h.script({
        [&] { h.key(VK_RETURN, '\r'); }, // in the outer dialog: open the inner one
        [&] {
            EXPECT_EQ(GetActiveWindow(), inner);
            EXPECT_FALSE(IsWindowEnabled(outer));
            EXPECT_FALSE(IsWindowEnabled(owner));
            h.key(VK_ESCAPE, 27);
        },
        [&] {
            EXPECT_FALSE(IsWindow(inner));
            EXPECT_EQ(GetActiveWindow(), outer);
            EXPECT_TRUE(IsWindowEnabled(outer));
            EXPECT_FALSE(IsWindowEnabled(owner));
            EXPECT_EQ(GetFocus(), GetDlgItem(outer, kNest));
            h.key(VK_ESCAPE, 27);
        },
    });
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, outer_t.get(), owner, test_dialog_proc, 0),
              IDCANCEL);
    EXPECT_EQ(inner_result, IDCANCEL);
    EXPECT_TRUE(h.script_done());
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(Modal, EndDialogDuringInitialisationEndsItBeforeItShows) {
    bool shown = false;
    g_inner = [&](HWND dlg, UINT m, WPARAM wp, LPARAM) -> INT_PTR {
        // A nonzero wParam means the window is being shown, zero that it is being hidden.
        if (m == WM_SHOWWINDOW && wp)
            shown = true;
        if (m == WM_INITDIALOG)
            EndDialog(dlg, 42);
        return FALSE;
    };
    TestTemplate t = box_template("Early");
    MsgLog log;
    log.watch(owner, "owner");
    log.only({WM_ENABLE});
    // The 42 given to EndDialog inside WM_INITDIALOG is kept and returned, although no script or
    // key ends the dialog.
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, t.get(), owner, inner_proc, 0), 42);
    EXPECT_FALSE(shown);
    EXPECT_TRUE(log.log().empty()) << "the owner was never disabled";
}

TEST_F(Modal, AHiddenTemplateShowsOnceTheLoopGoesIdleAndWmQuitEndsTheLoop) {
    HWND box = nullptr;
    g_inner = [&](HWND dlg, UINT m, WPARAM wp, LPARAM) -> INT_PTR {
        if (m == WM_INITDIALOG)
            box = dlg;
        return standard(dlg, m, wp);
    };
    // Without WS_VISIBLE creation leaves the box hidden, so the visibility seen in the step below
    // is the modal loop's doing.
    TestTemplate t = box_template("Hidden", TestTemplate::kPopup & ~WS_VISIBLE);
    h.script({[&] {
        EXPECT_TRUE(IsWindowVisible(box));
        PostQuitMessage(3);
    }});
    // EndDialog was not called, so the result is 0. The quit code 3 does not become the dialog's
    // result but stays with WM_QUIT, as checked below.
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, t.get(), owner, inner_proc, 0), 0);
    EXPECT_FALSE(IsWindow(box));
    EXPECT_TRUE(IsWindowEnabled(owner));
    // The loop outside still gets the quit.
    MSG msg{};
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(Modal, TheCloseBoxCancelsUnlessTheCancelButtonIsDisabled) {
    HWND box = nullptr;
    g_inner = [&](HWND dlg, UINT m, WPARAM wp, LPARAM) -> INT_PTR {
        if (m == WM_INITDIALOG)
            box = dlg;
        return standard(dlg, m, wp);
    };
    TestTemplate t = box_template("Close");
    h.script({
        [&] {
            // With Cancel disabled, the close request must only beep: the next step finds the box
            // still visible and one beep counted.
            EnableWindow(GetDlgItem(box, IDCANCEL), FALSE);
            SendMessageA(box, WM_SYSCOMMAND, SC_CLOSE, 0);
        },
        [&] {
            EXPECT_TRUE(IsWindowVisible(box));
            EXPECT_EQ(h.display().beeps().size(), 1u);
            EnableWindow(GetDlgItem(box, IDCANCEL), TRUE);
            // With Cancel enabled again, the same request reaches standard() as an IDCANCEL
            // command, which ends the dialog.
            SendMessageA(box, WM_SYSCOMMAND, SC_CLOSE, 0);
        },
    });
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, t.get(), owner, inner_proc, 0), IDCANCEL);
}

TEST_F(Modal, BadArgumentsFailWithoutDisablingAnything) {
    TestTemplate t = box_template("Bad");
    HWND dead = create_test_window("dead", WS_POPUP, {0, 0, 10, 10});
    DestroyWindow(dead);
    // Failure to create the dialog gives -1, which differs from the 0 of a loop ended by WM_QUIT.
    // A destroyed owner and a null template are tried in turn.
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, t.get(), dead, inner_proc, 0), -1);
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, nullptr, owner, inner_proc, 0), -1);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(EndDialog(dead, 1));
}
