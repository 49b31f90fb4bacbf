// Reaching a dialog's controls by id: texts, numbers and check states.
#include "dialog_support.h"

#include <gtest/gtest.h>

using namespace dw::test;

// Builds small dialogs from in-memory templates and works on their controls through the dialog
// handle and a control id. Both tests create a modeless dialog, write to a control and read the
// result back. No handler is set here, so test_dialog_proc answers FALSE and the results come from
// the dialog functions themselves.
TEST(DialogItems, NumbersAreReadAsWin32ReadsThem) {
    Harness h;
    TestTemplate t("Items", 0, 0, 100, 40);
    t.add(WC_STATICA, 1, "", 7, 7, 50, 8, SS_LEFT);
    HWND dlg = CreateDialogIndirectParamA(nullptr, t.get(), nullptr, test_dialog_proc, 0);
    ASSERT_TRUE(dlg);
    // Values are compared as UINT, so -7 read as signed is 4294967289. The two overflow rows sit
    // one past the unsigned and the signed maximum.
    struct Case {
        const char* text;
        BOOL is_signed;
        BOOL translated;
        UINT value;
    } cases[] = {
        {"42", FALSE, TRUE, 42},
        {"  42abc", FALSE, TRUE, 42}, // leading blanks and trailing text
        {"-7", TRUE, TRUE, static_cast<UINT>(-7)},
        {"-7", FALSE, FALSE, 0},
        {"4294967295", FALSE, TRUE, 4294967295u},
        {"4294967296", FALSE, FALSE, 0},
        {"2147483648", TRUE, FALSE, 0},
        {"", TRUE, FALSE, 0},
        {"abc", TRUE, FALSE, 0},
    };
    for (const Case& c : cases) {
        SetDlgItemTextA(dlg, 1, c.text);
        // Starts as the opposite of the expected flag, so the check below passes only if the call
        // really writes it.
        BOOL ok = !c.translated;
        EXPECT_EQ(GetDlgItemInt(dlg, 1, &ok, c.is_signed), c.value) << '"' << c.text << '"';
        EXPECT_EQ(ok, c.translated) << '"' << c.text << '"';
    }
    SetDlgItemInt(dlg, 1, static_cast<UINT>(-12), TRUE);
    char text[16];
    EXPECT_EQ(GetDlgItemTextA(dlg, 1, text, sizeof text), 3u);
    EXPECT_STREQ(text, "-12");
    // The same bits taken as unsigned: 4294967296 - 12 = 4294967284.
    SetDlgItemInt(dlg, 1, static_cast<UINT>(-12), FALSE);
    GetDlgItemTextA(dlg, 1, text, sizeof text);
    EXPECT_STREQ(text, "4294967284");
    // A buffer too small keeps what fits, terminated.
    EXPECT_EQ(GetDlgItemTextA(dlg, 1, text, 4), 3u);
    // Four bytes hold three characters and the terminator, which the returned 3 does not count.
    EXPECT_STREQ(text, "429");
}

TEST(DialogItems, CheckRadioButtonGoesByIdRange) {
    Harness h;
    TestTemplate t("Radios", 0, 0, 100, 80);
    t.add(WC_BUTTONA, 10, "A", 7, 7, 40, 10, BS_RADIOBUTTON | WS_GROUP);
    t.add(WC_BUTTONA, 11, "B", 7, 19, 40, 10, BS_RADIOBUTTON);
    t.add(WC_BUTTONA, 12, "C", 7, 31, 40, 10, BS_RADIOBUTTON);
    t.add(WC_BUTTONA, 13, "Outside", 7, 43, 40, 10, BS_AUTOCHECKBOX);
    HWND dlg = CreateDialogIndirectParamA(nullptr, t.get(), nullptr, test_dialog_proc, 0);
    ASSERT_TRUE(dlg);
    // Both are checked first, so that the range call can be seen to clear 10 and leave 13 alone.
    CheckDlgButton(dlg, 13, BST_CHECKED);
    CheckDlgButton(dlg, 10, BST_CHECKED);
    EXPECT_TRUE(CheckRadioButton(dlg, 10, 12, 11));
    EXPECT_EQ(IsDlgButtonChecked(dlg, 10), 0u);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 11), 1u);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 12), 0u);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 13), 1u) << "outside the range";
    // The checked radio button becomes its group's tab stop.
    EXPECT_TRUE(GetWindowLongA(GetDlgItem(dlg, 11), GWL_STYLE) & WS_TABSTOP);
    EXPECT_FALSE(GetWindowLongA(GetDlgItem(dlg, 10), GWL_STYLE) & WS_TABSTOP);
    // The template has no control 99: queries give 0 and setting fails.
    EXPECT_EQ(IsDlgButtonChecked(dlg, 99), 0u);
    EXPECT_FALSE(CheckDlgButton(dlg, 99, BST_CHECKED));
    EXPECT_EQ(SendDlgItemMessageA(dlg, 11, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendDlgItemMessageA(dlg, 99, BM_GETCHECK, 0, 0), 0);
}
