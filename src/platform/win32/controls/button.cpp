// The "Button" control: push buttons, check boxes, radio buttons, push-like
// check boxes, owner-drawn buttons and group boxes, in the classic look.
// Pressing (mouse or space bar) pushes the button in; releasing it inside
// clicks it: automatic buttons change their check, then the parent hears
// BN_CLICKED.
#include "control_parent.h"
#include "control_states.h"
#include "win32/controls.h"
#include "win32/dialogs.h"
#include "win32/gdi.h"
#include "win32/internal/dpi.h"
#include "win32/internal/glyphs.h"
#include "win32/internal/standard_classes.h"

#include <algorithm>
#include <memory>
#include <string>

namespace dw::controls {

namespace {

// Beyond the BST_ bits: the mouse button or the space bar went down on the
// button and has not come up yet.
constexpr UINT kTracking = 0x0100;

struct Button {
    HWND hwnd = nullptr;
    UINT state = 0; // BST_CHECKED/BST_INDETERMINATE, BST_PUSHED, BST_FOCUS, kTracking
    HFONT font = nullptr;
    bool dead = false;
};

std::shared_ptr<Button> button_of(HWND h) {
    return ControlStates<Button>::all().find(h);
}

DWORD style_of(HWND h) {
    return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE));
}
UINT type_of(DWORD style) {
    return style & BS_TYPEMASK;
}

bool is_push(UINT type) {
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_USERBUTTON ||
           type == BS_PUSHBOX;
}
bool is_check(UINT type) {
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
           type == BS_AUTO3STATE;
}
bool is_radio(UINT type) {
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

// The highest check state each kind can take; BM_SETCHECK clamps to it, as
// Win32 does (a two-state box shown BST_INDETERMINATE is checked).
UINT max_check(UINT type) {
    if (type == BS_3STATE || type == BS_AUTO3STATE)
        return BST_INDETERMINATE;
    return is_check(type) || is_radio(type) ? BST_CHECKED : BST_UNCHECKED;
}

// ---- The parent ----

// Everything the button tells or asks its parent goes through here, so
// that the order can be read in one place.
LRESULT to_parent(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    return send_to_parent(h, msg, wp, lp);
}

void notify(HWND h, WORD code) {
    to_parent(h, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), code), reinterpret_cast<LPARAM>(h));
}

HBRUSH ctl_color(HWND h, HDC dc, UINT msg) {
    return reinterpret_cast<HBRUSH>(
        to_parent(h, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(h)));
}

// ---- Drawing ----

std::string text_of(HWND h) {
    std::string s(static_cast<size_t>(GetWindowTextLengthA(h)) + 1, '\0');
    s.resize(static_cast<size_t>(GetWindowTextA(h, s.data(), static_cast<int>(s.size()))));
    return s;
}

// Disabled text is etched: once in the highlight colour one stroke down and
// right, then in the shadow colour.
void draw_label(HDC dc, const std::string& text, RECT r, UINT format, bool enabled) {
    if (enabled) {
        DrawTextA(dc, text.c_str(), -1, &r, format);
        return;
    }
    const int mode = SetBkMode(dc, TRANSPARENT);
    const COLORREF color = SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    RECT shifted = r;
    OffsetRect(&shifted, dpi::stroke(), dpi::stroke());
    DrawTextA(dc, text.c_str(), -1, &shifted, format);
    SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
    DrawTextA(dc, text.c_str(), -1, &r, format);
    SetTextColor(dc, color);
    SetBkMode(dc, mode);
}

UINT horizontal_format(DWORD style, UINT fallback) {
    switch (style & BS_CENTER) {
    case BS_LEFT:
        return DT_LEFT;
    case BS_RIGHT:
        return DT_RIGHT;
    case BS_CENTER:
        return DT_CENTER;
    default:
        return fallback;
    }
}

// Where the label goes in r: one line centred vertically, or with
// BS_MULTILINE word-wrapped and placed by the vertical alignment bits.
RECT label_rect(HDC dc, const std::string& text, RECT r, DWORD style, UINT& format) {
    if (!(style & BS_MULTILINE)) {
        format |= DT_SINGLELINE | ((style & BS_VCENTER) == BS_TOP      ? DT_TOP
                                   : (style & BS_VCENTER) == BS_BOTTOM ? DT_BOTTOM
                                                                       : DT_VCENTER);
        return r;
    }
    format |= DT_WORDBREAK;
    RECT calc = r;
    DrawTextA(dc, text.c_str(), -1, &calc, format | DT_CALCRECT);
    const int h = calc.bottom - calc.top;
    if ((style & BS_VCENTER) == BS_TOP)
        r.bottom = r.top + h;
    else if ((style & BS_VCENTER) == BS_BOTTOM)
        r.top = r.bottom - h;
    else
        r.top += (r.bottom - r.top - h) / 2;
    return r;
}

