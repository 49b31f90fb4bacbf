// The classic look of every button and static kind, in the states a user
// sees, compared pixel for pixel with a reference picture that a person has
// looked at.
#include "dialog_template.h"
#include "harness.h"
#include "reference_image.h"

#include "win32/controls.h"
#include "win32/dialogs.h"

#include <gtest/gtest.h>

using namespace dw::test;

namespace {

// Columns: normal, focused, pushed, checked, disabled.
constexpr short kColumn[5] = {58, 112, 166, 220, 274};
constexpr short kWidth = 50;
constexpr int kNullBrushLabel = 300;

enum Row { kPush, kCheck, kRadio, kPushLike, kOwnerDraw, kRows };
constexpr short kRowY[kRows] = {20, 40, 56, 72, 92};
const char* const kRowName[kRows] = {"Push", "Check", "Radio", "Push-like", "Owner"};
const DWORD kRowStyle[kRows] = {BS_PUSHBUTTON, BS_AUTOCHECKBOX, BS_AUTORADIOBUTTON,
                                BS_AUTOCHECKBOX | BS_PUSHLIKE, BS_OWNERDRAW};
const short kRowHeight[kRows] = {14, 10, 10, 14, 14};
const char* const kColumnName[5] = {"Normal", "Focused", "Pushed", "Checked", "Disabled"};

int id_of(int row, int column) {
    return 100 + row * 10 + column;
}

TestTemplate gallery() {
    TestTemplate t("Controls", 0, 0, 330, 170);
    for (int c = 0; c < 5; ++c)
        t.add(WC_STATICA, 0xFFFF, kColumnName[c], kColumn[c], 7, kWidth, 8, SS_CENTER);
    for (int r = 0; r < kRows; ++r) {
        t.add(WC_STATICA, 0xFFFF, kRowName[r], 7, static_cast<short>(kRowY[r] + 2), 48, 8, SS_LEFT);
        for (int c = 0; c < 5; ++c) {
            if (c == 3 && (r == kPush || r == kOwnerDraw))
                continue; // these kinds have no check
            // Each its own group: a checked radio button would uncheck the
            // others of its group.
            DWORD style = kRowStyle[r] | WS_TABSTOP | WS_GROUP;
            if (c == 4)
                style |= WS_DISABLED;
            t.add(WC_BUTTONA, static_cast<DWORD>(id_of(r, c)), r == kOwnerDraw ? "" : "&Option",
                  kColumn[c], kRowY[r], kWidth, kRowHeight[r], style);
        }
    }
    // Group boxes, with a radio button inside the first.
    t.add(WC_BUTTONA, 0xFFFF, "&Group", 7, 112, 50, 40, BS_GROUPBOX | WS_GROUP);
    t.add(WC_BUTTONA, 160, "Inside", 12, 124, 40, 10, BS_AUTORADIOBUTTON | WS_GROUP);
    t.add(WC_BUTTONA, 0xFFFF, "Disabled", 62, 112, 50, 40, BS_GROUPBOX | WS_DISABLED | WS_GROUP);
    // Labels.
    t.add(WC_STATICA, 0xFFFF, "Left text that wraps onto a second line", 120, 112, 60, 26,
          SS_LEFT | WS_GROUP);
    t.add(WC_STATICA, 0xFFFF, "Centred", 185, 112, 50, 8, SS_CENTER);
    t.add(WC_STATICA, 0xFFFF, "Right", 185, 122, 50, 8, SS_RIGHT);
    t.add(WC_STATICA, 0xFFFF, "&Disabled", 185, 132, 50, 8, SS_LEFT | WS_DISABLED);
    t.add(WC_STATICA, 1003, "Sample", 240, 112, 50, 24, SS_CENTER | SS_CENTERIMAGE | SS_NOTIFY,
          WS_EX_CLIENTEDGE);
    t.add_numbered(WC_STATICA, 0xFFFF, 32515, 297, 112, 21, 20, SS_ICON);
    t.add(WC_STATICA, kNullBrushLabel, "Null brush", 120, 145, 60, 10, SS_LEFT);
    t.add(WC_STATICA, 0xFFFF, "No && prefix &x", 185, 147, 70, 8, SS_LEFT | SS_NOPREFIX);
    return t;
}

RECT item_rect(HWND dlg, int id) {
    RECT r;
    GetWindowRect(GetDlgItem(dlg, id), &r);
    MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The owner-drawn buttons draw a coloured square on a raised or (pushed)
// sunken edge; focused they add the focus rectangle, disabled they are grey.
void draw_owner(const DRAWITEMSTRUCT& d) {
    RECT r = d.rcItem;
    DrawEdge(d.hDC, &r, (d.itemState & ODS_SELECTED) ? EDGE_SUNKEN : EDGE_RAISED,
             BF_RECT | BF_MIDDLE | BF_ADJUST);
    RECT square{r.left + 4, r.top + 3, r.left + 12, r.bottom - 3};
    if (d.itemState & ODS_SELECTED)
        OffsetRect(&square, 1, 1);
    HBRUSH b = CreateSolidBrush((d.itemState & ODS_DISABLED) ? GetSysColor(COLOR_BTNSHADOW)
                                                             : RGB(0, 128, 0));
    FillRect(d.hDC, &square, b);
    DeleteObject(b);
    if (d.itemState & ODS_FOCUS) {
        InflateRect(&r, -2, -2);
        DrawFocusRect(d.hDC, &r);
    }
}

INT_PTR CALLBACK gallery_proc(HWND dlg, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_INITDIALOG:
        return FALSE;
    case WM_DRAWITEM:
        draw_owner(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
        return TRUE;
    case WM_ERASEBKGND: {
        // A stripe of the dialog's own under the null-brush label.
        HDC dc = reinterpret_cast<HDC>(wp);
        RECT r;
        GetClientRect(dlg, &r);
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        RECT stripe = item_rect(dlg, kNullBrushLabel);
        InflateRect(&stripe, 4, 2);
        HBRUSH b = CreateSolidBrush(RGB(255, 255, 160));
        FillRect(dc, &stripe, b);
        DeleteObject(b);
        SetWindowLongPtrA(dlg, DWLP_MSGRESULT, 1);
        return TRUE;
    }
    case WM_CTLCOLORSTATIC:
        if (GetDlgCtrlID(reinterpret_cast<HWND>(lp)) == kNullBrushLabel) {
            SetBkMode(reinterpret_cast<HDC>(wp), TRANSPARENT);
            return reinterpret_cast<INT_PTR>(GetStockObject(NULL_BRUSH));
        }
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

TEST(ControlPicture, EveryKindInEveryStateLooksClassic) {
    Harness h;
    TestTemplate t = gallery();
    HWND dlg = CreateDialogIndirectParamA(nullptr, t.get(), nullptr, gallery_proc, 0);
    ASSERT_TRUE(dlg);
    for (int r = 0; r < kRows; ++r) {
        const bool checkable = r == kCheck || r == kRadio || r == kPushLike;
        if (checkable) {
            CheckDlgButton(dlg, id_of(r, 3), BST_CHECKED);
            CheckDlgButton(dlg, id_of(r, 4), BST_CHECKED);
        }
        SendDlgItemMessageA(dlg, id_of(r, 2), BM_SETSTATE, TRUE, 0);
    }
    CheckDlgButton(dlg, 160, BST_CHECKED);
    // One control has the real focus (a push button, which then also has
    // the default look); the others of the focused column are told they have
    // it, to show every kind's focused look in one picture.
    SendMessageA(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dlg, id_of(kPush, 1))),
                 TRUE);
    for (int r = kCheck; r < kRows; ++r)
        SendDlgItemMessageA(dlg, id_of(r, 1), WM_SETFOCUS, 0, 0);
    h.pump();
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), id_of(kPush, 1));
    EXPECT_EQ(GetWindowLongA(GetDlgItem(dlg, id_of(kPush, 1)), GWL_STYLE) & BS_TYPEMASK,
              BS_DEFPUSHBUTTON);
    EXPECT_TRUE(matches_reference(h, h.window_rect(dlg),
                                  "tests/headless/controls_button/reference/controls.png"));
}
