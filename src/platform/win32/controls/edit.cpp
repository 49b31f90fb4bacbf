// The "Edit" window class, single line only: text, selection and caret,
// keyboard and mouse editing, the clipboard, and the EN_* notifications in
// Win32's order. The text itself is an EditText (edit_text.cpp). As in every
// X11 text field, the selection is the desktop's selected text (PRIMARY)
// and a middle click pastes that at the pointer.
//
// Borders follow what a Win32 program sees. WS_EX_CLIENTEDGE gives the
// sunken two-pixel edge and drops WS_BORDER. WS_BORDER alone inside a
// dialog becomes WS_EX_CLIENTEDGE, since every dialog of a Windows 95 or
// later program has the 3-D look (an EDITTEXT with its default WS_BORDER
// looks sunken). WS_BORDER alone elsewhere leaves the window style and
// becomes a one-pixel frame that the control draws inside its client area.
#include "control_parent.h"
#include "control_states.h"
#include "win32/controls.h"
#include "win32/dialogs.h"
#include "win32/gdi.h"
#include "win32/internal/dpi.h"
#include "win32/internal/edit_text.h"
#include "win32/internal/glyphs.h"
#include "win32/internal/primary_selection.h"
#include "win32/internal/standard_classes.h"
#include "win32/kernel.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>
#include <memory>
#include <vector>

namespace dw::controls {

namespace {

constexpr UINT_PTR kCaretTimer = 0x45444954; // private to the control ("EDIT")
constexpr UINT kCaretBlinkMs = 530;          // GetCaretBlinkTime's default
constexpr size_t kDefaultLimit = 30000;      // EM_GETLIMITTEXT before any EM_LIMITTEXT

struct Edit {
    HWND hwnd = nullptr;
    EditText model;
    size_t limit = kDefaultLimit;
    bool modified = false;
    bool own_border = false;
    HFONT font = nullptr;
    // Each character's width is measured when first needed: most fields
    // show a handful of characters, and a measure renders the glyph.
    mutable std::array<int, 256> widths{};
    mutable std::bitset<256> width_known;
    int line_height = 0;
    bool measured = false;
    int x_offset = 0; // pixels of text scrolled out at the left (ES_AUTOHSCROLL)
    bool focused = false;
    bool caret_on = false;
    bool dragging = false;
    bool dead = false; // WM_NCDESTROY arrived: outer calls stop touching the window
};

std::shared_ptr<Edit> edit_of(HWND hwnd) {
    return ControlStates<Edit>::all().find(hwnd);
}

DWORD style_of(const Edit& e) {
    return static_cast<DWORD>(GetWindowLongA(e.hwnd, GWL_STYLE));
}

// ---- Notifications ----

// Everything the edit tells or asks its parent goes out here, so that the
// order can be read in one place.
LRESULT to_parent(const Edit& e, UINT msg, WPARAM wp, LPARAM lp) {
    return send_to_parent(e.hwnd, msg, wp, lp);
}

// An EN_* notification. False when the window did not survive the call.
bool notify(const Edit& e, WORD code) {
    to_parent(e, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(e.hwnd), code),
              reinterpret_cast<LPARAM>(e.hwnd));
    return !e.dead;
}

// ---- Measuring and layout ----

HFONT font_of(const Edit& e) {
    return e.font ? e.font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

void measure(Edit& e) {
    if (e.measured)
        return;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font_of(e));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    e.line_height = tm.tmHeight;
    SelectObject(dc, old);
    DeleteDC(dc);
    e.width_known.reset();
    e.measured = true;
}

int char_width(const Edit& e, char c) {
    const auto i = static_cast<unsigned char>(c);
    if (!e.width_known[i]) {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, font_of(e));
        SIZE s{};
        GetTextExtentPoint32A(dc, &c, 1, &s);
        SelectObject(dc, old);
        DeleteDC(dc);
        e.widths[i] = s.cx;
        e.width_known[i] = true;
    }
    return e.widths[i];
}

int text_width(const Edit& e, std::string_view s) {
    int w = 0;
    for (char c : s)
        w += char_width(e, c);
    return w;
}

// Distance from the text's start to each character boundary.
std::vector<int> boundaries(const Edit& e) {
    const std::string& t = e.model.text();
    std::vector<int> x(t.size() + 1, 0);
    for (size_t i = 0; i < t.size(); ++i)
        x[i + 1] = x[i] + char_width(e, t[i]);
    return x;
}

