// The functions that reach a dialog's controls by id: text, numbers, check
// states and messages.
#include "dialog.h"
#include "internal.h"

#include "win32/controls.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

using namespace dw::user;

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
    HWND item = GetDlgItem(dialog, id);
    return item ? SetWindowTextA(item, text) : FALSE;
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size) {
    if (buffer && size > 0)
        buffer[0] = 0;
    HWND item = GetDlgItem(dialog, id);
    if (!item)
        return 0;
    return static_cast<UINT>(GetWindowTextA(item, buffer, size));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed) {
    char text[16];
    if (is_signed)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    else
        std::snprintf(text, sizeof text, "%u", value);
    return SetDlgItemTextA(dialog, id, text);
}

// Leading blanks are skipped and anything after the digits ignored, as in
// Win32; a text without digits, a sign where none is allowed, or a value out
// of the type's range is not translated.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed) {
    if (translated)
        *translated = FALSE;
    char text[64];
    if (!GetDlgItemTextA(dialog, id, text, sizeof text))
        return 0;
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    if (!is_signed && *p == '-')
        return 0;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(p, &end, 10);
    if (end == p || errno == ERANGE)
        return 0;
    if (is_signed ? (v < INT_MIN || v > INT_MAX) : (v < 0 || v > static_cast<long long>(UINT_MAX)))
        return 0;
    if (translated)
        *translated = TRUE;
    return static_cast<UINT>(v);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND item = GetDlgItem(dialog, id);
    if (!item)
        return FALSE;
    SendMessageA(item, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    return item ? static_cast<UINT>(SendMessageA(item, BM_GETCHECK, 0, 0)) : 0;
}

// Every child whose id lies in first..last is unchecked, except check, as
// Win32 does it: by id, not by position in the group.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
    Window* d = find_or_fail(dialog);
    if (!d)
        return FALSE;
    std::vector<HWND> children = d->children;
    for (HWND child : children) {
        const int id = GetDlgCtrlID(child);
        if (id >= first && id <= last)
            SendMessageA(child, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    return TRUE;
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT msg, WPARAM wp, LPARAM lp) {
    HWND item = GetDlgItem(dialog, id);
    return item ? SendMessageA(item, msg, wp, lp) : 0;
}
