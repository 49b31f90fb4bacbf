// The dialog class "#32770" and DefDlgProcA: the dialog procedure's place in
// every message, the background, the default button, WM_NEXTDLGCTL, and the
// focus a dialog keeps while it is inactive.
#include "dialog.h"
#include "internal.h"

#include "win32/controls.h"
#include "win32/internal/dpi.h"
#include "win32/internal/gdi_support.h"
#include "win32/internal/standard_classes.h"
#include "win32/trace.h"

#include <cstring>
#include <map>

namespace dw::user {

namespace {

std::map<HWND, DialogInfo>& dialogs() {
    static std::map<HWND, DialogInfo> d;
    return d;
}

// The window longs DWLP_MSGRESULT and DWLP_DLGPROC, read and written without
// touching GetLastError when a window has no room for them.
LONG_PTR get_extra(HWND hwnd, int offset) {
    Window* w = find(hwnd);
    if (!w || offset < 0 || static_cast<size_t>(offset) + sizeof(LONG_PTR) > w->extra.size())
        return 0;
    LONG_PTR v;
    std::memcpy(&v, w->extra.data() + offset, sizeof v);
    return v;
}

void set_extra(HWND hwnd, int offset, LONG_PTR value) {
    Window* w = find(hwnd);
    if (!w || offset < 0 || static_cast<size_t>(offset) + sizeof(LONG_PTR) > w->extra.size())
        return;
    std::memcpy(w->extra.data() + offset, &value, sizeof value);
}

bool is_push_button(UINT code) {
    return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

void save_focus(HWND dialog, DialogInfo& info) {
    HWND focus = GetFocus();
    if (focus && IsChild(dialog, focus))
        info.saved_focus = focus;
}

// Gives the focus back to the control that had it. Activation alone
// (just_activate) restores only a saved control; the dialog window itself
// getting the focus passes it on to the first tab stop when none was saved.
void restore_focus(HWND dialog, bool just_activate) {
    DialogInfo* info = dialog_info(dialog);
    if (!info || info->ended || IsIconic(dialog))
        return;
    HWND target = info->saved_focus;
    if (!IsWindow(target) || target == dialog || !IsChild(dialog, target)) {
        if (just_activate)
            return;
        target = GetNextDlgTabItem(dialog, nullptr, FALSE);
        if (!target)
            target = GetNextDlgGroupItem(dialog, nullptr, FALSE);
        if (!target)
            return;
    }
    info->saved_focus = nullptr;
    if (just_activate)
        SetFocus(target);
    else
        focus_control(target);
    update_default_look(dialog, GetFocus());
}

LRESULT erase_background(HWND dialog, HDC hdc) {
    auto brush = reinterpret_cast<HBRUSH>(SendMessageA(
        dialog, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(dialog)));
    if (!brush)
        brush = reinterpret_cast<HBRUSH>(DefWindowProcA(dialog, WM_CTLCOLORDLG,
                                                        reinterpret_cast<WPARAM>(hdc),
                                                        reinterpret_cast<LPARAM>(dialog)));
    if (brush) {
        RECT r;
        GetClientRect(dialog, &r);
        FillRect(hdc, &r, brush);
    }
    return 1;
}

LRESULT next_dialog_control(HWND dialog, WPARAM wp, LPARAM lp) {
    HWND target =
        LOWORD(lp) ? reinterpret_cast<HWND>(wp) : GetNextDlgTabItem(dialog, GetFocus(), wp != 0);
    if (target && IsChild(dialog, target))
        focus_control(target);
    update_default_look(dialog, GetFocus());
    return 0;
}

LRESULT get_def_id(const DialogInfo& info) {
    if (info.ended || !info.def_id)
        return 0;
    return MAKELRESULT(info.def_id, DC_HASDEFID);
}

// Win32 posts the Cancel command for the close box unless the dialog has a
// disabled Cancel button, which only beeps.
void close_dialog(HWND dialog) {
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    if (cancel && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return;
    }
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(cancel));
}

void forget(HWND dialog) {
    auto it = dialogs().find(dialog);
    if (it == dialogs().end())
        return;
    if (it->second.owns_font && it->second.font)
        DeleteObject(it->second.font);
    if (it->second.disabled_owner)
        EnableWindow(it->second.disabled_owner, TRUE);
    dialogs().erase(it);
}

// What DefDlgProcA does with a message that the dialog procedure left alone.
LRESULT default_processing(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, DialogInfo& info) {
    switch (msg) {
    case WM_ERASEBKGND:
        return erase_background(hwnd, reinterpret_cast<HDC>(wp));
    case WM_SHOWWINDOW:
        if (!wp)
            save_focus(hwnd, info);
        return DefWindowProcA(hwnd, msg, wp, lp);
    case WM_ACTIVATE:
        if (LOWORD(wp) != WA_INACTIVE)
            restore_focus(hwnd, true);
        else
            save_focus(hwnd, info);
        return 0;
    case WM_SETFOCUS:
        restore_focus(hwnd, false);
        return 0;
    case DM_SETDEFID:
        if (!info.ended) {
            info.def_id = static_cast<UINT>(wp);
            update_default_look(hwnd, GetFocus());
        }
        return TRUE;
    case DM_GETDEFID:
        return get_def_id(info);
    case WM_NEXTDLGCTL:
        return next_dialog_control(hwnd, wp, lp);
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(info.font);
    case WM_CLOSE:
        close_dialog(hwnd);
        return 0;
    case WM_INITDIALOG:
        return 0;
    default:
        return DefWindowProcA(hwnd, msg, wp, lp);
    }
}

// Messages whose result is the dialog procedure's own return value; for all
// others it returns TRUE or FALSE and leaves the result in DWLP_MSGRESULT.
bool returns_directly(UINT msg) {
    return (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) || msg == WM_QUERYDRAGICON ||
           msg == WM_INITDIALOG || msg == 0x0039 /* WM_COMPAREITEM */ ||
           msg == 0x002E /* WM_VKEYTOITEM */ || msg == 0x002F /* WM_CHARTOITEM */;
}

} // namespace

DialogInfo* dialog_info(HWND dialog, bool create) {
    if (!find(dialog))
        return nullptr;
    auto it = dialogs().find(dialog);
    if (it != dialogs().end())
        return &it->second;
    if (!create)
        return nullptr;
    return &dialogs()[dialog];
}

const DialogUnits& units_of_dialog(DialogInfo& info) {
    if (!info.units)
        info.units = system_units();
    return *info.units;
}

UINT dlg_code(HWND hwnd, WPARAM key, const MSG* msg) {
    if (!find(hwnd))
        return 0;
    return static_cast<UINT>(SendMessageA(hwnd, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(msg)));
}

void focus_control(HWND control) {
    if (dlg_code(control) & DLGC_HASSETSEL)
        SendMessageA(control, EM_SETSEL, 0, -1);
    SetFocus(control);
}

void update_default_look(HWND dialog, HWND focus) {
    DialogInfo* info = dialog_info(dialog);
    if (!info)
        return;
    HWND target = nullptr;
    if (focus && IsChild(dialog, focus) && is_push_button(dlg_code(focus)))
        target = focus;
    else if (info->def_id)
        if (HWND def = GetDlgItem(dialog, static_cast<int>(info->def_id));
            def && is_push_button(dlg_code(def)))
            target = def;
    // Copy: a button's procedure may reorder or destroy siblings.
    Window* d = find(dialog);
    if (!d)
        return;
    std::vector<HWND> children = d->children;
    for (HWND child : children)
        if (child != target && (dlg_code(child) & DLGC_DEFPUSHBUTTON))
            SendMessageA(child, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    if (target && (dlg_code(target) & DLGC_UNDEFPUSHBUTTON))
        SendMessageA(target, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

DialogUnits system_units() {
    DialogUnits units{{0, 0}, dpi::logical()};
    if (!gdi::system_dialog_base_units(units.base) || units.base.cx <= 0 || units.base.cy <= 0)
        units.base = {8, 16}; // the system font's classic units, when no font can be measured
    return units;
}

DialogUnits units_of(HFONT font) {
    DialogUnits units{{0, 0}, dpi::logical()};
    if (!font || !gdi::standard_dialog_base_units(font, units.base) || units.base.cx <= 0 ||
        units.base.cy <= 0)
        return system_units();
    return units;
}

void register_dialog_class() {
    register_system_class("#32770", DefDlgProcA, CS_DBLCLKS | CS_SAVEBITS, DLGWINDOWEXTRA);
}

} // namespace dw::user

using namespace dw::user;

LRESULT DefDlgProcA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (!find(hwnd))
        return 0;
    // A window of any class that uses DefDlgProcA is a dialog; until the
    // dialog manager sets its dialog procedure (during creation) only the
    // default processing runs.
    DialogInfo* info = dialog_info(hwnd, true);
    if (!info)
        return DefWindowProcA(hwnd, msg, wp, lp);
    set_extra(hwnd, DWLP_MSGRESULT, 0);
    INT_PTR handled = 0;
    if (auto proc = reinterpret_cast<DLGPROC>(get_extra(hwnd, DWLP_DLGPROC)))
        handled = CallWindowProcA(proc, hwnd, msg, wp, lp);
    LRESULT result;
    if (!handled && find(hwnd) && (info = dialog_info(hwnd)))
        result = default_processing(hwnd, msg, wp, lp, *info);
    else
        result = returns_directly(msg) ? handled : get_extra(hwnd, DWLP_MSGRESULT);
    if (msg == WM_NCDESTROY)
        forget(hwnd);
    return result;
}