// The left and right margins of the text, the caret's width and the
// control's own border: one pixel each at 96 DPI, a stroke at any DPI.
int margin() {
    return dpi::stroke();
}

// The rectangle the text lives in: the client area less the control's own
// border and the margins, one stroke down from the top when there is room.
RECT format_rect(Edit& e) {
    measure(e);
    RECT r;
    GetClientRect(e.hwnd, &r);
    const int line = dpi::stroke();
    if (e.own_border)
        InflateRect(&r, -line, -line);
    if (r.bottom - r.top >= e.line_height + 2 * line)
        r.top += line;
    r.left += margin();
    r.right = std::max(r.left, r.right - margin());
    return r;
}

// Width the text may take: the caret's width stays free at its end.
int room(const RECT& f) {
    return std::max<int>(0, f.right - f.left - dpi::stroke());
}

// Where the text's first character starts, in client coordinates.
int text_origin(Edit& e, const RECT& f, int width) {
    if (width > room(f) || e.x_offset > 0)
        return f.left - e.x_offset;
    const DWORD style = style_of(e);
    if (style & ES_RIGHT)
        return f.left + room(f) - width;
    if (style & ES_CENTER)
        return f.left + (room(f) - width) / 2;
    return f.left;
}

// Scrolls as little as keeps the caret in view, and back when the text fits.
void scroll_caret(Edit& e) {
    const RECT f = format_rect(e);
    const std::vector<int> x = boundaries(e);
    const int width = x.back(), avail = room(f);
    if (!(style_of(e) & ES_AUTOHSCROLL) || width <= avail) {
        e.x_offset = 0;
        return;
    }
    const int cx = x[e.model.caret()];
    if (cx < e.x_offset)
        e.x_offset = cx;
    else if (cx > e.x_offset + avail)
        e.x_offset = cx - avail;
    e.x_offset = std::clamp(e.x_offset, 0, width - avail);
}

size_t index_at(Edit& e, int client_x) {
    const RECT f = format_rect(e);
    const std::vector<int> x = boundaries(e);
    const int origin = text_origin(e, f, x.back());
    size_t best = 0;
    for (size_t i = 1; i < x.size(); ++i)
        if (std::abs(origin + x[i] - client_x) < std::abs(origin + x[best] - client_x))
            best = i;
    return best;
}

// ---- Caret and repainting ----

void restart_caret(Edit& e) {
    if (!e.focused)
        return;
    e.caret_on = true;
    SetTimer(e.hwnd, kCaretTimer, kCaretBlinkMs, nullptr);
}

void redraw(Edit& e) {
    InvalidateRect(e.hwnd, nullptr, FALSE);
}

// The selection is the desktop's selected text while there is one.
void share_selection(const Edit& e) {
    if (e.model.has_selection())
        user::own_primary(e.hwnd, e.model.selected_text());
    else
        user::disown_primary(e.hwnd);
}

// The selection or caret moved: keep the caret in view and show it at once.
void selection_changed(Edit& e) {
    scroll_caret(e);
    restart_caret(e);
    redraw(e);
    share_selection(e);
}

// The text changed: show it, then EN_UPDATE and EN_CHANGE, as Win32 sends
// them after the change and before the call that made it returns. Nothing
// is touched after EN_UPDATE: its handler may rewrite the text and place
// the caret itself.
bool text_changed(Edit& e) {
    selection_changed(e);
    return notify(e, EN_UPDATE) && notify(e, EN_CHANGE);
}

// ---- Editing ----

bool autohscroll(const Edit& e) {
    return (style_of(e) & ES_AUTOHSCROLL) != 0;
}

// Applies an insertion to a copy of the model: within the limit, and
// without ES_AUTOHSCROLL within the width of the control.
EditText::Change trial_insert(Edit& e, EditText& trial, std::string_view s) {
    EditText::Change c = trial.replace_selection(s, e.limit);
    if (!autohscroll(e)) {
        const int avail = room(format_rect(e));
        while (!s.empty() && text_width(e, trial.text()) > avail) {
            s.remove_suffix(1);
            trial = e.model;
            c = trial.replace_selection(s, e.limit);
            c.truncated = true;
        }
    }
    return c;
}

