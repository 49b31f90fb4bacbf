// The popup menu window "#32768": layout and the classic look (raised 3-D
// border, COLOR_MENU face, COLOR_HIGHLIGHT bar, embossed greyed text, etched
// separators, the '&' underline and accelerator texts in a column of their
// own).
#include "menu_window.h"

#include "win32/gdi.h"
#include "win32/internal/dpi.h"
#include "win32/internal/frame.h"
#include "win32/internal/glyphs.h"
#include "win32/internal/standard_classes.h"

#include <algorithm>
#include <cstring>

namespace dw::user::menu {

// The system menu's handler, in menu_system.cpp.
void run_system_menu(HWND hwnd, POINT screen, bool from_keyboard);

namespace {

constexpr const char* kClassName = "#32768";

// The popup's border: the raised edge (two strokes) and one of face.
int border() {
    return 3 * dpi::stroke();
}
// The check mark's cell and the submenu arrow's height: 7 pixels at 96 DPI.
int glyph_size() {
    return dpi::scale(7);
}

struct Popup {
    HMENU menu = nullptr;
    bool system = false;
    int highlight = -1;
    std::vector<RECT> rects; // client coordinates, one per item
    int text_left = 0;       // where labels start
    int accel_left = 0;      // where accelerator texts start
    int column = 0;          // width of the check and arrow columns
    SIZE size{0, 0};
};

Popup* state(HWND hwnd) {
    return reinterpret_cast<Popup*>(GetWindowLongPtrA(hwnd, 0));
}

// The menu font of the classic look: 8-point MS Sans Serif, bold for the
// default item, at the program's DPI (made again only if a test changes the
// display).
HFONT menu_font(bool bold) {
    static int made_at = 0;
    static HFONT fonts[2] = {nullptr, nullptr};
    if (made_at != dpi::logical()) {
        for (HFONT& f : fonts)
            if (f)
                DeleteObject(f);
        made_at = dpi::logical();
        for (int i = 0; i < 2; ++i) {
            LOGFONTA lf{};
            lf.lfHeight = -MulDiv(8, made_at, 72);
            lf.lfWeight = i ? FW_BOLD : FW_NORMAL;
            lf.lfCharSet = ANSI_CHARSET;
            std::strcpy(lf.lfFaceName, "MS Sans Serif");
            fonts[i] = CreateFontIndirectA(&lf);
        }
    }
    return fonts[bold ? 1 : 0];
}

// Splits "Label\tAccel" into its two parts.
void split(const std::string& text, std::string& label, std::string& accel) {
    const size_t tab = text.find('\t');
    label = text.substr(0, tab);
    accel = tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

int text_width(HDC hdc, const std::string& s) {
    if (s.empty())
        return 0;
    RECT r{0, 0, 0, 0};
    DrawTextA(hdc, s.c_str(), static_cast<int>(s.size()), &r, DT_SINGLELINE | DT_CALCRECT);
    return r.right - r.left;
}

void layout(Popup& p) {
    p.rects.clear();
    Menu* m = find(p.menu);
    if (!m)
        return;
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, menu_font(false));
    TEXTMETRICA tm{};
    GetTextMetricsA(hdc, &tm);
    const int item_height =
        std::max<int>(tm.tmHeight + dpi::scale(4), GetSystemMetrics(SM_CYMENU) - 2 * dpi::stroke());
    const int separator_height = std::max<int>(dpi::scale(8), item_height / 2);
    p.column = GetSystemMetrics(SM_CXMENUCHECK) + dpi::scale(4);
    int label_width = 0, accel_width = 0;
    for (const Item& item : m->items) {
        if (item.separator())
            continue;
        std::string label, accel;
        split(item.text, label, accel);
        SelectObject(hdc, menu_font((item.flags & MF_DEFAULT) != 0));
        label_width = std::max(label_width, text_width(hdc, label));
        accel_width = std::max(accel_width, text_width(hdc, accel));
    }
    const int gap = accel_width ? 3 * std::max<int>(tm.tmAveCharWidth, 1) : 0;
    SelectObject(hdc, old);
    DeleteDC(hdc);

    const int b = border();
    p.text_left = b + p.column;
    p.accel_left = p.text_left + label_width + gap;
    const int width =
        std::max<int>(p.accel_left + accel_width + p.column + b, 2 * b + 3 * p.column);
    int y = b;
    for (const Item& item : m->items) {
        const int h = item.separator() ? separator_height : item_height;
        p.rects.push_back({b, y, width - b, y + h});
        y += h;
    }
    p.size = {width, y + b};
}

// The check mark and the submenu arrow as the classic glyph font draws
// them: the arrow points right, as tall as the mark's cell.
void draw_glyph(HDC hdc, int x, int y, bool arrow, COLORREF color) {
    const int size = glyph_size();
    if (arrow)
        gdi::draw_arrow(hdc, {x + size / 2, y + size / 2}, size / 2 + 1, gdi::ArrowDirection::right,
                        color);
    else
        gdi::draw_check_mark(hdc, {x, y, x + size, y + size}, color);
}

void draw_texts(HDC hdc, const Popup& p, const Item& item, const RECT& r, int dx, COLORREF color) {
    std::string label, accel;
    split(item.text, label, accel);
    SetTextColor(hdc, color);
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
    RECT lr{p.text_left + dx, r.top + dx, r.right - p.column + dx, r.bottom + dx};
    DrawTextA(hdc, label.c_str(), static_cast<int>(label.size()), &lr, format);
    if (!accel.empty()) {
        RECT ar{p.accel_left + dx, r.top + dx, r.right - p.column + dx, r.bottom + dx};
        DrawTextA(hdc, accel.c_str(), static_cast<int>(accel.size()), &ar, format);
    }
    const int size = glyph_size();
    const int gy = r.top + (r.bottom - r.top - size) / 2 + dx;
    if (item.flags & MF_CHECKED)
        draw_glyph(hdc, r.left + (p.column - size) / 2 + dx, gy, false, color);
    if (item.popup())
        draw_glyph(hdc, r.right - p.column + (p.column - (size / 2 + 1)) / 2 + dx, gy, true, color);
}

void draw_item(HDC hdc, const Popup& p, const Item& item, const RECT& r, bool highlighted) {
    if (item.separator()) {
        FillRect(hdc, &r, GetSysColorBrush(COLOR_MENU));
        const int l = dpi::stroke();
        RECT line{r.left + l, r.top + (r.bottom - r.top) / 2 - l, r.right - l, r.bottom};
        DrawEdge(hdc, &line, EDGE_ETCHED, BF_TOP);
        return;
    }
    FillRect(hdc, &r, GetSysColorBrush(highlighted ? COLOR_HIGHLIGHT : COLOR_MENU));
    SelectObject(hdc, menu_font((item.flags & MF_DEFAULT) != 0));
    if (highlighted) {
        const bool grey = (item.flags & MF_GRAYED) != 0;
        draw_texts(hdc, p, item, r, 0, GetSysColor(grey ? COLOR_GRAYTEXT : COLOR_HIGHLIGHTTEXT));
    } else if (item.flags & MF_GRAYED) {
        // Greyed text is embossed: a highlight copy one stroke down and
        // right, the shadow colour on top.
        draw_texts(hdc, p, item, r, dpi::stroke(), GetSysColor(COLOR_BTNHIGHLIGHT));
        draw_texts(hdc, p, item, r, 0, GetSysColor(COLOR_BTNSHADOW));
    } else {
        draw_texts(hdc, p, item, r, 0, GetSysColor(COLOR_MENUTEXT));
    }
}

void paint(HWND hwnd, Popup& p) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(hdc, &client, GetSysColorBrush(COLOR_MENU));
    DrawEdge(hdc, &client, EDGE_RAISED, BF_RECT);
    HGDIOBJ old = SelectObject(hdc, menu_font(false));
    SetBkMode(hdc, TRANSPARENT);
    if (Menu* m = find(p.menu))
        for (size_t i = 0; i < m->items.size() && i < p.rects.size(); ++i)
            draw_item(hdc, p, m->items[i], p.rects[i], static_cast<int>(i) == p.highlight);
    SelectObject(hdc, old);
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK popup_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
        SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        return DefWindowProcA(hwnd, msg, wp, lp);
    }
    case WM_NCDESTROY:
        delete state(hwnd);
        SetWindowLongPtrA(hwnd, 0, 0);
        return 0;
    case WM_PAINT:
        if (Popup* p = state(hwnd)) {
            paint(hwnd, *p);
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        return 1; // WM_PAINT covers every pixel
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    default:
        break;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

RECT work_area() {
    RECT r{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0);
    return r;
}

// One axis of the placement: the start of a span of length size anchored at
// a, kept inside [lo, hi) by flipping to the other side of the anchor first.
int place(int a, int size, int align, int lo, int hi) {
    int start = align == 0 ? a : align == 1 ? a - size / 2 : a - size;
    if (start + size > hi)
        start = align == 0 ? a - size : hi - size;
    if (start < lo)
        start = align == 2 ? a : lo;
    if (start + size > hi)
        start = hi - size;
    return std::max(start, lo);
}

bool overlaps(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

void show_at(HWND popup, int x, int y, const Popup& p) {
    SetWindowPos(popup, HWND_TOPMOST, x, y, p.size.cx, p.size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

} // namespace

HWND create_popup(HMENU menu, HWND owner, bool system) {
    register_standard_classes();
    auto* p = new Popup;
    p->menu = menu;
    p->system = system;
    layout(*p);
    HWND hwnd = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClassName, "", WS_POPUP, 0, 0,
                                p->size.cx, p->size.cy, owner, nullptr, nullptr, p);
    if (!hwnd)
        delete p; // WM_NCDESTROY frees it only once the window exists
    return hwnd;
}

void show_popup(HWND popup, POINT anchor, UINT flags, const RECT* exclude) {
    Popup* p = state(popup);
    if (!p)
        return;
    const RECT work = work_area();
    const int h_align = (flags & TPM_RIGHTALIGN) ? 2 : (flags & TPM_CENTERALIGN) ? 1 : 0;
    const int v_align = (flags & TPM_BOTTOMALIGN) ? 2 : (flags & TPM_VCENTERALIGN) ? 1 : 0;
    int x = place(anchor.x, p->size.cx, h_align, work.left, work.right);
    int y = place(anchor.y, p->size.cy, v_align, work.top, work.bottom);
    if (exclude) {
        RECT r{x, y, x + p->size.cx, y + p->size.cy};
        if (overlaps(r, *exclude)) {
            // Beside the excluded rectangle: below or above it, else to its
            // right or left, whichever fits first.
            if (exclude->bottom + p->size.cy <= work.bottom)
                y = exclude->bottom;
            else if (exclude->top - p->size.cy >= work.top)
                y = exclude->top - p->size.cy;
            else if (exclude->right + p->size.cx <= work.right)
                x = exclude->right;
            else
                x = std::max<int>(work.left, exclude->left - p->size.cx);
        }
    }
    show_at(popup, x, y, *p);
}

void show_submenu(HWND popup, const RECT& parent_item) {
    Popup* p = state(popup);
    if (!p)
        return;
    const RECT work = work_area();
    // Beside the parent popup, its first item level with the parent item.
    const int b = border(), l = dpi::stroke();
    int x = parent_item.right + b - l;
    if (x + p->size.cx > work.right)
        x = parent_item.left - b + l - p->size.cx;
    x = std::clamp<int>(x, work.left, std::max<int>(work.left, work.right - p->size.cx));
    int y = parent_item.top - b;
    if (y + p->size.cy > work.bottom)
        y = parent_item.bottom + b - p->size.cy;
    y = std::clamp<int>(y, work.top, std::max<int>(work.top, work.bottom - p->size.cy));
    show_at(popup, x, y, *p);
}

HMENU popup_menu(HWND popup) {
    Popup* p = state(popup);
    return p ? p->menu : nullptr;
}

bool popup_contains(HWND popup, POINT screen) {
    RECT r;
    return IsWindowVisible(popup) && GetWindowRect(popup, &r) && PtInRect(&r, screen);
}

int popup_item_at(HWND popup, POINT screen) {
    Popup* p = state(popup);
    if (!p || !popup_contains(popup, screen))
        return -1;
    ScreenToClient(popup, &screen);
    for (size_t i = 0; i < p->rects.size(); ++i)
        if (PtInRect(&p->rects[i], screen))
            return static_cast<int>(i);
    return -1;
}

RECT popup_item_screen_rect(HWND popup, int index) {
    Popup* p = state(popup);
    RECT r{0, 0, 0, 0};
    if (!p || index < 0 || static_cast<size_t>(index) >= p->rects.size())
        return r;
    r = p->rects[static_cast<size_t>(index)];
    POINT o{0, 0};
    ClientToScreen(popup, &o);
    OffsetRect(&r, o.x, o.y);
    return r;
}

int popup_highlight(HWND popup) {
    Popup* p = state(popup);
    return p ? p->highlight : -1;
}

void popup_set_highlight(HWND popup, int index) {
    Popup* p = state(popup);
    if (!p || p->highlight == index)
        return;
    for (int i : {p->highlight, index})
        if (i >= 0 && static_cast<size_t>(i) < p->rects.size())
            InvalidateRect(popup, &p->rects[static_cast<size_t>(i)], FALSE);
    p->highlight = index;
}

void popup_relayout(HWND popup) {
    Popup* p = state(popup);
    if (!p)
        return;
    layout(*p);
    SetWindowPos(popup, nullptr, 0, 0, p->size.cx, p->size.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(popup, nullptr, TRUE);
}

} // namespace dw::user::menu

namespace dw::user {

// Registers "#32768" and hands the frame its system menu.
void register_menu_class() {
    register_system_class(menu::kClassName, menu::popup_proc, CS_SAVEBITS, sizeof(void*));
    set_system_menu_handler(&menu::run_system_menu);
}

} // namespace dw::user
