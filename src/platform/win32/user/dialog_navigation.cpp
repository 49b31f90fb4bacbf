// Keyboard navigation in dialogs: the tab order, the groups that the arrow
// keys move in, mnemonics, and IsDialogMessageA, which turns keys into that
// navigation (Tab, arrows, Enter, Escape, Alt+letter) before the controls
// see them.
#include "dialog.h"
#include "internal.h"

#include "win32/controls.h"

#include <cctype>
#include <string>

namespace dw::user {

namespace {

std::vector<HWND> children_of(HWND dialog) {
    Window* d = find(dialog);
    return d ? d->children : std::vector<HWND>{};
}

DWORD style_of(HWND hwnd) {
    Window* w = find(hwnd);
    return w ? w->style : 0;
}

bool usable(HWND hwnd) {
    return (style_of(hwnd) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE;
}

int index_in(const std::vector<HWND>& list, HWND hwnd) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == hwnd)
            return static_cast<int>(i);
    return -1;
}

// The mnemonic of a control's text: the character after the first '&'
// that is not part of an "&&" pair; 0 for none.
unsigned char mnemonic_of(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<unsigned char>(text[i + 1]);
    }
    return 0;
}

bool same_letter(unsigned char a, unsigned char b) {
    return std::toupper(a) == std::toupper(b);
}

bool is_static_without_prefix(HWND hwnd) {
    Window* w = find(hwnd);
    return w && w->cls && w->cls->name == "Static" && (w->style & SS_NOPREFIX);
}

// Acts on the mnemonic ch as Win32 does: the controls are searched in
// z-order from the one after the focus, wrapping. A button's mnemonic clicks
// it; a label's (or a group box's) moves the focus to the next tab stop after
// it, and a label counts even when it is hidden, which lets a dialog give
// mnemonics to controls without visible captions.
bool handle_mnemonic(HWND dialog, HWND from, unsigned ch) {
    const std::vector<HWND> list = children_of(dialog);
    if (list.empty() || ch == 0)
        return false;
    const int start = index_in(list, from);
    const int n = static_cast<int>(list.size());
    for (int k = 1; k <= n; ++k) {
        HWND c = list[static_cast<size_t>((start + k + n) % n)];
        const DWORD style = style_of(c);
        if (!find(c) || (style & WS_DISABLED))
            continue;
        const UINT code = dlg_code(c);
        const bool label = (code & DLGC_STATIC) != 0;
        if (!label && !(code & DLGC_BUTTON))
            continue;
        if (!(style & WS_VISIBLE) && !label)
            continue;
        if (label && is_static_without_prefix(c))
            continue;
        Window* w = find(c);
        if (!w || !same_letter(mnemonic_of(w->text), static_cast<unsigned char>(ch)))
            continue;
        if (label) {
            if (HWND next = GetNextDlgTabItem(dialog, c, FALSE); next && next != c)
                SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), TRUE);
        } else {
            SendMessageA(c, BM_CLICK, 0, 0);
        }
        return true;
    }
    return false;
}

// Moves the focus as WM_NEXTDLGCTL does, also for a window that is not a
// dialog but uses IsDialogMessageA for its children.
void move_focus(HWND dialog, HWND target) {
    if (dialog_info(dialog))
        SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(target), TRUE);
    else if (target)
        focus_control(target);
}

void tab(HWND dialog, bool backwards) {
    if (dialog_info(dialog)) {
        SendMessageA(dialog, WM_NEXTDLGCTL, backwards, FALSE);
        return;
    }
    HWND focus = GetFocus();
    if (HWND next = GetNextDlgTabItem(dialog, focus == dialog ? nullptr : focus, backwards))
        focus_control(next);
}

