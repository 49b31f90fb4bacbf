// The main window's template built by the dialog manager, and two of its
// channel columns: sliders of 18 x 57 units, hidden labels, value fields
// under them (one with a client edge, one with a border only), the fields
// made the sliders' buddies below, and the keyboard going through the
// dialog.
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

INT_PTR CALLBACK dialog_proc(HWND, UINT msg, WPARAM, LPARAM) {
    return msg == WM_INITDIALOG;
}

RECT in_parent(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

} // namespace

TEST(TrackbarInDialog, MainWindowColumns) {
    Harness h;
    dw::controls::register_trackbar();
    dw::controls::register_edit();
    HWND dialog = CreateDialogIndirectParamA(nullptr, &dw::test::dyewell::kMainDialog, nullptr,
                                             dialog_proc, 0);
    ASSERT_NE(dialog, nullptr);
    pump_dialog(dialog);
    HWND red = GetDlgItem(dialog, 1000), green = GetDlgItem(dialog, 1001);
    HWND red_field = GetDlgItem(dialog, 1022), green_field = GetDlgItem(dialog, 1023);
    ASSERT_TRUE(red && green && red_field && green_field);

    const RECT slider = in_parent(red);
    EXPECT_EQ(slider.right - slider.left, 27);
    EXPECT_EQ(slider.bottom - slider.top, 93);
    // A field with WS_BORDER only gets the same sunken edge as the one with
    // WS_EX_CLIENTEDGE: in a dialog, WS_BORDER becomes the client edge.
    for (HWND f : {red_field, green_field}) {
        EXPECT_TRUE(GetWindowLongA(f, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
        EXPECT_FALSE(GetWindowLongA(f, GWL_STYLE) & WS_BORDER);
    }

    // The dialog's initialisation: range 0..255 without redraw, the field
    // below as the buddy.
    for (auto [s, f] : {std::pair{red, red_field}, std::pair{green, green_field}}) {
        SendMessageA(s, TBM_SETRANGEMIN, FALSE, 0);
        SendMessageA(s, TBM_SETRANGEMAX, FALSE, 255);
        SendMessageA(s, TBM_SETBUDDY, FALSE, reinterpret_cast<LPARAM>(f));
        const RECT sr = in_parent(s), fr = in_parent(f);
        EXPECT_EQ(fr.top, sr.bottom) << "the field sits right below its slider";
        EXPECT_EQ(fr.left, sr.left);
        EXPECT_EQ(SendMessageA(s, TBM_GETBUDDY, FALSE, 0), reinterpret_cast<LRESULT>(f));
    }
    // The green field was 27,64 in the template, a pixel left of its
    // slider's 28: the buddy placement lines it up.
    EXPECT_EQ(in_parent(green_field).left, in_parent(green).left);

    MsgLog log;
    log.watch(dialog, "dialog");
    log.only({WM_VSCROLL, WM_COMMAND});
    SetFocus(red);
    dialog_key(h, dialog, VK_DOWN);
    dialog_key(h, dialog, VK_NEXT);
    EXPECT_EQ(SendMessageA(red, TBM_GETPOS, 0, 0), 52)
        << "Down and Page Down reach the slider through the dialog";
    // The slider's keys: one line, then a page, each closed by TB_ENDTRACK.
    static const Expected kKeys[] = {
        {"dialog", WM_VSCROLL, kWparam, MAKEWPARAM(TB_LINEDOWN, 0)},
        {"dialog", WM_VSCROLL, kWparam, MAKEWPARAM(TB_ENDTRACK, 0)},
        {"dialog", WM_VSCROLL, kWparam, MAKEWPARAM(TB_PAGEDOWN, 0)},
        {"dialog", WM_VSCROLL, kWparam, MAKEWPARAM(TB_ENDTRACK, 0)},
    };
    EXPECT_SEQUENCE(log, kKeys);

    SetWindowTextA(red_field, "52");
    SetWindowTextA(green_field, "200");
    log.clear();
    SetFocus(red_field);
    dialog_key(h, dialog, VK_TAB);
    EXPECT_EQ(GetFocus(), green_field);
    // Tab from the red field to the green one: EN_KILLFOCUS of the one,
    // EN_SETFOCUS of the other.
    static const Expected kTab[] = {
        {"dialog", WM_COMMAND, kWparam, MAKEWPARAM(1022, EN_SETFOCUS)},
        {"dialog", WM_COMMAND, kWparam, MAKEWPARAM(1022, EN_KILLFOCUS)},
        {"dialog", WM_COMMAND, kWparam, MAKEWPARAM(1023, EN_SETFOCUS)},
    };
    EXPECT_SEQUENCE(log, kTab);
    DWORD start = 9, end = 9;
    SendMessageA(green_field, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 3u) << "a field reached with Tab has its whole text selected";
    DestroyWindow(dialog);
}
