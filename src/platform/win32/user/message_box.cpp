// MessageBoxA: a modal dialog made from a template built here, with the
// system's icon for the kind of message, the text (its lines broken at
// "\n", wrapped when too wide), and the buttons the type asks for.
#include "dialog.h"
#include "internal.h"

#include "win32/controls.h"
#include "win32/internal/gdi_support.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace dw::user {

namespace {

// Builds a message box as an in-memory dialog template and runs it modally. The low bits of the
// type pick the button list and the icon, and the text is measured in the dialog's font so that
// pixel sizes can be turned into dialog units before the template is filled. The dialog procedure
// shares one Box with the function that opens it: the pointer arrives with WM_INITDIALOG, is kept
// in the dialog's user slot, and is read back on each WM_COMMAND. The id that ends the dialog
// becomes the return value, and 0 means failure.
struct ButtonSpec {
    int id;
    const char* text;
};

// The buttons of each MB_ type, left to right; empty for an unknown type.
std::vector<ButtonSpec> buttons_for(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OK:
        return {{IDOK, "OK"}};
    case MB_OKCANCEL:
        return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL:
        return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO:
        return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL:
        return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default:
        return {};
    }
}

// A null result means no icon: the layout then reserves no space for one and the text starts at
// the left margin.
LPCSTR icon_for(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        return IDI_HAND;
    case MB_ICONQUESTION:
        return IDI_QUESTION;
    case MB_ICONEXCLAMATION:
        return IDI_EXCLAMATION;
    case MB_ICONASTERISK:
        return IDI_ASTERISK;
    default:
        return nullptr;
    }
}

// Lives on the stack of MessageBoxA, which stays there until the modal call returns. default_index
// must be a valid index into buttons, because WM_INITDIALOG uses it unchecked.
struct Box {
    UINT type;
    std::vector<ButtonSpec> buttons;
    int default_index;
};

bool has_button(const Box& box, int id) {
    return std::any_of(box.buttons.begin(), box.buttons.end(),
                       [&](const ButtonSpec& b) { return b.id == id; });
}

// Escape and the close box send IDCANCEL: they cancel a box with a Cancel
// button, confirm a box that has only OK, and do nothing otherwise.
INT_PTR CALLBACK box_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_INITDIALOG: {
        auto* box = reinterpret_cast<Box*>(lp);
        SetWindowLongPtrA(dialog, DWLP_USER, lp);
        MessageBeep(box->type & MB_ICONMASK);
        if (box->type & MB_SETFOREGROUND)
            SetForegroundWindow(dialog);
        SetFocus(GetDlgItem(dialog, box->buttons[static_cast<size_t>(box->default_index)].id));
        // FALSE tells the dialog manager that the focus is already set; TRUE would move it to the
        // first tab stop and lose the requested default button.
        return FALSE;
    }
    case WM_COMMAND: {
        auto* box = reinterpret_cast<Box*>(GetWindowLongPtrA(dialog, DWLP_USER));
        // A command that arrives before WM_INITDIALOG has stored the pointer finds null here.
        if (!box)
            return FALSE;
        const int id = LOWORD(wp);
        if (has_button(*box, id))
            EndDialog(dialog, id);
        else if (id == IDCANCEL && box->buttons.size() == 1 && box->buttons[0].id == IDOK)
            EndDialog(dialog, IDOK);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

constexpr short kMargin = 7, kGap = 7, kButtonWidth = 50, kButtonHeight = 14, kButtonGap = 4;

short to_du(int units) {
    return static_cast<short>(units);
}

} // namespace

} // namespace dw::user