// The arrow keys move inside the focus's group; reaching a radio button
// also clicks it when it is an automatic one that is not yet checked.
void arrow(HWND dialog, HWND from, bool backwards) {
    HWND next = GetNextDlgGroupItem(dialog, from, backwards);
    if (next && dlg_code(next) == (DLGC_BUTTON | DLGC_RADIOBUTTON)) {
        SetFocus(next);
        if ((style_of(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON &&
            SendMessageA(next, BM_GETCHECK, 0, 0) != BST_CHECKED)
            SendMessageA(next, BM_CLICK, 0, 0);
        return;
    }
    move_focus(dialog, next);
}

// Enter: a focused push button (which carries the default look) is
// clicked; otherwise the default button's command if it is enabled, else
// IDOK.
void enter(HWND dialog) {
    HWND focus = GetFocus();
    if (focus && IsChild(dialog, focus) && (dlg_code(focus) & DLGC_DEFPUSHBUTTON)) {
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(focus), BN_CLICKED),
                     reinterpret_cast<LPARAM>(focus));
        return;
    }
    const LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
    HWND button = HIWORD(def) == DC_HASDEFID ? GetDlgItem(dialog, LOWORD(def)) : nullptr;
    if (button && IsWindowEnabled(button))
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(LOWORD(def), BN_CLICKED),
                     reinterpret_cast<LPARAM>(button));
    else
        SendMessageA(dialog, WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

// The keys the dialog takes for itself unless the control under the focus
// asks for them through WM_GETDLGCODE.
bool handle_key(HWND dialog, const MSG& msg) {
    const UINT code = dlg_code(msg.hwnd, msg.wParam, &msg);
    if (code & DLGC_WANTMESSAGE)
        return false;
    switch (msg.wParam) {
    case VK_TAB:
        if (code & DLGC_WANTTAB)
            return false;
        tab(dialog, GetKeyState(VK_SHIFT) < 0);
        return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if (code & DLGC_WANTARROWS)
            return false;
        arrow(dialog, msg.hwnd, msg.wParam == VK_LEFT || msg.wParam == VK_UP);
        return true;
    case VK_ESCAPE:
        SendMessageA(dialog, WM_COMMAND, IDCANCEL,
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        return true;
    case VK_RETURN:
        enter(dialog);
        return true;
    default:
        return false;
    }
}

bool handle_message(HWND dialog, const MSG& msg) {
    switch (msg.message) {
    case WM_KEYDOWN:
        return handle_key(dialog, msg);
    case WM_CHAR: {
        // A plain letter is a mnemonic unless the focus wants characters.
        const UINT code = dlg_code(msg.hwnd, msg.wParam, &msg);
        if (code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE))
            return false;
        if (msg.wParam == '\t' && (code & DLGC_WANTTAB))
            return false;
        return handle_mnemonic(dialog, msg.hwnd, static_cast<unsigned>(msg.wParam));
    }
    case WM_SYSCHAR:
        return handle_mnemonic(dialog, msg.hwnd, static_cast<unsigned>(msg.wParam));
    default:
        return false;
    }
}

} // namespace

} // namespace dw::user

using namespace dw::user;

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    if (!find_or_fail(dialog))
        return nullptr;
    const std::vector<HWND> list = children_of(dialog);
    const int n = static_cast<int>(list.size());
    int from = control && control != dialog ? index_in(list, control) : -1;
    if (from < 0)
        from = previous ? n : -1; // start before the first (or after the last) control
    for (int k = 1; k <= n; ++k) {
        const int i = ((previous ? from - k : from + k) % n + n) % n;
        HWND c = list[static_cast<size_t>(i)];
        if ((style_of(c) & WS_TABSTOP) && usable(c))
            return c;
    }
    return control && control != dialog && index_in(list, control) >= 0 ? control : nullptr;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    if (!find_or_fail(dialog))
        return nullptr;
    const std::vector<HWND> list = children_of(dialog);
    if (!control || control == dialog) {
        if (previous)
            return nullptr;
        for (HWND c : list)
            if (usable(c))
                return c;
        return nullptr;
    }
    const int i = index_in(list, control);
    if (i < 0)
        return nullptr;
    // A group runs from a WS_GROUP control (or the first control) up to
    // the next WS_GROUP control; the search wraps at the group's ends.
    int start = i;
    while (start > 0 && !(style_of(list[static_cast<size_t>(start)]) & WS_GROUP))
        --start;
    int end = i + 1;
    while (end < static_cast<int>(list.size()) &&
           !(style_of(list[static_cast<size_t>(end)]) & WS_GROUP))
        ++end;
    const int len = end - start;
    for (int k = 1; k < len; ++k) {
        const int offset = previous ? (i - start - k + len) % len : (i - start + k) % len;
        HWND c = list[static_cast<size_t>(start + offset)];
        if (usable(c))
            return c;
    }
    return control;
}

BOOL IsDialogMessageA(HWND dialog, LPMSG msg) {
    if (!msg || !find(dialog))
        return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))
        return FALSE;
    const HWND focus_before = GetFocus();
    if (!handle_message(dialog, *msg)) {
        // A letter for a control that takes no characters can only be a
        // mnemonic.
        const UINT code = msg->message == WM_KEYDOWN ? dlg_code(msg->hwnd, msg->wParam, msg) : 0;
        translate_key(msg, !(code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)));
        DispatchMessageA(msg);
    }
    // A click (or any handler) that moved the focus to another push button,
    // or away from one, moves the default look with it.
    if (IsWindow(dialog) && dialog_info(dialog)) {
        HWND focus = GetFocus();
        if (focus != focus_before && (!focus || IsChild(dialog, focus)))
            update_default_look(dialog, focus);
    }
    return TRUE;
}
