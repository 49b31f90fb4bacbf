// The "Static" control: text labels (left, centred, right, word-wrapped or
// not) and icons. It paints in WM_PAINT only, on the brush that the parent
// answers to WM_CTLCOLORSTATIC (the stock null brush leaves the parent's
// pixels), and is transparent to the mouse unless it has SS_NOTIFY.
#include "control_parent.h"
#include "control_states.h"
#include "win32/controls.h"
#include "win32/dialogs.h"
#include "win32/gdi.h"
#include "win32/internal/dpi.h"
#include "win32/internal/standard_classes.h"

#include <memory>
#include <string>

namespace dw::controls {

namespace {

struct Static {
    HWND hwnd = nullptr;
    HFONT font = nullptr;
    HICON icon = nullptr;
    bool dead = false;
};

std::shared_ptr<Static> static_of(HWND h) {
    return ControlStates<Static>::all().find(h);
}

DWORD style_of(HWND h) {
    return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE));
}
UINT type_of(DWORD style) {
    return style & SS_TYPEMASK;
}

// Everything the control tells or asks its parent goes through here, so
// that the order can be read in one place.
LRESULT to_parent(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    return send_to_parent(h, msg, wp, lp);
}

void notify(HWND h, WORD code) {
    if (style_of(h) & SS_NOTIFY)
        to_parent(h, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), code), reinterpret_cast<LPARAM>(h));
}

std::string text_of(HWND h) {
    std::string s(static_cast<size_t>(GetWindowTextLengthA(h)) + 1, '\0');
    s.resize(static_cast<size_t>(GetWindowTextA(h, s.data(), static_cast<int>(s.size()))));
    return s;
}

bool icon_size(HICON icon, SIZE& size) {
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info))
        return false;
    BITMAP bm{};
    const bool ok = GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bm, &bm) != 0;
    size = {bm.bmWidth, info.hbmColor ? bm.bmHeight : bm.bmHeight / 2};
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    if (info.hbmMask)
        DeleteObject(info.hbmMask);
    return ok;
}

// A new icon; the control takes the icon's size unless it centres the
// image or keeps its own size, as Win32 does.
HICON set_icon(HWND h, Static& s, HICON icon) {
    HICON old = s.icon;
    s.icon = icon;
    const DWORD style = style_of(h);
    SIZE size;
    if (icon && !(style & (SS_CENTERIMAGE | SS_REALSIZECONTROL)) && icon_size(icon, size))
        SetWindowPos(h, nullptr, 0, 0, size.cx, size.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(h, nullptr, TRUE);
    return old;
}

// The icon that a template names by its text: a resource number or "#n",
// or a name, in the module of the control.
HICON load_icon(HWND h, LPCSTR name) {
    if (!name || (!IS_INTRESOURCE(name) && !*name))
        return nullptr;
    auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(h, GWLP_HINSTANCE));
    HICON icon = LoadIconA(instance, name);
    return icon ? icon : LoadIconA(nullptr, name);
}

// Disabled text is etched: once in the highlight colour one stroke down and
// right, then in the shadow colour.
void draw_text(HDC dc, const std::string& text, RECT r, UINT format, bool enabled) {
    if (enabled) {
        DrawTextA(dc, text.c_str(), -1, &r, format);
        return;
    }
    const int mode = SetBkMode(dc, TRANSPARENT);
    RECT shifted = r;
    OffsetRect(&shifted, dpi::stroke(), dpi::stroke());
    SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawTextA(dc, text.c_str(), -1, &shifted, format);
    SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
    DrawTextA(dc, text.c_str(), -1, &r, format);
    SetBkMode(dc, mode);
}

bool text_format(DWORD style, UINT& format) {
    switch (type_of(style)) {
    case SS_LEFT:
        format = DT_LEFT | DT_WORDBREAK;
        break;
    case SS_CENTER:
        format = DT_CENTER | DT_WORDBREAK;
        break;
    case SS_RIGHT:
        format = DT_RIGHT | DT_WORDBREAK;
        break;
    case SS_SIMPLE:
        format = DT_LEFT | DT_SINGLELINE;
        break;
    case SS_LEFTNOWORDWRAP:
        format = DT_LEFT;
        break;
    default:
        return false;
    }
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    if (type_of(style) != SS_SIMPLE) {
        if (style & SS_CENTERIMAGE)
            format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
        if (style & SS_ENDELLIPSIS)
            format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_END_ELLIPSIS;
    }
    return true;
}

void paint_text(HWND h, HDC dc, HBRUSH brush, DWORD style) {
    UINT format = 0;
    if (!text_format(style, format))
        return;
    RECT rc;
    GetClientRect(h, &rc);
    // SS_SIMPLE asks for the brush but does not use it.
    if (type_of(style) != SS_SIMPLE && brush)
        FillRect(dc, &rc, brush);
    draw_text(dc, text_of(h), rc, format, IsWindowEnabled(h));
}

