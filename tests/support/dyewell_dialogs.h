// Dyewell's three dialog templates as the tests expect them, control by
// control in template order: what the resource compiler must make of
// src/res/dyewell.rc, and the templates the control tests build their
// dialogs from, so that those dialogs are the program's own. Plain data in
// the compiled form (dw::res::DialogTemplate): it links nothing of the
// application.
#pragma once

#include "win32/windows.h"

#include <iterator>

namespace dw::test::dyewell {

// The compiled form holds final style bits, so child and visible must both be stated; together
// they give 0x50000000. A control that starts hidden cannot be built on this constant.
inline constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// The trackbar bits add up to 0x3A (2 + 8 + 0x10 + 0x20), for a total of 0x5000003A. WS_TABSTOP is
// left to the items: the three sliders add it themselves, and the first adds WS_GROUP too.
inline constexpr DWORD kSlider = kChild | TBS_VERT | TBS_BOTH | TBS_NOTICKS | TBS_ENABLESELRANGE;
// Without ES_NUMBER the edit accepts letters as well as digits, which hexadecimal values need. Of
// the three value edits the first alone carries WS_EX_CLIENTEDGE, a difference the item table has
// to keep.
inline constexpr DWORD kValueEdit = kChild | ES_CENTER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// Starts from WS_CHILD and not kChild, since WS_VISIBLE would make the letters show. A static's
// mnemonic belongs to the control after it in template order, so each of these labels stands
// directly before its edit.
inline constexpr DWORD kHiddenLabel = WS_CHILD | SS_LEFT | WS_GROUP;
// BS_PUSHBUTTON is zero and adds no bits; it only names the button type.
inline constexpr DWORD kPush = kChild | BS_PUSHBUTTON | WS_TABSTOP;
// No WS_TABSTOP here: the main window's radio buttons do without it and the options dialog's add
// it. Checking an automatic radio button clears the others of its group, which runs from one
// WS_GROUP to the next. So 1026 and 1027 exclude each other, while 1028 opens a new group with
// 1029 and 1030.
inline constexpr DWORD kRadio = kChild | BS_AUTORADIOBUTTON;
// The control flips its own check mark when clicked. Item 1010 adds BS_PUSHLIKE, which makes it
// look like a push button that stays down while checked.
inline constexpr DWORD kCheck = kChild | BS_AUTOCHECKBOX | WS_TABSTOP;
// An owner-drawn button has no face of its own; its parent paints it on WM_DRAWITEM. The four
// items go down the left column (1016, 1018) and then the right (1017, 1019), so template order,
// and with it tab order, differs from numeric order.
inline constexpr DWORD kCorner = kChild | BS_OWNERDRAW | WS_TABSTOP;
// SS_LEFT is zero, so the value is kChild plus WS_GROUP, 0x50020000.
inline constexpr DWORD kLabel = kChild | SS_LEFT | WS_GROUP;
// SS_CENTERIMAGE centres a single line of text vertically, which lines it up with the edit beside
// it, also 12 units high. WS_GROUP is not included, because the "Window Si&ze" label goes without
// it while the other users add it.
inline constexpr DWORD kRightLabel = kChild | SS_RIGHT | SS_CENTERIMAGE;
// The button type is a value in the low bits, not a flag, so BS_GROUPBOX (7) cannot be combined
// with another type. WS_GROUP also ends any radio group that comes before the box.
inline constexpr DWORD kGroupBox = kChild | BS_GROUPBOX | WS_GROUP;
// ES_NUMBER turns away typed characters other than digits, a minus sign included. ES_AUTOHSCROLL
// is absent because two of the four number edits lack it; 1045 and 1046 add it.
inline constexpr DWORD kNumber = kChild | ES_RIGHT | ES_NUMBER | WS_BORDER | WS_TABSTOP;
// UDS_AUTOBUDDY takes the previous window in z-order as the buddy, so each up-down must directly
// follow its edit in the table, as 1047 follows 1045. UDS_ALIGNRIGHT then moves the control to the
// buddy's right edge, so the x given in the template is not where it ends up.
inline constexpr DWORD kSpin =
    kChild | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS;
// ES_AUTOHSCROLL lets the text grow beyond the visible width; without it typing would stop at the
// edge.
inline constexpr DWORD kTextEdit = kChild | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// Enter presses this button when no other push button has the focus. The options dialog and the
// About box have one each; the main window has none.
inline constexpr DWORD kDefault = kChild | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP;
// SS_NOTIFY makes the static take mouse input and report clicks to its parent; a plain static lets
// the mouse through.
inline constexpr DWORD kSample = kChild | SS_CENTER | SS_NOTIFY | SS_CENTERIMAGE | WS_GROUP;
// This is -1 cut to 16 bits; a full DWORD -1 (0xFFFFFFFF) would not compare equal. Many items
// share it, so they can be told apart only by position, not by number.
inline constexpr DWORD kNone = 0xFFFF; // the number of every unnumbered control
// DS_SETFONT says that the template carries a font, and the dialog's units are scaled by that
// font. WS_VISIBLE is left out, so the main window adds it.
inline constexpr DWORD kModalFrame =
    DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;

// clang-format off
// The main window (IDD_DYEWELL_DIALOG).
inline constexpr res::DialogItem kMainItems[] = {
    {1000, "msctls_trackbar32", {0, ""}, 7, 7, 18, 57, kSlider | WS_GROUP | WS_TABSTOP, 0, 0},
    {1001, "msctls_trackbar32", {0, ""}, 28, 7, 18, 57, kSlider | WS_TABSTOP, 0, 0},
    {1002, "msctls_trackbar32", {0, ""}, 49, 7, 18, 57, kSlider | WS_TABSTOP, 0, 0},
    {kNone, "Static", {0, "&R"}, 11, 0, 8, 8, kHiddenLabel, 0, 0},
    {1022, "Edit", {0, ""}, 7, 64, 18, 12, kValueEdit, WS_EX_CLIENTEDGE, 0},
    {kNone, "Static", {0, "&G"}, 32, 0, 8, 8, kHiddenLabel, 0, 0},
    {1023, "Edit", {0, ""}, 27, 64, 18, 12, kValueEdit, 0, 0},
    {kNone, "Static", {0, "&B"}, 53, 0, 8, 8, kHiddenLabel, 0, 0},
    {1024, "Edit", {0, ""}, 48, 64, 18, 12, kValueEdit, 0, 0},
    {1020, "Button", {0, "Re&set"}, 71, 7, 32, 14, kPush | WS_GROUP, 0, 0},
    {1006, "Button", {0, "&Copy"}, 109, 7, 32, 14, kPush, 0, 0},
    {1004, "Button", {0, "&Options"}, 148, 7, 32, 14, kPush, 0, 0},
    {1008, "Button", {0, "&Foreground"}, 71, 25, 54, 10, kRadio | WS_GROUP, 0, 0},
    {1009, "Button", {0, "Bac&kground"}, 71, 38, 54, 10, kRadio, 0, 0},
    {1012, "Button", {0, "&Hexadecimal"}, 71, 51, 54, 10, kCheck | WS_GROUP, 0, 0},
    {1021, "Button", {0, "&Web Safe"}, 133, 51, 47, 10, kCheck, 0, 0},
    {1010, "Button", {0, "&Pick Colour"}, 71, 64, 54, 14, kCheck | BS_PUSHLIKE | WS_GROUP, 0, 0},
    {1040, "Button", {0, "&Magnify"}, 133, 66, 41, 10, kCheck, 0, 0},
    {1016, "Button", {0, ""}, 157, 25, 11, 11, kCorner | WS_GROUP, 0, 0},
    {1018, "Button", {0, ""}, 157, 36, 11, 11, kCorner, 0, 0},
    {1017, "Button", {0, ""}, 169, 25, 11, 11, kCorner, 0, 0},
    {1019, "Button", {0, ""}, 169, 36, 11, 11, kCorner, 0, 0},
    {1003, "Static", {0, "Sample Display"}, 7, 81, 173, 50, kSample, WS_EX_CLIENTEDGE, 0},
};

// The options dialog (IDD_OPTIONS).
inline constexpr res::DialogItem kOptionsItems[] = {
    {IDOK, "Button", {0, "OK"}, 145, 10, 50, 14, kDefault, 0, 0},
    {IDCANCEL, "Button", {0, "Cancel"}, 145, 28, 50, 14, kPush, 0, 0},
    {1025, "Button", {0, "&Default"}, 145, 66, 50, 14, kPush, 0, 0},
    {kNone, "Button", {0, "Main Window Position"}, 7, 7, 128, 26, kGroupBox, 0, 0},
    {1051, "Button", {0, "&Always On Top"}, 12, 17, 65, 10, kCheck, 0, 0},
    {kNone, "Button", {0, "Magnifier"}, 7, 36, 128, 44, kGroupBox, 0, 0},
    {kNone, "Static", {0, "Window Si&ze"}, 32, 45, 45, 12, kRightLabel, 0, 0},
    {1045, "Edit", {0, ""}, 83, 45, 43, 12, kNumber | ES_AUTOHSCROLL, 0, 0},
    {1047, "msctls_updown32", {0, ""}, 136, 45, 9, 12, kSpin, 0, 0},
    {kNone, "Static", {0, "&Pixels Shown"}, 31, 60, 46, 12, kRightLabel | WS_GROUP, 0, 0},
    {1046, "Edit", {0, ""}, 83, 60, 43, 12, kNumber | ES_AUTOHSCROLL, 0, 0},
    {1048, "msctls_updown32", {0, ""}, 136, 60, 9, 12, kSpin, 0, 0},
    {kNone, "Button", {0, "Sample Display"}, 7, 84, 188, 89, kGroupBox, 0, 0},
    {1026, "Button", {0, "S&hape"}, 12, 94, 37, 12, kRadio | WS_GROUP | WS_TABSTOP, 0, 0},
    {1027, "Button", {0, "&Text"}, 12, 137, 30, 13, kRadio | WS_TABSTOP, 0, 0},
    {1028, "Button", {0, "&Rectangle"}, 54, 94, 49, 12, kRadio | WS_GROUP | WS_TABSTOP, 0, 0},
    {1029, "Button", {0, "Tria&ngle"}, 54, 108, 41, 12, kRadio | WS_TABSTOP, 0, 0},
    {1030, "Button", {0, "&Ellipse"}, 54, 122, 36, 12, kRadio | WS_TABSTOP, 0, 0},
    {1037, "Static", {0, "Hei&ght"}, 110, 94, 25, 12, kRightLabel | WS_GROUP, 0, 0},
    {1031, "Edit", {0, ""}, 142, 94, 43, 12, kNumber, 0, 0},
    {1033, "msctls_updown32", {0, ""}, 186, 94, 9, 12, kSpin, 0, 0},
    {1038, "Static", {0, "&Width"}, 111, 108, 24, 12, kRightLabel | WS_GROUP, 0, 0},
    {1032, "Edit", {0, ""}, 142, 108, 43, 12, kNumber, 0, 0},
    {1034, "msctls_updown32", {0, ""}, 186, 108, 9, 12, kSpin, 0, 0},
    {1007, "Button", {0, "&Font ..."}, 12, 152, 38, 14, kPush, 0, 0},
    {1057, "Button", {0, "Sa&mple"}, 54, 137, 39, 12, kRadio | WS_GROUP | WS_TABSTOP, 0, 0},
    {1054, "Button", {0, "Cursor &Screen Coordinates"}, 54, 152, 98, 12, kRadio | BS_VCENTER,
     0, 0},
    {1035, "Edit", {0, ""}, 96, 137, 90, 12, kTextEdit | WS_GROUP, 0, 0},
    {kNone, "Button", {0, "\"Copy to Clipboard\" Formatting Strings"}, 7, 178, 188, 44,
     kGroupBox, 0, 0},
    {kNone, "Static", {0, "De&cimal"}, 51, 187, 26, 12, kRightLabel | WS_GROUP, 0, 0},
    {1049, "Edit", {0, ""}, 83, 187, 103, 12, kTextEdit, 0, 0},
    {kNone, "Static", {0, "He&xadecimal"}, 35, 202, 42, 12, kRightLabel | WS_GROUP, 0, 0},
    {1050, "Edit", {0, ""}, 83, 202, 103, 12, kTextEdit, 0, 0},
};

// The About box (IDD_ABOUTBOX); its first icon's text is the icon's number.
inline constexpr res::DialogItem kAboutItems[] = {
    {IDOK, "Button", {0, "OK"}, 166, 7, 50, 14, kDefault, 0, 0},
    {kNone, "Static", {128, nullptr}, 13, 15, 20, 20, kChild | SS_ICON, 0, 0},
    {kNone, "Static", {0, "Dyewell Version 1.0 (beta)"}, 44, 7, 79, 8, kLabel | SS_NOPREFIX, 0, 0},
    {kNone, "Static", {0, "(c) 2003"}, 44, 22, 28, 8, kLabel, 0, 0},
    {1041, "Static", {0, "Ida Lark"}, 74, 22, 33, 8, kLabel, 0, 0},
    {kNone, "Static", {0, "Based on"}, 44, 37, 31, 8, kLabel, 0, 0},
    {1043, "Static", {0, "Swatchling"}, 76, 37, 56, 8, kLabel, 0, 0},
    {kNone, "Static", {0, "by Oren Pell"}, 133, 37, 50, 8, kLabel, 0, 0},
    {1042, "Static", {0, ""}, 195, 25, 20, 20, kChild | SS_ICON, 0, 0},
};
// clang-format on

inline constexpr res::DialogTemplate kMainDialog{
    .name = {102, nullptr},
    .style = kModalFrame | WS_VISIBLE | WS_MINIMIZEBOX,
    .ex_style = WS_EX_APPWINDOW,
    .cx = 187,
    .cy = 138,
    .caption = "Dyewell",
    .font_face = "MS Sans Serif",
    .point_size = 8,
    .charset = DEFAULT_CHARSET,
    .items = kMainItems,
    .item_count = std::size(kMainItems),
};
// Not being WS_VISIBLE, it appears by itself when run modally but has to be shown when created
// modeless. The width of 202 leaves 7 units to the right of the group boxes (7 + 188 = 195).
inline constexpr res::DialogTemplate kOptionsDialog{
    .name = {134, nullptr},
    .style = kModalFrame,
    .cx = 202,
    .cy = 230,
    .caption = "Dyewell Options",
    .font_face = "MS Sans Serif",
    .point_size = 8,
    .charset = DEFAULT_CHARSET,
    .items = kOptionsItems,
    .item_count = std::size(kOptionsItems),
};
// The size leaves a 7 unit margin: the OK button ends at 166 + 50 = 216 of 223, and the lowest
// text at 37 + 8 = 45 of 52.
inline constexpr res::DialogTemplate kAboutDialog{
    .name = {100, nullptr},
    .style = kModalFrame,
    .cx = 223,
    .cy = 52,
    .caption = "About Dyewell",
    .font_face = "MS Sans Serif",
    .point_size = 8,
    .charset = DEFAULT_CHARSET,
    .items = kAboutItems,
    .item_count = std::size(kAboutItems),
};

// A loop over this list covers just what is named here, so a new template must be added to it. The
// order is main, options, about, not that of the resource numbers (102, 134, 100).
inline constexpr const res::DialogTemplate* kDialogs[] = {&kMainDialog, &kOptionsDialog,
                                                          &kAboutDialog};

} // namespace dw::test::dyewell
