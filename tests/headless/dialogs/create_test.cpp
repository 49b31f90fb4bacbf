// Dialogs from templates: dialog units, template order, the font, the
// messages of creation and the focus rule, placement, the dialog's extra
// bytes, and templates that cannot be made.
#include "dialog_support.h"
#include "msg_sequence.h"

#include "win32/internal/testing.h"
#include "win32/resources.h"

#include <gtest/gtest.h>

using namespace dw::test;

namespace {

class DialogCreate : public ::testing::Test {
  protected:
    void SetUp() override { register_fake_controls(); }
    void TearDown() override { dialog_handler() = nullptr; }
    Harness h;
};

RECT rect_in_parent(HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

TestTemplate three_controls() {
    TestTemplate t("Three", 0, 0, 120, 60);
    t.add("TestEdit", 10, "", 7, 7, 50, 12, WS_TABSTOP | WS_GROUP);
    t.add(WC_BUTTONA, 11, "&Apply", 63, 7, 50, 14, WS_TABSTOP | WS_GROUP);
    t.add(WC_STATICA, 0xFFFF, "Label", 7, 30, 40, 8, SS_LEFT);
    return t;
}

} // namespace

// MS Sans Serif 8 at 96 DPI has base units of 6 by 13: a dialog unit is a
// quarter of the width and an eighth of the height.
TEST_F(DialogCreate, ControlsArePlacedInDialogUnitsInTemplateOrderWithTheDialogFont) {
    TestTemplate t = three_controls();
    HWND dlg = CreateDialogIndirectParamA(nullptr, t.get(), nullptr, test_dialog_proc, 0);
    ASSERT_TRUE(dlg);
    RECT unit{0, 0, 4, 8};
    ASSERT_TRUE(MapDialogRect(dlg, &unit));
    EXPECT_EQ(unit.right, 6);
    EXPECT_EQ(unit.bottom, 13);

    RECT client;
    GetClientRect(dlg, &client);
    EXPECT_EQ(client.right, MulDiv(120, 6, 4));
    EXPECT_EQ(client.bottom, MulDiv(60, 13, 8));
    EXPECT_TRUE(GetWindowLongA(dlg, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME) << "DS_MODALFRAME";

    const int ids[] = {10, 11, 0xFFFF};
    HWND c = GetWindow(dlg, GW_CHILD);
    const HFONT font = reinterpret_cast<HFONT>(SendMessageA(dlg, WM_GETFONT, 0, 0));
    ASSERT_TRUE(font);
    for (int id : ids) {
        ASSERT_TRUE(c);
        EXPECT_EQ(GetDlgCtrlID(c), id);
        c = GetWindow(c, GW_HWNDNEXT);
    }
    EXPECT_FALSE(c);
    // Positions and sizes are each converted, as Win32 converts them.
    RECT apply = rect_in_parent(GetDlgItem(dlg, 11));
    EXPECT_EQ(apply.left, MulDiv(63, 6, 4));
    EXPECT_EQ(apply.top, MulDiv(7, 13, 8));
    EXPECT_EQ(apply.right - apply.left, MulDiv(50, 6, 4));
    EXPECT_EQ(apply.bottom - apply.top, MulDiv(14, 13, 8));
    // Every control got the dialog's font.
    EXPECT_EQ(reinterpret_cast<HFONT>(SendDlgItemMessageA(dlg, 11, WM_GETFONT, 0, 0)), font);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendDlgItemMessageA(dlg, 0xFFFF, WM_GETFONT, 0, 0)), font);
    LOGFONTA lf{};
    ASSERT_TRUE(GetObjectA(font, sizeof lf, &lf));
    EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
    EXPECT_EQ(lf.lfHeight, -MulDiv(8, 96, 72));

    // The font belongs to the dialog and goes with it.
    DestroyWindow(dlg);
    EXPECT_EQ(GetObjectType(font), 0u);
}

// At any DPI a dialog is its 96-DPI layout scaled, to the nearest pixel:
// the font is made at the DPI, but the base units are the font's at 96 DPI
// times the factor (the font's own cell, 19 pixels at 144 DPI for 13 at 96,
// would make it 3 per cent short).
TEST(DialogUnits, FollowTheDpiExactly) {
    register_fake_controls();
    for (int dpi : {96, 120, 144, 192}) {
        Harness h(1920, 1080, dpi);
        TestTemplate t = three_controls();
        HWND dlg = CreateDialogIndirectParamA(nullptr, t.get(), nullptr, test_dialog_proc, 0);
        ASSERT_TRUE(dlg);
        // 96-DPI pixels (base units 6 x 13) at this DPI.
        auto x = [&](int units) { return MulDiv(units * 6, dpi, 4 * 96); };
        auto y = [&](int units) { return MulDiv(units * 13, dpi, 8 * 96); };
        auto text = [](const RECT& r) {
            return std::to_string(r.left) + " " + std::to_string(r.top) + " " +
                   std::to_string(r.right) + " " + std::to_string(r.bottom);
        };
        RECT client;
        GetClientRect(dlg, &client);
        EXPECT_EQ(client.right, x(120)) << dpi;
        EXPECT_EQ(client.bottom, y(60)) << dpi;
        const RECT apply = rect_in_parent(GetDlgItem(dlg, 11));
        EXPECT_EQ(text(apply), text({x(63), y(7), x(63) + x(50), y(7) + y(14)})) << dpi;
        RECT mapped{7, 30, 47, 38};
        ASSERT_TRUE(MapDialogRect(dlg, &mapped));
        EXPECT_EQ(text(mapped), text({x(7), y(30), x(47), y(38)})) << dpi;
        LOGFONTA lf{};
        GetObjectA(reinterpret_cast<HFONT>(SendMessageA(dlg, WM_GETFONT, 0, 0)), sizeof lf, &lf);
        EXPECT_EQ(lf.lfHeight, -MulDiv(8, dpi, 72)) << dpi;
        DestroyWindow(dlg);
    }
}

