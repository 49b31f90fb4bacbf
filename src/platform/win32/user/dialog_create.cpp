// Dialogs from templates: the template's font and its base units, dialog
// units to pixels, the dialog window and its controls in template order,
// WM_INITDIALOG with its focus rule, and where the dialog opens.
#include "dialog.h"
#include "internal.h"

#include "win32/controls.h"
#include "win32/internal/gdi_support.h"
#include "win32/trace.h"

#include <algorithm>
#include <cstring>

namespace dw::user {

namespace {

constexpr DWORD kResourceNotFound = 1814; // ERROR_RESOURCE_NAME_NOT_FOUND

// The template's font at the display's logical DPI, as Win32 makes it.
HFONT create_template_font(const res::DialogTemplate& t) {
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen)
        ReleaseDC(nullptr, screen);
    LOGFONTA lf{};
    lf.lfHeight = -MulDiv(t.point_size, dpi, 72);
    lf.lfWeight = t.weight ? t.weight : FW_NORMAL;
    lf.lfItalic = t.italic ? TRUE : FALSE;
    lf.lfCharSet = t.charset;
    std::strncpy(lf.lfFaceName, t.font_face, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

RECT work_area() {
    RECT r{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0);
    return r;
}

int width_of(const RECT& r) {
    return r.right - r.left;
}
int height_of(const RECT& r) {
    return r.bottom - r.top;
}

// The centre of the work area, by the same rule that centres a window over
// another (half the area's extent less half the window's), kept inside it.
POINT centred_in_work_area(int width, int height) {
    const RECT wa = work_area();
    POINT p{(wa.left + wa.right) / 2 - width / 2, (wa.top + wa.bottom) / 2 - height / 2};
    p.x = std::max<LONG>(wa.left, std::min<LONG>(p.x, wa.right - width));
    p.y = std::max<LONG>(wa.top, std::min<LONG>(p.y, wa.bottom - height));
    return p;
}

struct Placement {
    DWORD style, ex_style;
    POINT pos;
    SIZE size;
};

// Window styles and rectangle of the dialog window. The template's position
// is the client area's, relative to the owner's client area (to the screen
// with DS_ABSALIGN or without an owner); pop-up dialogs are kept inside the
// work area, as Win32 keeps them.
Placement place(const res::DialogTemplate& t, HWND parent, const DialogUnits& units) {
    Placement p{t.style & ~static_cast<DWORD>(WS_VISIBLE), t.ex_style, {}, {}};
    if (t.style & DS_MODALFRAME)
        p.ex_style |= WS_EX_DLGMODALFRAME;
    if (t.style & DS_CONTEXTHELP)
        p.ex_style |= WS_EX_CONTEXTHELP;
    if (t.style & DS_SYSMODAL)
        p.ex_style |= WS_EX_TOPMOST;
    if (t.style & DS_CONTROL) {
        p.style &= ~(WS_CAPTION | WS_SYSMENU);
        p.ex_style |= WS_EX_CONTROLPARENT;
    }
    RECT r{0, 0, units.x(t.cx), units.y(t.cy)};
    AdjustWindowRectEx(&r, p.style, FALSE, p.ex_style);
    p.size = {width_of(r), height_of(r)};
    p.pos = {units.x(t.x) + r.left, units.y(t.y) + r.top};
    if (p.style & WS_CHILD)
        return p;
    if (parent && !(t.style & DS_ABSALIGN)) {
        POINT origin{0, 0};
        ClientToScreen(parent, &origin);
        p.pos.x += origin.x;
        p.pos.y += origin.y;
    }
    if (t.style & DS_CENTER)
        p.pos = centred_in_work_area(p.size.cx, p.size.cy);
    const RECT wa = work_area();
    p.pos.x = std::max<LONG>(wa.left, std::min<LONG>(p.pos.x, wa.right - p.size.cx));
    p.pos.y = std::max<LONG>(wa.top, std::min<LONG>(p.pos.y, wa.bottom - p.size.cy));
    return p;
}

// The controls in template order, which makes the z-order and so the tab
// order. A control that cannot be created fails the dialog unless the
// template says DS_NOFAILCREATE.
bool create_controls(HWND dialog, const res::DialogTemplate& t, HINSTANCE instance) {
    DialogInfo* info = dialog_info(dialog);
    if (!info)
        return false;
    const HFONT font = info->font;
    const DialogUnits u = units_of_dialog(*info);
    HWND def_button = nullptr;
    for (UINT i = 0; i < t.item_count; ++i) {
        const res::DialogItem& item = t.items[i];
        HWND c = CreateWindowExA(
            item.ex_style | WS_EX_NOPARENTNOTIFY, item.class_name, res::as_lpcstr(item.text),
            item.style | WS_CHILD, u.x(item.x), u.y(item.y), u.x(item.cx), u.y(item.cy), dialog,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), instance, nullptr);
        if (!IsWindow(dialog))
            return false;
        if (!c) {
            DW_TRACE(dialog, "dialog control %u (%s) could not be created", i,
                     item.class_name ? item.class_name : "?");
            if (t.style & DS_NOFAILCREATE)
                continue;
            return false;
        }
        if (font)
            SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // The last default push button of the template is the default; an
        // earlier one goes back to the normal look, as in Win32.
        if (dlg_code(c) & DLGC_DEFPUSHBUTTON) {
            if (def_button)
                SendMessageA(def_button, BM_SETSTYLE, BS_PUSHBUTTON, FALSE);
            def_button = c;
            if ((info = dialog_info(dialog)))
                info->def_id = item.id;
        }
        if (!IsWindow(dialog) || !(info = dialog_info(dialog)))
            return false;
    }
    return true;
}

HWND first_control(HWND dialog) {
    HWND c = GetNextDlgTabItem(dialog, nullptr, FALSE);
    return c ? c : GetNextDlgGroupItem(dialog, nullptr, FALSE);
}

// WM_INITDIALOG, then the focus rule: TRUE gives the focus to the first tab
// stop (found again: the initialisation may have changed the controls).
void initialise(HWND dialog, DWORD style, LPARAM param) {
    const LRESULT wants_focus =
        SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first_control(dialog)), param);
    DialogInfo* info = dialog_info(dialog);
    if (!info || info->ended)
        return;
    if (wants_focus && (!(style & DS_CONTROL) || (style & WS_VISIBLE))) {
        if (HWND c = first_control(dialog))
            focus_control(c);
        else if (!(style & WS_CHILD))
            SetFocus(dialog);
    }
    if (IsWindow(dialog))
        update_default_look(dialog, GetFocus());
}