using namespace dw::user;

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    if (owner && !find_or_fail(owner))
        return 0;
    Box box{type, buttons_for(type), 0};
    // Rejecting an empty list here also keeps the clamp below from giving index -1.
    if (box.buttons.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The default button's number sits in bits 8 to 11: MB_DEFBUTTON3 is 0x200 and gives 2, which
    // MB_OKCANCEL, with two buttons, clamps to 1.
    box.default_index = std::min<int>(static_cast<int>((type & MB_DEFMASK) >> 8),
                                      static_cast<int>(box.buttons.size()) - 1);
    if (!text)
        text = "";

    // Measure the text in the box's font to size the box in dialog units.
    HDC screen = GetDC(nullptr);
    LOGFONTA lf{};
    // A negative height asks for character height without internal leading: 8 points at 96 DPI
    // give -11.
    lf.lfHeight = -MulDiv(8, screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96, 72);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::strcpy(lf.lfFaceName, "MS Sans Serif");
    HFONT font = CreateFontIndirectA(&lf);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, font);
    const DialogUnits u = units_of(font);
    RECT wa{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &wa, 0);
    // Text may take three quarters of the work area before it wraps. DT_CALCRECT then shrinks the
    // rectangle to the widest line and sets its height.
    RECT tr{0, 0, std::max<LONG>((wa.right - wa.left) * 3 / 4, 100), 0};
    DrawTextA(dc, text, -1, &tr, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    // The font must leave the DC before it is deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(font);
    if (screen)
        ReleaseDC(nullptr, screen);

    LPCSTR icon = icon_for(type);
    const int icon_size = GetSystemMetrics(SM_CXICON);
    const short icon_w = icon ? to_du(u.units_x(icon_size)) : 0,
                icon_h = icon ? to_du(u.units_y(icon_size)) : 0;
    const short text_w = to_du(u.units_x(tr.right - tr.left)),
                text_h = to_du(u.units_y(tr.bottom - tr.top));
    const short text_x = icon ? kMargin + icon_w + kGap : kMargin;
    // Text shorter than the icon is centred on it: heights 20 and 8 give 7 + 6 = 13. Taller text
    // stays at the margin.
    const short text_y = kMargin + std::max<short>(0, (icon_h - text_h) / 2);
    const short n = static_cast<short>(box.buttons.size());
    const short row_w = n * kButtonWidth + (n - 1) * kButtonGap;
    // The wider of the text and the button row decides: three buttons need 3 * 50 + 2 * 4 = 158,
    // so at least 172 with margins.
    const short width = std::max<short>(text_x + text_w + kMargin, row_w + 2 * kMargin);
    const short row_y = std::max<short>(kMargin + icon_h, text_y + text_h) + kGap;

    std::vector<dw::res::DialogItem> items;
    if (icon)
        items.push_back({0xFFFF,
                         WC_STATICA,
                         {LOWORD(reinterpret_cast<uintptr_t>(icon)), nullptr},
                         kMargin,
                         kMargin,
                         icon_w,
                         icon_h,
                         WS_CHILD | WS_VISIBLE | SS_ICON,
                         0,
                         0});
    // SS_NOPREFIX matches the DT_NOPREFIX used in measuring, so an '&' is shown as it is and the
    // width agrees.
    items.push_back({0xFFFF,
                     WC_STATICA,
                     {0, text},
                     text_x,
                     text_y,
                     text_w,
                     text_h,
                     WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT | SS_NOPREFIX,
                     0,
                     0});
    short x = static_cast<short>((width - row_w) / 2);
    for (short i = 0; i < n; ++i) {
        const ButtonSpec& b = box.buttons[static_cast<size_t>(i)];
        // WS_GROUP on the first button ends the text's group and lets the arrow keys move among
        // the buttons.
        DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
                      (i == box.default_index ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        items.push_back({static_cast<DWORD>(b.id),
                         WC_BUTTONA,
                         {0, b.text},
                         x,
                         row_y,
                         kButtonWidth,
                         kButtonHeight,
                         style,
                         0,
                         0});
        x = static_cast<short>(x + kButtonWidth + kButtonGap);
    }

    dw::res::DialogTemplate t{};
    t.style =
        WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
    t.ex_style = (type & (MB_TOPMOST | MB_SYSTEMMODAL)) ? WS_EX_TOPMOST : 0;
    t.cx = width;
    t.cy = static_cast<short>(row_y + kButtonHeight + kMargin);
    t.caption = caption ? caption : "Error";
    // Face, size and weight must match the font measured above, or the computed units no longer
    // fit the text.
    t.font_face = "MS Sans Serif";
    t.point_size = 8;
    t.weight = FW_NORMAL;
    t.charset = DEFAULT_CHARSET;
    // The template borrows the vector's storage, so nothing may be added to items after this.
    t.items = items.data();
    t.item_count = static_cast<UINT>(items.size());
    const INT_PTR r =
        DialogBoxIndirectParamA(nullptr, &t, owner, box_proc, reinterpret_cast<LPARAM>(&box));
    // A negative result means that the dialog could not be created; MessageBox reports that as 0.
    return r < 0 ? 0 : static_cast<int>(r);
}