// CreateDialogIndirectParamA: the dialog procedure first sees WM_SETFONT,
// then WM_INITDIALOG with the first tab stop and the caller's parameter;
// returning TRUE gives that control the focus, an edit with its whole text
// selected first.
TEST_F(DialogCreate, InitDialogComesAfterTheFontAndTrueGivesTheFirstTabStopTheFocus) {
    std::vector<std::pair<UINT, WPARAM>> seen;
    HWND first_in_init = nullptr;
    LPARAM param_in_init = 0;
    dialog_handler() = [&](HWND, UINT m, WPARAM wp, LPARAM lp) -> INT_PTR {
        if (m == WM_SETFONT || m == WM_INITDIALOG)
            seen.emplace_back(m, wp);
        if (m == WM_INITDIALOG) {
            first_in_init = reinterpret_cast<HWND>(wp);
            param_in_init = lp;
            return TRUE;
        }
        return FALSE;
    };
    TestTemplate t("Focus", 0, 0, 120, 60);
    t.add(WC_BUTTONA, 9, "Hidden", 7, 40, 50, 14, WS_TABSTOP | WS_GROUP, 0, /*hidden=*/true);
    t.add(WC_BUTTONA, 8, "Disabled", 7, 40, 50, 14, WS_TABSTOP | WS_DISABLED);
    t.add("TestEdit", 10, "", 7, 7, 50, 12, WS_TABSTOP);
    HWND dlg = CreateDialogIndirectParamA(nullptr, t.get(), nullptr, test_dialog_proc, 1234);
    ASSERT_TRUE(dlg);
    HWND edit = GetDlgItem(dlg, 10);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, static_cast<UINT>(WM_SETFONT));
    EXPECT_EQ(seen[1].first, static_cast<UINT>(WM_INITDIALOG));
    EXPECT_EQ(first_in_init, edit) << "hidden and disabled tab stops are skipped";
    EXPECT_EQ(param_in_init, 1234);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_TRUE(IsWindowVisible(dlg));
}

TEST_F(DialogCreate, TheFocusRuleSelectsTheWholeTextOfAnEditBeforeFocusingIt) {
    // Returning FALSE from WM_INITDIALOG leaves the focus alone, so the
    // test can watch the edit before it applies the rule itself through
    // WM_NEXTDLGCTL, which is the same path.
    dialog_handler() = [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; };
    TestTemplate t = three_controls();
    HWND dlg = CreateDialogIndirectParamA(nullptr, t.get(), nullptr, test_dialog_proc, 0);
    ASSERT_TRUE(dlg);
    EXPECT_EQ(GetFocus(), nullptr);
    MsgLog log;
    log.watch(GetDlgItem(dlg, 10), "edit");
    SendMessageA(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dlg, 10)), TRUE);
    // WM_NEXTDLGCTL to an edit: the selection first, then the focus.
    static const Expected kFocusEdit[] = {
        {"edit", EM_SETSEL, kWparam | kLparam, 0, -1},
        {"edit", WM_SETFOCUS},
    };
    EXPECT_SEQUENCE(log, kFocusEdit);
}