// A pop-up dialog at template position 0,0 with no owner and no DS_CENTER
// that its initialisation did not move opens centred in the work area.
void centre_if_unplaced(HWND dialog, const res::DialogTemplate& t, const RECT& before) {
    if (t.x != 0 || t.y != 0 || (t.style & (DS_CENTER | WS_CHILD)) || GetWindow(dialog, GW_OWNER))
        return;
    RECT now;
    GetWindowRect(dialog, &now);
    if (!EqualRect(&now, &before))
        return;
    POINT p = centred_in_work_area(width_of(now), height_of(now));
    SetWindowPos(dialog, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

HWND create_dialog(HINSTANCE instance, const res::DialogTemplate* t, HWND parent, DLGPROC proc,
                   LPARAM param) {
    if (!t) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (parent == GetDesktopWindow())
        parent = nullptr;
    if (parent && !find_or_fail(parent))
        return nullptr;
    HFONT font = t->font_face ? create_template_font(*t) : nullptr;
    SIZE measured{0, 0};
    if (font && !(gdi::dialog_base_units(font, measured) && measured.cx > 0 && measured.cy > 0)) {
        DeleteObject(font);
        font = nullptr;
    }
    const DialogUnits units = font ? units_of(font) : system_units();
    const Placement p = place(*t, parent, units);
    LPCSTR cls =
        (t->window_class.id || t->window_class.text) ? res::as_lpcstr(t->window_class) : "#32770";
    HWND dialog =
        CreateWindowExA(p.ex_style, cls, t->caption ? t->caption : "", p.style, p.pos.x, p.pos.y,
                        p.size.cx, p.size.cy, parent, nullptr, instance, nullptr);
    DialogInfo* info = dialog ? dialog_info(dialog, true) : nullptr;
    if (!info) {
        if (font)
            DeleteObject(font);
        return nullptr;
    }
    info->font = font;
    info->owns_font = font != nullptr;
    info->units = units;
    SetWindowLongPtrA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    if (font)
        SendMessageA(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    if (!IsWindow(dialog) || !create_controls(dialog, *t, instance)) {
        if (IsWindow(dialog))
            DestroyWindow(dialog);
        return nullptr;
    }
    RECT before;
    GetWindowRect(dialog, &before);
    if (proc)
        initialise(dialog, p.style, param);
    if (!IsWindow(dialog))
        return nullptr;
    centre_if_unplaced(dialog, *t, before);
    info = dialog_info(dialog);
    if (info && !info->ended && (t->style & WS_VISIBLE) && !IsWindowVisible(dialog)) {
        ShowWindow(dialog, SW_SHOWNORMAL);
        UpdateWindow(dialog);
    }
    return IsWindow(dialog) ? dialog : nullptr;
}

} // namespace dw::user

using namespace dw::user;

HWND CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialog, HWND parent,
                                DLGPROC proc, LPARAM init_param) {
    return create_dialog(instance, dialog, parent, proc, init_param);
}

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc,
                        LPARAM init_param) {
    const dw::res::DialogTemplate* t = dw::res::find_dialog(instance, name);
    if (!t) {
        SetLastError(kResourceNotFound);
        return nullptr;
    }
    return create_dialog(instance, t, parent, proc, init_param);
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    DialogInfo* info = dialog_info(dialog);
    if (!info || !rect) {
        SetLastError(info ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    const DialogUnits& u = units_of_dialog(*info);
    rect->left = u.x(rect->left);
    rect->right = u.x(rect->right);
    rect->top = u.y(rect->top);
    rect->bottom = u.y(rect->bottom);
    return TRUE;
}

LONG GetDialogBaseUnits() {
    const SIZE u = system_units().scaled();
    return MAKELONG(u.cx, u.cy);
}