void paint_icon(HWND h, HDC dc, HBRUSH brush, const Static& s, DWORD style) {
    RECT rc;
    GetClientRect(h, &rc);
    if (brush)
        FillRect(dc, &rc, brush);
    SIZE size;
    if (!s.icon || !icon_size(s.icon, size))
        return;
    if (style & SS_CENTERIMAGE)
        DrawIconEx(dc, (rc.right - size.cx) / 2, (rc.bottom - size.cy) / 2, s.icon, size.cx,
                   size.cy, 0, nullptr, DI_NORMAL);
    else
        DrawIconEx(dc, 0, 0, s.icon, rc.right, rc.bottom, 0, nullptr, DI_NORMAL);
}

LRESULT on_paint(HWND h, const Static& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    if (dc) {
        const DWORD style = style_of(h);
        const int saved = SaveDC(dc);
        if (s.font)
            SelectObject(dc, s.font);
        HBRUSH brush = reinterpret_cast<HBRUSH>(to_parent(
            h, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(h)));
        if (!s.dead) { // the parent may have destroyed the control
            if (type_of(style) == SS_ICON)
                paint_icon(h, dc, brush, s, style);
            else
                paint_text(h, dc, brush, style);
        }
        RestoreDC(dc, saved);
    }
    EndPaint(h, &ps);
    return 0;
}

LRESULT set_text(HWND h, Static& s, LPARAM lp) {
    if (type_of(style_of(h)) == SS_ICON) {
        set_icon(h, s, load_icon(h, reinterpret_cast<LPCSTR>(lp)));
        return TRUE;
    }
    const LRESULT r = DefWindowProcA(h, WM_SETTEXT, 0, lp);
    InvalidateRect(h, nullptr, TRUE);
    return r;
}

LRESULT on_create(HWND h, Static& s, const CREATESTRUCTA* cs) {
    if (type_of(style_of(h)) == SS_ICON && cs)
        set_icon(h, s, load_icon(h, cs->lpszName));
    return 0;
}

LRESULT set_font(HWND h, Static& s, HFONT font, bool redraw) {
    s.font = font;
    if (redraw)
        InvalidateRect(h, nullptr, TRUE);
    return 0;
}

LRESULT enable(HWND h, bool enabled) {
    InvalidateRect(h, nullptr, TRUE);
    notify(h, enabled ? STN_ENABLE : STN_DISABLE);
    return 0;
}

LRESULT create_state(HWND h, const CREATESTRUCTA* cs) {
    ControlStates<Static>::all().create(h);
    // An icon's name is not its text.
    if (cs && type_of(static_cast<DWORD>(cs->style)) == SS_ICON)
        return TRUE;
    return DefWindowProcA(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(cs));
}

LRESULT CALLBACK static_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE)
        return create_state(h, reinterpret_cast<const CREATESTRUCTA*>(lp));
    // Held for the whole call, so that a parent that destroys the control
    // from a notification leaves the state alive until the call returns.
    const std::shared_ptr<Static> keep = static_of(h);
    if (!keep)
        return DefWindowProcA(h, msg, wp, lp);
    Static& s = *keep;
    switch (msg) {
    case WM_NCDESTROY:
        ControlStates<Static>::all().destroy(h);
        return DefWindowProcA(h, msg, wp, lp);
    case WM_CREATE:
        return on_create(h, s, reinterpret_cast<const CREATESTRUCTA*>(lp));
    case WM_NCHITTEST:
        return (style_of(h) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_ERASEBKGND:
        return 1; // everything is painted in WM_PAINT
    case WM_PAINT:
        return on_paint(h, s);
    case WM_SETFONT:
        return set_font(h, s, reinterpret_cast<HFONT>(wp), LOWORD(lp) != 0);
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s.font);
    case WM_SETTEXT:
        return set_text(h, s, lp);
    case WM_ENABLE:
        return enable(h, wp != 0);
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
        notify(h, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDBLCLK:
        notify(h, STN_DBLCLK);
        return 0;
    case STM_SETICON:
        return reinterpret_cast<LRESULT>(set_icon(h, s, reinterpret_cast<HICON>(wp)));
    case STM_GETICON:
        return reinterpret_cast<LRESULT>(s.icon);
    case STM_SETIMAGE:
        return wp == IMAGE_ICON
                   ? reinterpret_cast<LRESULT>(set_icon(h, s, reinterpret_cast<HICON>(lp)))
                   : 0;
    case STM_GETIMAGE:
        return wp == IMAGE_ICON ? reinterpret_cast<LRESULT>(s.icon) : 0;
    default:
        return DefWindowProcA(h, msg, wp, lp);
    }
}

} // namespace

void register_static() {
    user::register_system_class(WC_STATICA, static_proc, CS_DBLCLKS | CS_PARENTDC);
}

} // namespace dw::controls