TEST_F(DialogCreate, AnUnplacedDialogWithoutOwnerOpensCentredInTheWorkArea) {
    h.display().set_work_area({0, 40, 1600, 1000});
    struct Case {
        const char* what;
        short x, y;
        DWORD extra_style;
        bool init_moves;
        bool centred;
    } cases[] = {
        {"template at 0,0", 0, 0, 0, false, true},
        {"DS_CENTER", 30, 30, DS_CENTER, false, true},
        {"template elsewhere", 20, 60, 0, false, false},
        {"moved by its initialisation", 0, 0, 0, true, false},
    };
    for (const Case& c : cases) {
        dialog_handler() = [&](HWND dlg, UINT m, WPARAM, LPARAM) -> INT_PTR {
            if (m == WM_INITDIALOG && c.init_moves)
                SetWindowPos(dlg, nullptr, 5, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            return m == WM_INITDIALOG;
        };
        TestTemplate t("Where", c.x, c.y, 100, 50, TestTemplate::kPopup | c.extra_style);
        HWND dlg = CreateDialogIndirectParamA(nullptr, t.get(), nullptr, test_dialog_proc, 0);
        ASSERT_TRUE(dlg) << c.what;
        RECT r = h.window_rect(dlg);
        const int w = r.right - r.left, ht = r.bottom - r.top;
        const bool centred = r.left == 800 - w / 2 && r.top == 520 - ht / 2;
        EXPECT_EQ(centred, c.centred) << c.what << ": at " << r.left << "," << r.top;
        if (!c.centred && !c.init_moves) {
            // The template gives the client area's position.
            POINT origin{0, 0};
            ClientToScreen(dlg, &origin);
            EXPECT_EQ(origin.x, MulDiv(c.x, 6, 4)) << c.what;
            EXPECT_EQ(origin.y, MulDiv(c.y, 13, 8)) << c.what;
        }
        DestroyWindow(dlg);
    }
}

TEST_F(DialogCreate, AnOwnedDialogIsPlacedRelativeToItsOwnersClientArea) {
    HWND owner = create_test_window("owner", WS_POPUP | WS_VISIBLE, {300, 200, 700, 600});
    TestTemplate t("Owned", 0, 0, 100, 50);
    HWND dlg = CreateDialogIndirectParamA(nullptr, t.get(), owner, test_dialog_proc, 0);
    ASSERT_TRUE(dlg);
    EXPECT_EQ(GetWindow(dlg, GW_OWNER), owner);
    POINT origin{0, 0};
    ClientToScreen(dlg, &origin);
    EXPECT_EQ(origin.x, 300);
    EXPECT_EQ(origin.y, 200);
}

TEST_F(DialogCreate, TheExtraBytesHoldTheResultAndTheUserValue) {
    constexpr UINT kAsk = WM_USER + 50;
    dialog_handler() = [](HWND dlg, UINT m, WPARAM, LPARAM) -> INT_PTR {
        if (m == kAsk) {
            // A handled message's result goes into DWLP_MSGRESULT.
            SetWindowLongPtrA(dlg, DWLP_MSGRESULT, 77);
            return TRUE;
        }
        if (m == WM_CTLCOLORSTATIC) // answered directly, as Win32 does
            return reinterpret_cast<INT_PTR>(GetStockObject(NULL_BRUSH));
        return FALSE;
    };
    TestTemplate t = three_controls();
    HWND dlg = CreateDialogIndirectParamA(nullptr, t.get(), nullptr, test_dialog_proc, 0);
    ASSERT_TRUE(dlg);
    EXPECT_EQ(SendMessageA(dlg, kAsk, 0, 0), 77);
    EXPECT_EQ(SendMessageA(dlg, WM_CTLCOLORSTATIC, 0, 0),
              reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH)));
    EXPECT_EQ(GetWindowLongPtrA(dlg, DWLP_DLGPROC), reinterpret_cast<LONG_PTR>(&test_dialog_proc));
    SetWindowLongPtrA(dlg, DWLP_USER, 0x1234);
    EXPECT_EQ(GetWindowLongPtrA(dlg, DWLP_USER), 0x1234);
    char cls[16];
    GetClassNameA(dlg, cls, sizeof cls);
    EXPECT_STREQ(cls, "#32770");
}

TEST_F(DialogCreate, TemplatesAreFoundByNameInTheirModule) {
    TestTemplate t = three_controls();
    t.raw().name = {102, nullptr};
    const dw::res::Module module{t.get(), 1, nullptr, 0, nullptr, 0, nullptr, 0};
    HINSTANCE instance = dw::res::allocate_instance();
    dw::res::register_module(instance, &module);
    HWND dlg = CreateDialogParamA(instance, MAKEINTRESOURCEA(102), nullptr, test_dialog_proc, 0);
    EXPECT_TRUE(dlg);
    EXPECT_TRUE(GetDlgItem(dlg, 11));
    EXPECT_FALSE(CreateDialogParamA(instance, MAKEINTRESOURCEA(103), nullptr, test_dialog_proc, 0));
    EXPECT_EQ(DialogBoxParamA(instance, "NOSUCH", nullptr, test_dialog_proc, 0), -1);
    dw::res::register_module(instance, nullptr);
}

TEST_F(DialogCreate, AControlThatCannotBeMadeFailsTheDialogAndLeavesNothingBehind) {
    HWND owner = create_test_window("owner", WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    const size_t windows = dw::user::window_count();
    TestTemplate t = three_controls();
    t.add("NoSuchClass", 12, "", 0, 0, 10, 10, 0);
    EXPECT_FALSE(CreateDialogIndirectParamA(nullptr, t.get(), nullptr, test_dialog_proc, 0));
    EXPECT_EQ(dw::user::window_count(), windows);
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, t.get(), owner, test_dialog_proc, 0), -1);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(dw::user::window_count(), windows);
    // DS_NOFAILCREATE makes the dialog without that control.
    t.raw().style |= DS_NOFAILCREATE;
    HWND dlg = CreateDialogIndirectParamA(nullptr, t.get(), nullptr, test_dialog_proc, 0);
    EXPECT_TRUE(dlg);
    EXPECT_FALSE(GetDlgItem(dlg, 12));
    EXPECT_FALSE(CreateDialogIndirectParamA(nullptr, nullptr, nullptr, test_dialog_proc, 0));
}