// Replaces the selection with s as typing and pasting do. EN_MAXTEXT comes
// first when s does not fit whole, then the change and its notifications.
bool insert(Edit& e, std::string_view s) {
    EditText trial = e.model;
    EditText::Change c = trial_insert(e, trial, s);
    if (c.truncated) {
        if (!notify(e, EN_MAXTEXT))
            return false;
        trial = e.model;
        c = trial_insert(e, trial, s);
    }
    if (!c.changed)
        return true;
    e.model = trial;
    e.modified = true;
    return text_changed(e);
}

bool read_only(const Edit& e) {
    return (style_of(e) & ES_READONLY) != 0;
}

void copy(Edit& e) {
    if (!e.model.has_selection())
        return;
    const std::string text = e.model.selected_text();
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, text.size() + 1);
    if (!mem)
        return;
    if (char* p = static_cast<char*>(GlobalLock(mem))) {
        std::memcpy(p, text.c_str(), text.size() + 1);
        GlobalUnlock(mem);
    }
    if (!OpenClipboard(e.hwnd)) {
        GlobalFree(mem);
        return;
    }
    EmptyClipboard();
    if (!SetClipboardData(CF_TEXT, mem))
        GlobalFree(mem);
    CloseClipboard();
}

bool clear(Edit& e) {
    if (read_only(e) || !e.model.has_selection())
        return true;
    e.model.delete_forward();
    e.modified = true;
    return text_changed(e);
}

bool cut(Edit& e) {
    if (read_only(e))
        return true;
    copy(e);
    return clear(e);
}

std::string clipboard_text(HWND owner) {
    std::string text;
    if (!OpenClipboard(owner))
        return text;
    if (HANDLE mem = GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(GlobalLock(mem))) {
            text.assign(p, strnlen(p, GlobalSize(mem)));
            GlobalUnlock(mem);
        }
    }
    CloseClipboard();
    return text;
}

// Win32 does not apply ES_NUMBER to pasted text, only to typed characters.
bool paste(Edit& e) {
    if (read_only(e))
        return true;
    const std::string text = clipboard_text(e.hwnd);
    if (text.empty())
        return true;
    return insert(e, first_line(text));
}

// ---- Input ----

bool on_char(Edit& e, unsigned ch) {
    switch (ch) {
    case 0x01: // Ctrl+A
        e.model.select_all();
        selection_changed(e);
        return true;
    case 0x03: // Ctrl+C
        copy(e);
        return true;
    case 0x16: // Ctrl+V
        return paste(e);
    case 0x18: // Ctrl+X
        return cut(e);
    case 0x08: // Backspace
        if (read_only(e)) {
            MessageBeep(0);
            return true;
        }
        if (!e.model.delete_backward())
            return true;
        e.modified = true;
        return text_changed(e);
    default:
        break;
    }
    if (ch < 0x20 || ch == 0x7F || ch > 0xFF)
        return true; // Enter, Tab, Escape and the other control characters type nothing
    if (read_only(e) || ((style_of(e) & ES_NUMBER) && (ch < '0' || ch > '9'))) {
        MessageBeep(0);
        return true;
    }
    const char c = static_cast<char>(ch);
    return insert(e, std::string_view(&c, 1));
}

bool key_down(int vk) {
    return GetKeyState(vk) < 0;
}

bool on_key_down(Edit& e, WPARAM vk) {
    const bool shift = key_down(VK_SHIFT), control = key_down(VK_CONTROL);
    switch (vk) {
    case VK_LEFT:
    case VK_UP: // a single line: Up and Down act as Left and Right
        e.model.move_left(shift, control);
        break;
    case VK_RIGHT:
    case VK_DOWN:
        e.model.move_right(shift, control);
        break;
    case VK_HOME:
        e.model.move_to(0, shift);
        break;
    case VK_END:
        e.model.move_to(e.model.length(), shift);
        break;
    case VK_DELETE:
        if (shift)
            return cut(e);
        if (read_only(e) || !e.model.delete_forward())
            return true;
        e.modified = true;
        return text_changed(e);
    case VK_INSERT:
        if (shift)
            return paste(e);
        if (control)
            copy(e);
        return true;
    default:
        return true;
    }
    selection_changed(e);
    return true;
}

bool on_button_down(Edit& e, int x, bool double_click) {
    if (!e.focused) {
        SetFocus(e.hwnd);
        if (e.dead)
            return false;
    }
    const size_t at = index_at(e, x);
    if (double_click) {
        e.model.select_word_at(at);
    } else {
        e.model.move_to(at, key_down(VK_SHIFT));
        e.dragging = true;
        SetCapture(e.hwnd);
    }
    selection_changed(e);
    return true;
}

