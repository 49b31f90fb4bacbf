// The options dialog's template built by the dialog manager, and its
// magnifier fields: each up-down takes the field before it in the template
// as its buddy, joins its right edge, and steps it from the keyboard
// through the dialog.
#include "dyewell_dialogs.h"
#include "harness.h"
#include "modeless_dialog.h"
#include "msg_sequence.h"

#include "win32/controls.h"
#include "win32/dialogs.h"
#include "win32/internal/standard_classes.h"

#include <gtest/gtest.h>

using namespace dw::test;

namespace {

INT_PTR CALLBACK dialog_proc(HWND dialog, UINT msg, WPARAM, LPARAM) {
    if (msg != WM_INITDIALOG)
        return FALSE;
    // The options dialog's ranges and values, as its initialisation sets them.
    SendDlgItemMessageA(dialog, 1047, UDM_SETRANGE, 0, MAKELPARAM(400, 10));
    SendDlgItemMessageA(dialog, 1048, UDM_SETRANGE, 0, MAKELPARAM(100, 1));
    SetDlgItemTextA(dialog, 1045, "100");
    SetDlgItemTextA(dialog, 1046, "9");
    return TRUE;
}

std::string text_of(HWND hwnd) {
    char buf[32] = {};
    GetWindowTextA(hwnd, buf, sizeof buf);
    return buf;
}

} // namespace

TEST(UpDownInDialog, OptionsMagnifierFields) {
    Harness h;
    dw::controls::register_edit();
    dw::controls::register_updown();
    HWND dialog = CreateDialogIndirectParamA(nullptr, &dw::test::dyewell::kOptionsDialog, nullptr,
                                             dialog_proc, 0);
    ASSERT_NE(dialog, nullptr);
    pump_dialog(dialog);
    HWND size = GetDlgItem(dialog, 1045), size_spin = GetDlgItem(dialog, 1047);
    HWND pixels = GetDlgItem(dialog, 1046), pixels_spin = GetDlgItem(dialog, 1048);
    ASSERT_TRUE(size && size_spin && pixels && pixels_spin);
    EXPECT_EQ(SendMessageA(size_spin, UDM_GETBUDDY, 0, 0), reinterpret_cast<LRESULT>(size));
    EXPECT_EQ(SendMessageA(pixels_spin, UDM_GETBUDDY, 0, 0), reinterpret_cast<LRESULT>(pixels));

    RECT field, spin;
    GetWindowRect(size, &field);
    GetWindowRect(size_spin, &spin);
    EXPECT_EQ(spin.right - spin.left, 14) << "9 dialog units";
    EXPECT_EQ(spin.right, field.right + 14 - 2) << "inside what was the field's right edge";
    EXPECT_EQ(spin.top, field.top);
    EXPECT_EQ(spin.bottom, field.bottom);

    MsgLog log;
    log.watch(dialog, "dialog");
    log.only({WM_COMMAND, WM_NOTIFY, WM_VSCROLL});
    SetFocus(size);
    log.clear();
    dialog_key(h, dialog, VK_UP);
    EXPECT_EQ(text_of(size), "101");
    // Up in the field: the up-down asks, writes the field (its EN_UPDATE and
    // EN_CHANGE reach the dialog), then scrolls.
    static const Expected kUp[] = {
        {"dialog", WM_NOTIFY, kWparam, 1047},
        {"dialog", WM_COMMAND, kWparam, MAKEWPARAM(1045, EN_UPDATE)},
        {"dialog", WM_COMMAND, kWparam, MAKEWPARAM(1045, EN_CHANGE)},
        {"dialog", WM_VSCROLL, kWparam, MAKEWPARAM(SB_THUMBPOSITION, 101)},
    };
    EXPECT_SEQUENCE(log, kUp);

    dialog_key(h, dialog, VK_TAB);
    EXPECT_EQ(GetFocus(), pixels) << "the up-downs are no tab stops";
    for (int i = 0; i < 9; ++i)
        dialog_key(h, dialog, VK_DOWN);
    EXPECT_EQ(text_of(pixels), "1") << "the range's end holds";
    dialog_key(h, dialog, 'Z', 'z', dw::display::kModAlt);
    EXPECT_EQ(GetFocus(), size) << "the label's mnemonic still reaches its field";
    DestroyWindow(dialog);
}