void fill_dither(HDC dc, const RECT& r) {
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), face = GetSysColor(COLOR_BTNFACE);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            SetPixelV(dc, x, y, ((x + y) & 1) ? face : light);
}

// Push buttons and push-like check boxes: the raised 3-D face, sunken while
// pushed; a default button has a black frame around it, and pushed it shows
// a flat shadow frame instead of the sunken edge; a checked push-like box
// stays sunken over a dithered face. The frames, the text's inset within
// the edge and the push offset are strokes.
void paint_push(HWND h, HDC dc, const Button& b, DWORD style) {
    RECT rc;
    GetClientRect(h, &rc);
    ctl_color(h, dc, WM_CTLCOLORBTN); // the colours are the system's; the parent may pick the font
    const UINT type = type_of(style);
    const bool def = type == BS_DEFPUSHBUTTON;
    const bool pushed = (b.state & BST_PUSHED) != 0;
    const bool checked = !is_push(type) && (b.state & (BST_CHECKED | BST_INDETERMINATE));
    const int line = dpi::stroke();
    if (def)
        gdi::frame_inside(dc, rc, GetSysColorBrush(COLOR_WINDOWFRAME), line);
    RECT face = rc;
    if (pushed && def) {
        gdi::frame_inside(dc, face, GetSysColorBrush(COLOR_BTNSHADOW), line);
        FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
    } else if (pushed || checked) {
        DrawEdge(dc, &face, EDGE_SUNKEN, BF_RECT | BF_SOFT | BF_MIDDLE | BF_ADJUST);
        if (checked)
            fill_dither(dc, face);
    } else {
        DrawEdge(dc, &face, EDGE_RAISED, BF_RECT | BF_SOFT | BF_MIDDLE);
    }
    const std::string text = text_of(h);
    if (!text.empty()) {
        RECT tr = rc;
        InflateRect(&tr, -2 * line, -2 * line);
        if (pushed || checked)
            OffsetRect(&tr, line, line);
        UINT format = horizontal_format(style, DT_CENTER);
        tr = label_rect(dc, text, tr, style, format);
        const int mode = SetBkMode(dc, TRANSPARENT);
        const COLORREF color = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        draw_label(dc, text, tr, format, IsWindowEnabled(h));
        SetTextColor(dc, color);
        SetBkMode(dc, mode);
    }
    if (b.state & BST_FOCUS) {
        RECT focus = rc;
        InflateRect(&focus, -3 * line, -3 * line);
        DrawFocusRect(dc, &focus);
    }
}

// The classic check box is the menu check mark's size (13 pixels at 96
// DPI); radio buttons are a pixel narrower inside it. The text keeps a gap
// of 4 pixels at 96 DPI from it.
int box_size() {
    return GetSystemMetrics(SM_CXMENUCHECK);
}
int text_gap() {
    return dpi::scale(4);
}

// The sunken box and, checked, the mark (7 pixels at 96 DPI) in the middle
// of the white square inside the edge.
void paint_check_box(HDC dc, int x, int y, UINT state, bool enabled) {
    RECT box{x, y, x + box_size(), y + box_size()};
    DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    const bool grey = (state & BST_PUSHED) || !enabled;
    if (state & BST_INDETERMINATE)
        fill_dither(dc, box);
    else
        FillRect(dc, &box, GetSysColorBrush(grey ? COLOR_BTNFACE : COLOR_WINDOW));
    if (!(state & (BST_CHECKED | BST_INDETERMINATE)))
        return;
    const COLORREF mark =
        GetSysColor(!enabled || (state & BST_INDETERMINATE) ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT);
    const int size = dpi::scale(7);
    const int mx = box.left + (box.right - box.left - size) / 2,
              my = box.top + (box.bottom - box.top - size) / 2;
    gdi::draw_check_mark(dc, {mx, my, mx + size, my + size}, mark);
}

