// The order of the notifications that the guards rely on: the field's own
// write nests inside the keystroke, and the dialog's writes inside its
// scroll handler and its switch of base.
#include "main_window.h"

#include "msg_sequence.h"

using dw::test::Expected;
using dw::test::kAny;
using dw::test::kWparam;

TEST_F(MainWindow, OneKeystrokeInAFieldNestsTheFieldsOwnWrite) {
    focus(IDC_RED_EDIT); // its text "0" is selected
    dw::test::MsgLog log;
    log.only({WM_COMMAND});
    log.watch(wnd(), "dialog");
    h.type("5");
    // The keystroke's EN_UPDATE; inside it the field rewrites "5" (its
    // EN_UPDATE, which it ignores, and an EN_CHANGE, which the dialog
    // handles); then the keystroke's own EN_CHANGE.
    static const Expected kKeystroke[] = {
        {"dialog", WM_COMMAND, kWparam, MAKEWPARAM(IDC_RED_EDIT, EN_UPDATE)},
        {"dialog", WM_COMMAND, kWparam, MAKEWPARAM(IDC_RED_EDIT, EN_UPDATE)},
        {"dialog", WM_COMMAND, kWparam, MAKEWPARAM(IDC_RED_EDIT, EN_CHANGE)},
        {"dialog", WM_COMMAND, kWparam, MAKEWPARAM(IDC_RED_EDIT, EN_CHANGE)},
    };
    EXPECT_SEQUENCE(log, kKeystroke);
    EXPECT_EQ(dlg->m_sample.GetForeColor(), RGB(5, 0, 0));
    EXPECT_EQ(slider(IDC_RED_SLIDER), 5);
}

TEST_F(MainWindow, OneSliderStepWritesTheFieldUnderTheGuard) {
    focus(IDC_GREEN_SLIDER);
    dw::test::MsgLog log;
    log.only({WM_COMMAND, WM_VSCROLL});
    log.watch(wnd(), "dialog");
    h.key(VK_DOWN);
    // Key down: the step, and the field's rewrite; key up: the end of the
    // scroll, which writes the field once more.
    static const Expected kStep[] = {
        {"dialog", WM_VSCROLL, kAny},
        {"dialog", WM_COMMAND, kWparam, MAKEWPARAM(IDC_GREEN_EDIT, EN_UPDATE)},
        {"dialog", WM_COMMAND, kWparam, MAKEWPARAM(IDC_GREEN_EDIT, EN_CHANGE)},
        {"dialog", WM_VSCROLL, kAny},
        {"dialog", WM_COMMAND, kWparam, MAKEWPARAM(IDC_GREEN_EDIT, EN_UPDATE)},
        {"dialog", WM_COMMAND, kWparam, MAKEWPARAM(IDC_GREEN_EDIT, EN_CHANGE)},
    };
    EXPECT_SEQUENCE(log, kStep);
    EXPECT_EQ(text(IDC_GREEN_EDIT), "1");
    EXPECT_EQ(dlg->m_sample.GetForeColor(), RGB(0, 1, 0));
}

TEST_F(MainWindow, ABaseSwitchRewritesTheFieldsUnderTheGuard) {
    dw::test::MsgLog log;
    log.only({WM_COMMAND, TBM_SETPOS});
    log.watch(wnd(), "dialog");
    for (int id : {IDC_RED_SLIDER, IDC_GREEN_SLIDER, IDC_BLUE_SLIDER})
        log.watch(item(id), "slider");
    click(IDC_HEXADECIMAL);
    // The click; the fields rewritten in the new base, red, blue, green;
    // then their values once more, red, green, blue. All of them are the
    // dialog's own writes, so no slider is set.
    static const Expected kSwitch[] = {
        {"dialog", WM_COMMAND, kWparam, MAKEWPARAM(IDC_HEXADECIMAL, BN_CLICKED)},
        {"dialog", WM_COMMAND, kWparam, MAKEWPARAM(IDC_RED_EDIT, EN_UPDATE)},
        {"dialog", WM_COMMAND, kWparam, MAKEWPARAM(IDC_RED_EDIT, EN_CHANGE)},
        {"dialog", WM_COMMAND, kWparam, MAKEWPARAM(IDC_BLUE_EDIT, EN_UPDATE)},
        {"dialog", WM_COMMAND, kWparam, MAKEWPARAM(IDC_BLUE_EDIT, EN_CHANGE)},
        {"dialog", WM_COMMAND, kWparam, MAKEWPARAM(IDC_GREEN_EDIT, EN_UPDATE)},
        {"dialog", WM_COMMAND, kWparam, MAKEWPARAM(IDC_GREEN_EDIT, EN_CHANGE)},
        {"dialog", WM_COMMAND, kWparam, MAKEWPARAM(IDC_RED_EDIT, EN_UPDATE)},
        {"dialog", WM_COMMAND, kWparam, MAKEWPARAM(IDC_RED_EDIT, EN_CHANGE)},
        {"dialog", WM_COMMAND, kWparam, MAKEWPARAM(IDC_GREEN_EDIT, EN_UPDATE)},
        {"dialog", WM_COMMAND, kWparam, MAKEWPARAM(IDC_GREEN_EDIT, EN_CHANGE)},
        {"dialog", WM_COMMAND, kWparam, MAKEWPARAM(IDC_BLUE_EDIT, EN_UPDATE)},
        {"dialog", WM_COMMAND, kWparam, MAKEWPARAM(IDC_BLUE_EDIT, EN_CHANGE)},
    };
    EXPECT_SEQUENCE(log, kSwitch);
    EXPECT_EQ(fields(), "00 00 00");
}