// The desktop's selected text goes in at the pointer, as pasting does (the
// text is read before the caret moves, which may end the field's own
// selection that it is).
void on_middle_click(Edit& e, int x) {
    if (!e.focused) {
        SetFocus(e.hwnd);
        if (e.dead)
            return;
    }
    if (read_only(e))
        return;
    const std::string text = user::primary_text();
    if (text.empty())
        return;
    e.model.move_to(index_at(e, x), false);
    selection_changed(e);
    insert(e, first_line(text));
}

void on_mouse_move(Edit& e, int x) {
    if (!e.dragging)
        return;
    const size_t at = index_at(e, x);
    if (at == e.model.caret())
        return;
    e.model.move_to(at, true);
    selection_changed(e);
}

void end_drag(Edit& e) {
    if (!e.dragging)
        return;
    e.dragging = false;
    if (GetCapture() == e.hwnd)
        ReleaseCapture();
}

void on_set_focus(Edit& e) {
    e.focused = true;
    restart_caret(e);
    redraw(e);
    notify(e, EN_SETFOCUS);
}

void on_kill_focus(Edit& e) {
    e.focused = false;
    e.caret_on = false;
    KillTimer(e.hwnd, kCaretTimer);
    end_drag(e);
    redraw(e);
    notify(e, EN_KILLFOCUS);
}

// ---- Messages with values ----

LRESULT get_text(const Edit& e, WPARAM size, LPARAM lp) {
    char* buffer = reinterpret_cast<char*>(lp);
    if (!buffer || size == 0)
        return 0;
    const std::string& t = e.model.text();
    const size_t n = std::min<size_t>(t.size(), size - 1);
    std::memcpy(buffer, t.data(), n);
    buffer[n] = 0;
    return static_cast<LRESULT>(n);
}

// WM_SETTEXT replaces everything, leaves the caret at the start and the
// text unmodified, and sends EN_UPDATE and EN_CHANGE even when the text is
// the same, as Win32's single-line edits do.
LRESULT set_text(Edit& e, LPARAM lp) {
    const char* text = reinterpret_cast<const char*>(lp);
    e.model.set_text(text ? text : "");
    e.modified = false;
    e.x_offset = 0;
    text_changed(e);
    return TRUE;
}

// The selection in the low and high words; -1 when either end does not fit.
LRESULT get_sel(const Edit& e, WPARAM wp, LPARAM lp) {
    const size_t s = e.model.sel_start(), end = e.model.sel_end();
    if (auto* p = reinterpret_cast<DWORD*>(wp))
        *p = static_cast<DWORD>(s);
    if (auto* p = reinterpret_cast<DWORD*>(lp))
        *p = static_cast<DWORD>(end);
    if (s > 0xFFFF || end > 0xFFFF)
        return -1;
    return MAKELRESULT(s, end);
}

LRESULT set_sel(Edit& e, WPARAM wp, LPARAM lp) {
    e.model.set_selection(static_cast<unsigned>(wp), static_cast<unsigned>(lp));
    selection_changed(e);
    return TRUE;
}

LRESULT replace_sel(Edit& e, LPARAM lp) {
    const char* text = reinterpret_cast<const char*>(lp);
    insert(e, first_line(text ? text : ""));
    return 0;
}

LRESULT limit_text(Edit& e, WPARAM wp) {
    e.limit = wp == 0 ? EditText::kMaxLimit : std::min<size_t>(wp, EditText::kMaxLimit);
    return 0;
}

LRESULT pos_from_char(Edit& e, WPARAM wp) {
    if (wp >= e.model.length())
        return -1;
    const RECT f = format_rect(e);
    const std::vector<int> x = boundaries(e);
    return MAKELRESULT(text_origin(e, f, x.back()) + x[wp], f.top);
}

LRESULT char_from_pos(Edit& e, LPARAM lp) {
    return MAKELRESULT(index_at(e, GET_X_LPARAM(lp)), 0);
}

LRESULT set_font(Edit& e, WPARAM wp, LPARAM lp) {
    e.font = reinterpret_cast<HFONT>(wp);
    e.measured = false;
    e.width_known.reset();
    scroll_caret(e);
    if (lp)
        redraw(e);
    return 0;
}