// The classic radio button, 12 pixels across at 96 DPI: an outer and an
// inner ring, each a twelfth of the button wide, dark toward the top left
// and light toward the bottom right, round a white middle; checked, a dot a
// third of the button across. At 96 DPI these circles are exactly the
// classic picture.
void paint_radio(HDC dc, int x, int y, UINT state, bool enabled) {
    const bool grey = (state & BST_PUSHED) || !enabled;
    const bool checked = (state & BST_CHECKED) != 0;
    const COLORREF dot = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_BTNSHADOW);
    const int size = dpi::scale(12);
    gdi::for_each_design_pixel(size, size, 12, 12, [&](int i, int j, double cx, double cy) {
        const double d2 = (cx - 6) * (cx - 6) + (cy - 6) * (cy - 6);
        const bool upper_left = cx + cy <= 12;
        int color;
        if (d2 >= 36)
            return;
        if (d2 >= 25)
            color = upper_left ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT;
        else if (d2 >= 16)
            color = upper_left ? COLOR_3DDKSHADOW : COLOR_3DLIGHT;
        else
            color = grey ? COLOR_BTNFACE : COLOR_WINDOW;
        SetPixelV(dc, x + i, y + j, checked && d2 < 4 ? dot : GetSysColor(color));
    });
}

// Check boxes and radio buttons: the box at the left (or with BS_LEFTTEXT
// at the right), vertically centred, the text beside it in the colours the
// parent chose with WM_CTLCOLORSTATIC, whose brush fills the background.
void paint_check(HWND h, HDC dc, const Button& b, DWORD style) {
    RECT rc;
    GetClientRect(h, &rc);
    HBRUSH brush = ctl_color(h, dc, WM_CTLCOLORSTATIC);
    if (brush)
        FillRect(dc, &rc, brush);
    const bool enabled = IsWindowEnabled(h);
    const bool left_text = (style & BS_LEFTTEXT) != 0;
    const int box_x = left_text ? rc.right - box_size() : 0;
    const int box_y = (rc.bottom - box_size()) / 2;
    if (is_radio(type_of(style)))
        paint_radio(dc, box_x, box_y, b.state, enabled);
    else
        paint_check_box(dc, box_x, box_y, b.state, enabled);
    const std::string text = text_of(h);
    if (text.empty())
        return;
    RECT tr = rc;
    if (left_text)
        tr.right -= box_size() + text_gap();
    else
        tr.left += box_size() + text_gap();
    UINT format = horizontal_format(style, DT_LEFT);
    tr = label_rect(dc, text, tr, style, format);
    draw_label(dc, text, tr, format, enabled);
    if (b.state & BST_FOCUS) {
        // Around the text itself, one pixel wider on each side.
        RECT calc = tr;
        DrawTextA(dc, text.c_str(), -1, &calc, (format & ~(DT_VCENTER | DT_BOTTOM)) | DT_CALCRECT);
        const int w = calc.right - calc.left, th = calc.bottom - calc.top;
        RECT focus = tr;
        if (format & DT_RIGHT)
            focus.left = tr.right - w;
        else if (format & DT_CENTER)
            focus.left = tr.left + (tr.right - tr.left - w) / 2;
        focus.right = focus.left + w;
        if (format & DT_SINGLELINE) {
            if (format & DT_VCENTER)
                focus.top = tr.top + (tr.bottom - tr.top - th) / 2;
            else if (format & DT_BOTTOM)
                focus.top = tr.bottom - th;
        }
        focus.bottom = focus.top + th;
        InflateRect(&focus, dpi::stroke(), 0);
        IntersectRect(&focus, &focus, &rc);
        DrawFocusRect(dc, &focus);
    }
}

// Group boxes: an etched frame whose top runs through the middle of the
// text, which sits on the parent's WM_CTLCOLORSTATIC brush. The inside is
// left alone: the controls in the group show through.
void paint_group(HWND h, HDC dc, DWORD style) {
    RECT rc;
    GetClientRect(h, &rc);
    HBRUSH brush = ctl_color(h, dc, WM_CTLCOLORSTATIC);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    RECT frame = rc;
    frame.top += tm.tmHeight / 2 - dpi::stroke();
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    const std::string text = text_of(h);
    if (text.empty())
        return;
    const int indent = dpi::scale(8);
    RECT tr{rc.left + indent, rc.top, rc.right - indent, rc.top + tm.tmHeight};
    RECT calc = tr;
    DrawTextA(dc, text.c_str(), -1, &calc, DT_SINGLELINE | DT_LEFT | DT_CALCRECT);
    tr.right = std::min(tr.right, calc.right);
    RECT back{tr.left - dpi::stroke(), tr.top, tr.right + dpi::stroke(), tr.bottom};
    if (brush)
        FillRect(dc, &back, brush);
    draw_label(dc, text, tr, horizontal_format(style, DT_LEFT) | DT_SINGLELINE | DT_TOP,
               IsWindowEnabled(h));
}

// Owner-drawn buttons: the parent draws, told what changed (itemAction)
// and how the button is (itemState). ODS_GRAYED is a menu state; buttons
// report ODS_DISABLED.
void paint_owner(HWND h, HDC dc, const Button& b, UINT action) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
    dis.itemAction = action;
    dis.itemState = ((b.state & BST_FOCUS) ? ODS_FOCUS : 0) |
                    ((b.state & BST_PUSHED) ? ODS_SELECTED : 0) |
                    (IsWindowEnabled(h) ? 0 : ODS_DISABLED);
    dis.hwndItem = h;
    dis.hDC = dc;
    GetClientRect(h, &dis.rcItem);
    ctl_color(h, dc, WM_CTLCOLORBTN);
    to_parent(h, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

// The state is held for the whole paint: the parent may destroy the button
// from the colour request or WM_DRAWITEM.
void paint(HWND h, HDC dc, UINT action) {
    const std::shared_ptr<Button> b = button_of(h);
    if (!b)
        return;
    const DWORD style = style_of(h);
    const int saved = SaveDC(dc);
    if (b->font)
        SelectObject(dc, b->font);
    const UINT type = type_of(style);
    if (type == BS_OWNERDRAW)
        paint_owner(h, dc, *b, action);
    else if (type == BS_GROUPBOX)
        paint_group(h, dc, style);
    else if ((is_check(type) || is_radio(type)) && !(style & BS_PUSHLIKE))
        paint_check(h, dc, *b, style);
    else
        paint_push(h, dc, *b, style);
    RestoreDC(dc, saved);
}

// State changes show at once, as in Win32, not at the next WM_PAINT.
void repaint_now(HWND h, UINT action) {
    if (!IsWindowVisible(h))
        return;
    HDC dc = GetDC(h);
    if (!dc)
        return;
    paint(h, dc, action);
    ReleaseDC(h, dc);
}

// ---- Behaviour ----

// Clicking an automatic radio button unchecks the other automatic radio
// buttons of its group: from the WS_GROUP control at or before it up to the
// next WS_GROUP control.
void uncheck_group(HWND h) {
    HWND start = h;
    while (!(style_of(start) & WS_GROUP))
        if (HWND prev = GetWindow(start, GW_HWNDPREV))
            start = prev;
        else
            break;
    for (HWND c = start; c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (c != start && (style_of(c) & WS_GROUP))
            break;
        if (c != h && type_of(style_of(c)) == BS_AUTORADIOBUTTON)
            SendMessageA(c, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

LRESULT set_check(HWND h, Button& b, WPARAM wp) {
    const DWORD style = style_of(h);
    const UINT type = type_of(style);
    const UINT check = std::min<UINT>(static_cast<UINT>(wp), max_check(type));
    // A checked radio button is its group's tab stop, as in Win32: Tab into
    // the group lands on the checked one.
    if (is_radio(type)) {
        const DWORD tab = check ? (style | WS_TABSTOP) : (style & ~static_cast<DWORD>(WS_TABSTOP));
        if (tab != style)
            SetWindowLongA(h, GWL_STYLE, static_cast<LONG>(tab));
    }
    if ((b.state & (BST_CHECKED | BST_INDETERMINATE)) != check) {
        b.state = (b.state & ~(BST_CHECKED | BST_INDETERMINATE)) | check;
        repaint_now(h, ODA_SELECT);
    }
    if (type == BS_AUTORADIOBUTTON && check == BST_CHECKED && (style & WS_CHILD))
        uncheck_group(h);
    return 0;
}

LRESULT set_state(HWND h, Button& b, bool pushed) {
    const UINT old = b.state;
    if (pushed)
        b.state |= BST_PUSHED;
    else
        b.state &= ~BST_PUSHED;
    if ((old ^ b.state) & BST_PUSHED) {
        repaint_now(h, ODA_SELECT);
        if (style_of(h) & BS_NOTIFY)
            notify(h, pushed ? BN_HILITE : BN_UNHILITE);
    }
    return 0;
}

void toggle_if_automatic(HWND h, const Button& b) {
    switch (type_of(style_of(h))) {
    case BS_AUTOCHECKBOX:
        SendMessageA(h, BM_SETCHECK, (b.state & BST_CHECKED) ? BST_UNCHECKED : BST_CHECKED, 0);
        break;
    case BS_AUTORADIOBUTTON:
        SendMessageA(h, BM_SETCHECK, BST_CHECKED, 0);
        break;
    case BS_AUTO3STATE:
        SendMessageA(h, BM_SETCHECK,
                     (b.state & BST_INDETERMINATE) ? BST_UNCHECKED : (b.state & 3) + 1, 0);
        break;
    default:
        break;
    }
}

void press(HWND h, Button& b, bool mouse) {
    if (mouse) {
        SetFocus(h);
        SetCapture(h);
    }
    if (b.dead) // the focus change may have destroyed the button
        return;
    b.state |= kTracking;
    SendMessageA(h, BM_SETSTATE, TRUE, 0);
}

// The release that clicks: only when the button is still pushed in, that
// is inside it for the mouse, or by the space bar.
void release(HWND h, Button& b, POINT pt, bool key) {
    if (!(b.state & kTracking))
        return;
    b.state &= ~kTracking;
    if (!(b.state & BST_PUSHED)) {
        ReleaseCapture();
        return;
    }
    SendMessageA(h, BM_SETSTATE, FALSE, 0);
    RECT rc;
    GetClientRect(h, &rc);
    const bool inside = key || PtInRect(&rc, pt);
    if (inside && !b.dead)
        toggle_if_automatic(h, b);
    ReleaseCapture();
    if (inside && !b.dead)
        notify(h, BN_CLICKED);
}

void track(HWND h, const Button& b, POINT pt) {
    if (!(b.state & kTracking) || GetCapture() != h)
        return;
    RECT rc;
    GetClientRect(h, &rc);
    SendMessageA(h, BM_SETSTATE, PtInRect(&rc, pt), 0);
}

void capture_lost(HWND h, Button& b, HWND to) {
    if (to == h || !(b.state & kTracking))
        return;
    b.state &= ~kTracking;
    if (b.state & BST_PUSHED)
        SendMessageA(h, BM_SETSTATE, FALSE, 0);
}

void focus_changed(HWND h, Button& b, bool gained) {
    if (gained) {
        b.state |= BST_FOCUS;
    } else {
        b.state &= ~BST_FOCUS;
        if ((b.state & kTracking) && GetCapture() == h)
            ReleaseCapture();
        if (!b.dead && (b.state & kTracking)) {
            // A space bar held while the focus leaves clicks nothing.
            b.state &= ~kTracking;
            if (b.state & BST_PUSHED)
                SendMessageA(h, BM_SETSTATE, FALSE, 0);
        }
    }
    repaint_now(h, ODA_FOCUS);
    if (style_of(h) & BS_NOTIFY)
        notify(h, gained ? BN_SETFOCUS : BN_KILLFOCUS);
}

// A double click is a second press, except on radio, owner-drawn and
// BS_NOTIFY buttons, which report BN_DOUBLECLICKED instead, as in Win32.
void double_click(HWND h, Button& b) {
    const DWORD style = style_of(h);
    const UINT type = type_of(style);
    if ((style & BS_NOTIFY) || is_radio(type) || type == BS_OWNERDRAW || type == BS_USERBUTTON) {
        notify(h, BN_DOUBLECLICKED);
        return;
    }
    press(h, b, true);
}

UINT dialog_code(HWND h) {
    switch (type_of(style_of(h))) {
    case BS_PUSHBUTTON:
    case BS_USERBUTTON:
    case BS_PUSHBOX:
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_DEFPUSHBUTTON:
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX:
        return DLGC_STATIC;
    default:
        return DLGC_BUTTON;
    }
}

LRESULT set_style(HWND h, WPARAM wp, LPARAM lp) {
    const DWORD style = style_of(h);
    const DWORD changed = (style & ~BS_TYPEMASK) | (static_cast<DWORD>(wp) & BS_TYPEMASK);
    if (changed != style)
        SetWindowLongA(h, GWL_STYLE, static_cast<LONG>(changed));
    if (LOWORD(lp))
        InvalidateRect(h, nullptr, TRUE);
    return 0;
}

// Owner-drawn buttons are erased with the parent's WM_CTLCOLORBTN brush;
// every other kind paints all it shows in WM_PAINT.
LRESULT erase(HWND h, HDC dc) {
    if (type_of(style_of(h)) == BS_OWNERDRAW)
        if (HBRUSH brush = ctl_color(h, dc, WM_CTLCOLORBTN)) {
            RECT rc;
            GetClientRect(h, &rc);
            FillRect(dc, &rc, brush);
        }
    return 1;
}

LRESULT on_paint(HWND h) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    if (dc)
        paint(h, dc, ODA_DRAWENTIRE);
    EndPaint(h, &ps);
    return 0;
}

POINT point_of(LPARAM lp) {
    return {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
}

LRESULT set_font(HWND h, Button& b, HFONT font, bool redraw) {
    b.font = font;
    if (redraw)
        InvalidateRect(h, nullptr, TRUE);
    return 0;
}

// BM_CLICK: a click as the mouse would make it; a disabled button takes none.
LRESULT click(HWND h) {
    if (IsWindowEnabled(h)) {
        SendMessageA(h, WM_LBUTTONDOWN, 0, 0);
        SendMessageA(h, WM_LBUTTONUP, 0, 0);
    }
    return 0;
}

void create_state(HWND h) {
    ControlStates<Button>::all().create(h);
    // A group box frames controls that lie below it in z-order; as a
    // transparent window it does not clip them away.
    if (type_of(style_of(h)) == BS_GROUPBOX)
        SetWindowLongA(h, GWL_EXSTYLE, GetWindowLongA(h, GWL_EXSTYLE) | WS_EX_TRANSPARENT);
}

LRESULT set_text(HWND h, LPARAM lp) {
    const LRESULT r = DefWindowProcA(h, WM_SETTEXT, 0, lp);
    InvalidateRect(h, nullptr, TRUE);
    return r;
}

LRESULT CALLBACK button_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE)
        create_state(h);
    // Held for the whole call, so that a parent that destroys the button
    // from a notification leaves the state alive until the call returns.
    const std::shared_ptr<Button> keep = button_of(h);
    if (!keep)
        return DefWindowProcA(h, msg, wp, lp);
    Button& b = *keep;
    switch (msg) {
    case WM_NCDESTROY:
        ControlStates<Button>::all().destroy(h);
        return DefWindowProcA(h, msg, wp, lp);
    case WM_NCHITTEST:
        return type_of(style_of(h)) == BS_GROUPBOX ? HTTRANSPARENT : DefWindowProcA(h, msg, wp, lp);
    case WM_GETDLGCODE:
        return dialog_code(h);
    case WM_ERASEBKGND:
        return erase(h, reinterpret_cast<HDC>(wp));
    case WM_PAINT:
        return on_paint(h);
    case WM_SETFONT:
        return set_font(h, b, reinterpret_cast<HFONT>(wp), LOWORD(lp) != 0);
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(b.font);
    case WM_SETTEXT:
        return set_text(h, lp);
    case WM_ENABLE:
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_SETFOCUS:
        focus_changed(h, b, true);
        return 0;
    case WM_KILLFOCUS:
        focus_changed(h, b, false);
        return 0;
    case WM_LBUTTONDOWN:
        press(h, b, true);
        return 0;
    case WM_LBUTTONDBLCLK:
        double_click(h, b);
        return 0;
    case WM_LBUTTONUP:
        release(h, b, point_of(lp), false);
        return 0;
    case WM_MOUSEMOVE:
        track(h, b, point_of(lp));
        return 0;
    case WM_CAPTURECHANGED:
        capture_lost(h, b, reinterpret_cast<HWND>(lp));
        return 0;
    case WM_KEYDOWN:
        if (wp == VK_SPACE)
            press(h, b, false);
        return DefWindowProcA(h, msg, wp, lp);
    case WM_KEYUP:
        if (wp == VK_SPACE)
            release(h, b, {0, 0}, true);
        return DefWindowProcA(h, msg, wp, lp);
    case BM_GETCHECK:
        return b.state & (BST_CHECKED | BST_INDETERMINATE);
    case BM_SETCHECK:
        return set_check(h, b, wp);
    case BM_GETSTATE:
        return b.state & (BST_CHECKED | BST_INDETERMINATE | BST_PUSHED | BST_FOCUS);
    case BM_SETSTATE:
        return set_state(h, b, wp != 0);
    case BM_SETSTYLE:
        return set_style(h, wp, lp);
    case BM_CLICK:
        return click(h);
    default:
        return DefWindowProcA(h, msg, wp, lp);
    }
}

} // namespace

void register_button() {
    user::register_system_class(WC_BUTTONA, button_proc,
                                CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW);
}

} // namespace dw::controls