LRESULT set_read_only(Edit& e, WPARAM wp) {
    const DWORD style = style_of(e);
    SetWindowLongA(e.hwnd, GWL_STYLE,
                   static_cast<LONG>(wp ? style | ES_READONLY : style & ~ES_READONLY));
    redraw(e);
    return TRUE;
}

// ---- Painting ----

// Colours come from the parent's WM_CTLCOLOREDIT, or WM_CTLCOLORSTATIC
// for a disabled or read-only edit, as in Win32.
HBRUSH control_colours(Edit& e, HDC dc, DWORD style) {
    const UINT msg = (style & (WS_DISABLED | ES_READONLY)) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    const auto brush = reinterpret_cast<HBRUSH>(
        to_parent(e, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(e.hwnd)));
    if (style & WS_DISABLED)
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    return brush;
}

void draw_run(const Edit& e, HDC dc, int x, int y, size_t from, size_t to) {
    if (to <= from)
        return;
    const char* p = e.model.text().data() + from;
    std::vector<INT> dx(to - from);
    for (size_t i = 0; i < dx.size(); ++i)
        dx[i] = char_width(e, p[i]);
    ExtTextOutA(dc, x, y, 0, nullptr, p, static_cast<UINT>(dx.size()), dx.data());
}

void draw_selected(const Edit& e, HDC dc, int x, int y, size_t from, size_t to) {
    if (to <= from)
        return;
    const COLORREF text = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    const COLORREF back = SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    const int mode = SetBkMode(dc, OPAQUE);
    const char* p = e.model.text().data() + from;
    std::vector<INT> dx(to - from);
    int width = 0;
    for (size_t i = 0; i < dx.size(); ++i)
        width += dx[i] = char_width(e, p[i]);
    RECT cell{x, y, x + width, y + e.line_height};
    ExtTextOutA(dc, x, y, ETO_OPAQUE, &cell, p, static_cast<UINT>(dx.size()), dx.data());
    SetBkMode(dc, mode);
    SetBkColor(dc, back);
    SetTextColor(dc, text);
}

void paint(Edit& e, HDC dc) {
    const DWORD style = style_of(e);
    RECT client;
    GetClientRect(e.hwnd, &client);
    HGDIOBJ old_font = SelectObject(dc, font_of(e));
    HBRUSH brush = control_colours(e, dc, style);
    FillRect(dc, &client, brush);
    if (e.own_border) {
        RECT ring = client;
        gdi::frame_inside(dc, ring, GetSysColorBrush(COLOR_WINDOWFRAME), dpi::stroke());
    }
    const RECT f = format_rect(e);
    const std::vector<int> x = boundaries(e);
    const int origin = text_origin(e, f, x.back());
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, f.left - margin(), f.top, f.right + margin(), f.bottom);
    const bool show_sel = e.focused || (style & ES_NOHIDESEL);
    const size_t s = show_sel ? e.model.sel_start() : 0, end = show_sel ? e.model.sel_end() : 0;
    draw_run(e, dc, origin, f.top, 0, s);
    draw_selected(e, dc, origin + x[s], f.top, s, end);
    draw_run(e, dc, origin + x[end], f.top, end, e.model.length());
    if (e.focused && e.caret_on) {
        const int cx = origin + x[e.model.caret()];
        RECT caret{cx, f.top, cx + dpi::stroke(), f.top + e.line_height};
        InvertRect(dc, &caret);
    }
    RestoreDC(dc, saved);
    SelectObject(dc, old_font);
}

// ---- Creation ----

bool parent_is_dialog(HWND parent) {
    char name[16] = {};
    return parent && GetClassNameA(parent, name, sizeof name) && std::strcmp(name, "#32770") == 0;
}

void adopt_border(Edit& e, const CREATESTRUCTA& cs) {
    const DWORD style = static_cast<DWORD>(cs.style);
    if (!(style & WS_BORDER))
        return;
    SetWindowLongA(e.hwnd, GWL_STYLE, static_cast<LONG>(style & ~WS_BORDER));
    if (cs.dwExStyle & WS_EX_CLIENTEDGE)
        return;
    if (parent_is_dialog(cs.hwndParent))
        SetWindowLongA(e.hwnd, GWL_EXSTYLE, static_cast<LONG>(cs.dwExStyle | WS_EX_CLIENTEDGE));
    else
        e.own_border = true;
}

LRESULT on_nc_create(HWND hwnd, WPARAM wp, LPARAM lp) {
    auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
    auto e = ControlStates<Edit>::all().create(hwnd);
    if (cs)
        adopt_border(*e, *cs);
    return DefWindowProcA(hwnd, WM_NCCREATE, wp, lp);
}

// The initial text goes in quietly, with the caret at the start.
void on_create(Edit& e, const CREATESTRUCTA* cs) {
    if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
        e.model.set_text(cs->lpszName);
    scroll_caret(e);
}

void on_nc_destroy(HWND hwnd) {
    user::disown_primary(hwnd);
    ControlStates<Edit>::all().destroy(hwnd);
}

// ---- The window procedure ----

LRESULT CALLBACK edit_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE)
        return on_nc_create(hwnd, wp, lp);
    // Held for the whole call, so that a handler that destroys the window
    // leaves the state alive until the outermost call returns.
    std::shared_ptr<Edit> keep = edit_of(hwnd);
    if (!keep)
        return DefWindowProcA(hwnd, msg, wp, lp);
    Edit& e = *keep;
    switch (msg) {
    case WM_CREATE:
        on_create(e, reinterpret_cast<const CREATESTRUCTA*>(lp));
        return 0;
    case WM_NCDESTROY:
        on_nc_destroy(hwnd);
        return DefWindowProcA(hwnd, msg, wp, lp);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (dc)
            paint(e, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1; // WM_PAINT paints the whole client area
    case WM_SIZE:
    case WM_STYLECHANGED:
        scroll_caret(e);
        redraw(e);
        return 0;
    case WM_ENABLE:
        redraw(e);
        return 0;
    case WM_TIMER:
        if (wp != kCaretTimer)
            return DefWindowProcA(hwnd, msg, wp, lp);
        e.caret_on = !e.caret_on && e.focused;
        redraw(e);
        return 0;
    case WM_SETFOCUS:
        on_set_focus(e);
        return 0;
    case WM_KILLFOCUS:
        on_kill_focus(e);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_CHAR:
        on_char(e, static_cast<unsigned>(wp));
        return 0;
    case WM_KEYDOWN:
        on_key_down(e, wp);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        on_button_down(e, GET_X_LPARAM(lp), msg == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        on_mouse_move(e, GET_X_LPARAM(lp));
        return 0;
    case WM_LBUTTONUP:
        end_drag(e);
        return 0;
    case WM_MBUTTONDOWN:
        on_middle_click(e, GET_X_LPARAM(lp));
        return 0;
    case WM_CAPTURECHANGED:
        e.dragging = false;
        return 0;
    case WM_SETTEXT:
        return set_text(e, lp);
    case WM_GETTEXT:
        return get_text(e, wp, lp);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(e.model.length());
    case WM_SETFONT:
        return set_font(e, wp, lp);
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(e.font);
    case WM_COPY:
        copy(e);
        return 0;
    case WM_CUT:
        cut(e);
        return 0;
    case WM_PASTE:
        paste(e);
        return 0;
    case WM_CLEAR:
        clear(e);
        return 0;
    case EM_GETSEL:
        return get_sel(e, wp, lp);
    case EM_SETSEL:
        return set_sel(e, wp, lp);
    case EM_SCROLLCARET:
        selection_changed(e);
        return TRUE;
    case EM_REPLACESEL:
        return replace_sel(e, lp);
    case EM_LIMITTEXT:
        return limit_text(e, wp);
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(e.limit);
    case EM_GETMODIFY:
        return e.modified ? TRUE : FALSE;
    case EM_SETMODIFY:
        e.modified = wp != 0;
        return 0;
    case EM_SETREADONLY:
        return set_read_only(e, wp);
    case EM_LINELENGTH:
        // -1: the characters of the line outside the selection.
        return static_cast<LRESULT>(static_cast<int>(wp) == -1
                                        ? e.model.length() -
                                              (e.model.sel_end() - e.model.sel_start())
                                        : e.model.length());
    case EM_GETRECT:
        if (auto* r = reinterpret_cast<RECT*>(lp))
            *r = format_rect(e);
        return 0;
    case EM_POSFROMCHAR:
        return pos_from_char(e, wp);
    case EM_CHARFROMPOS:
        return char_from_pos(e, lp);
    default:
        return DefWindowProcA(hwnd, msg, wp, lp);
    }
}

} // namespace

// Registers the "Edit" class once.
void register_edit() {
    user::register_system_class(WC_EDITA, edit_proc, CS_DBLCLKS, 0, IDC_IBEAM);
}

} // namespace dw::controls
