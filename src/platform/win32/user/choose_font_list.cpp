// The font dialog's list: items in the dialog's font, the selection in the
// highlight colours, a classic scroll bar drawn inside the client area, the
// arrow and page keys, type-ahead letters, clicks, drags and the wheel.
#include "choose_font.h"

#include "win32/dialogs.h"
#include "win32/internal/cp1252.h"
#include "win32/internal/dpi.h"
#include "win32/internal/glyphs.h"

#include <algorithm>

namespace dw::user::choose_font {

namespace {

// Implements a self-painted list control whose state is one heap-allocated List, created at
// WM_NCCREATE, reached through the window's extra bytes and deleted at WM_NCDESTROY. list_proc
// turns messages into calls on that state: mouse, keys and typed letters end in select or
// scroll_to, which change it and invalidate the window, and paint later draws from it. The bar is
// not a separate window; its rectangles are worked out afresh from top, the item count and the
// client size for painting and hit-testing alike. The list_ functions at the end reach the same
// state from outside.
struct List {
    HWND self = nullptr;
    std::vector<std::string> items;
    // Index into items, or -1 when nothing is selected.
    int selected = -1;
    // Index of the first item drawn; scroll_to keeps it between 0 and count - visible, so the last
    // page stays full.
    int top = 0;
    HFONT font = nullptr;
    int item_height = 13;
    enum class Drag { None, Items, Thumb } drag = Drag::None;
    int grab = 0; // where the thumb was taken, from its top
};

// Reads the pointer from offset 0 of the extra bytes, so hwnd must be a window of kListClass. The
// result is null before WM_NCCREATE and after WM_NCDESTROY, and callers check for that.
List* state(HWND hwnd) {
    return reinterpret_cast<List*>(GetWindowLongPtrA(hwnd, 0));
}

int count(const List& l) {
    return static_cast<int>(l.items.size());
}

RECT client(const List& l) {
    RECT r;
    GetClientRect(l.self, &r);
    return r;
}

int visible(const List& l) {
    // Counts whole items only: a client 100 high with items of 13 gives 7. The minimum of 1 keeps
    // paging and scrolling moving in a window shorter than one item.
    return std::max<int>(1, (client(l).bottom) / l.item_height);
}

bool has_bar(const List& l) {
    return count(l) > visible(l);
}

int bar_width() {
    return GetSystemMetrics(SM_CXVSCROLL);
}

struct Bar {
    RECT up, down, track, thumb;
};

Bar bar(const List& l) {
    const RECT c = client(l);
    const int w = bar_width();
    // Halving the height lets the two buttons meet in a very short window instead of overlapping,
    // so the track is never negative and the clamp below has valid bounds.
    const int arrow = std::min<int>(w, c.bottom / 2);
    Bar b;
    b.up = {c.right - w, 0, c.right, arrow};
    b.down = {c.right - w, c.bottom - arrow, c.right, c.bottom};
    b.track = {c.right - w, arrow, c.right, c.bottom - arrow};
    const int track = b.track.bottom - b.track.top;
    const int n = count(l), v = visible(l);
    // The thumb is to the track as the visible items are to all of them, but no shorter than 8
    // scaled pixels unless the track itself is. With a track of 100, 50 items and 10 visible it is
    // 20 long; at top 20 it starts 80 * 20 / 40 = 40 below the track's start.
    const int length = std::clamp(n ? track * v / n : track, std::min(dpi::scale(8), track), track);
    const int range = std::max(1, n - v);
    const int pos = b.track.top + (track - length) * l.top / range;
    b.thumb = {b.track.left, pos, b.track.right, pos + length};
    return b;
}

RECT items_area(const List& l) {
    RECT r = client(l);
    if (has_bar(l))
        r.right -= bar_width();
    return r;
}

void measure(List& l) {
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, l.font ? l.font : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA tm{};
    GetTextMetricsA(hdc, &tm);
    // The font has to leave the DC before the DC is deleted.
    SelectObject(hdc, old);
    DeleteDC(hdc);
    // Never 0, because visible, integral_height and item_at_y divide by it.
    l.item_height = std::max<int>(1, tm.tmHeight);
}

void scroll_to(List& l, int top) {
    top = std::clamp(top, 0, std::max(0, count(l) - visible(l)));
    if (top != l.top) {
        l.top = top;
        InvalidateRect(l.self, nullptr, FALSE);
    }
}

// Win32 list boxes are as tall as a whole number of items: the window
// shrinks to that, its top staying where it is.
void integral_height(List& l) {
    RECT window;
    GetWindowRect(l.self, &window);
    // The leftover is taken off the outer height, so the border keeps its size: a client of 100
    // with items of 13 loses 9 and shows exactly 7 items. A client no taller than one item is left
    // alone, since shrinking could bring it to nothing.
    const int extra = client(l).bottom % l.item_height;
    if (extra && client(l).bottom > l.item_height)
        SetWindowPos(l.self, nullptr, 0, 0, window.right - window.left,
                     window.bottom - window.top - extra,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ensure_visible(List& l, int index) {
    if (index < 0)
        return;
    // Scrolls as little as possible: an item above the view becomes the first row, one below it
    // the last. With 7 visible, index 30 gives top 24.
    if (index < l.top)
        scroll_to(l, index);
    else if (index >= l.top + visible(l))
        scroll_to(l, index - visible(l) + 1);
}

void select(List& l, int index, bool notify) {
    if (count(l) == 0)
        index = -1;
    else if (index >= 0)
        index = std::min(index, count(l) - 1);
    // Comes before the test for an unchanged selection, so choosing the current item again still
    // brings it back into view, though without a repaint of its own or a notification.
    ensure_visible(l, index);
    if (index == l.selected)
        return;
    // Stored before the parent is told, because its WM_COMMAND handler runs inside SendMessageA
    // and may ask list_selection for the new index.
    l.selected = index;
    InvalidateRect(l.self, nullptr, FALSE);
    if (notify)
        SendMessageA(GetParent(l.self), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(l.self), kSelChange),
                     reinterpret_cast<LPARAM>(l.self));
}

// ---- Painting ----

// The scroll arrow: four rows at 96 DPI, centred in the button.
void arrow_glyph(HDC hdc, const RECT& r, bool up, COLORREF color) {
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    const int rows = dpi::scale(4);
    // With four rows and cy at 10, the tip is at 8 for the up arrow and at 11 for the down arrow,
    // the two ends of the same four rows.
    const POINT tip{cx, up ? cy - rows / 2 : cy + rows / 2 - 1};
    gdi::draw_arrow(hdc, tip, rows, up ? gdi::ArrowDirection::up : gdi::ArrowDirection::down,
                    color);
}

void button(HDC hdc, RECT r) {
    FillRect(hdc, &r, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(hdc, &r, EDGE_RAISED, BF_RECT);
}

void paint_bar(HDC hdc, const List& l) {
    const Bar b = bar(l);
    // The track is the classic half-tone of highlight and face.
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), face = GetSysColor(COLOR_BTNFACE);
    // The parity of x + y alternates the two colours like a chessboard. The thumb is drawn later,
    // over the track.
    for (int y = b.track.top; y < b.track.bottom; ++y)
        for (int x = b.track.left; x < b.track.right; ++x)
            SetPixelV(hdc, x, y, ((x + y) & 1) ? light : face);
    const bool enabled = IsWindowEnabled(l.self) != FALSE;
    const COLORREF glyph = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    button(hdc, b.up);
    arrow_glyph(hdc, b.up, true, glyph);
    button(hdc, b.down);
    arrow_glyph(hdc, b.down, false, glyph);
    if (b.thumb.bottom > b.thumb.top)
        button(hdc, b.thumb);
}

void paint(List& l) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(l.self, &ps);
    const RECT area = items_area(l);
    FillRect(hdc, &area, GetSysColorBrush(COLOR_WINDOW));
    HGDIOBJ old = SelectObject(hdc, l.font ? l.font : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(hdc, TRANSPARENT);
    const bool enabled = IsWindowEnabled(l.self) != FALSE;
    const bool focused = GetFocus() == l.self;
    // Goes one row past the whole visible ones, so an item cut off by the bottom edge is drawn
    // too.
    for (int i = l.top; i < count(l) && i <= l.top + visible(l); ++i) {
        RECT r{area.left, (i - l.top) * l.item_height, area.right, (i - l.top + 1) * l.item_height};
        const bool sel = i == l.selected;
        if (sel)
            FillRect(hdc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(hdc, GetSysColor(!enabled ? COLOR_GRAYTEXT
                                      : sel    ? COLOR_HIGHLIGHTTEXT
                                               : COLOR_WINDOWTEXT));
        RECT text = r;
        text.left += dpi::scale(2);
        const std::string& s = l.items[static_cast<size_t>(i)];
        DrawTextA(hdc, s.c_str(), static_cast<int>(s.size()), &text,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (sel && focused)
            DrawFocusRect(hdc, &r);
    }
    SelectObject(hdc, old);
    if (has_bar(l))
        paint_bar(hdc, l);
    EndPaint(l.self, &ps);
}

// ---- Input ----

int item_at_y(const List& l, int y) {
    // A negative y is handled apart because integer division would round -5 / 13 to 0, the first
    // row. Returning top - 1 instead is what lets a drag above the list scroll it upwards.
    return l.top + (y >= 0 ? y / l.item_height : -1);
}

void button_down(List& l, POINT p) {
    if (GetFocus() != l.self)
        SetFocus(l.self);
    const RECT area = items_area(l);
    if (p.x < area.right) {
        const int i = item_at_y(l, p.y);
        if (i >= 0 && i < count(l))
            select(l, i, true);
        // The drag starts even when the click fell below the last item, so moving up from there
        // begins to select.
        l.drag = List::Drag::Items;
        SetCapture(l.self);
        return;
    }
    const Bar b = bar(l);
    if (PtInRect(&b.up, p))
        scroll_to(l, l.top - 1);
    else if (PtInRect(&b.down, p))
        scroll_to(l, l.top + 1);
    else if (p.y < b.thumb.top)
        scroll_to(l, l.top - visible(l));
    else if (p.y >= b.thumb.bottom)
        scroll_to(l, l.top + visible(l));
    else {
        l.drag = List::Drag::Thumb;
        // Keeping the distance from the thumb's top stops it from jumping to the pointer on the
        // first move.
        l.grab = p.y - b.thumb.top;
        SetCapture(l.self);
    }
}

void drag_to(List& l, POINT p) {
    if (l.drag == List::Drag::Items) {
        // Above or below the list the selection walks on, scrolling.
        select(l, std::clamp(item_at_y(l, p.y), 0, std::max(0, count(l) - 1)), true);
    } else if (l.drag == List::Drag::Thumb) {
        const Bar b = bar(l);
        // The inverse of the thumb position in bar: with 80 free pixels and a range of 40, a thumb
        // top 40 pixels down the track gives item 20. When the thumb fills the track nothing is
        // free, and the division is skipped.
        const int free = (b.track.bottom - b.track.top) - (b.thumb.bottom - b.thumb.top);
        const int range = count(l) - visible(l);
        if (free > 0)
            scroll_to(l, MulDiv(p.y - l.grab - b.track.top, range, free));
    }
}

void key_down(List& l, WPARAM vk) {
    // One item less than a full view, so a page step keeps one item of the old page in sight.
    const int page = std::max(1, visible(l) - 1);
    const int cur = l.selected;
    switch (vk) {
    case VK_UP:
        select(l, cur < 0 ? 0 : std::max(0, cur - 1), true);
        break;
    case VK_DOWN:
        // May run past the end; select pulls it back to the last item. With no selection, -1 + 1
        // picks the first.
        select(l, cur + 1, true);
        break;
    case VK_PRIOR:
        select(l, std::max(0, cur - page), true);
        break;
    case VK_NEXT:
        select(l, std::max(0, cur) + page, true);
        break;
    case VK_HOME:
        select(l, 0, true);
        break;
    case VK_END:
        select(l, count(l) - 1, true);
        break;
    default:
        break;
    }
}

// A letter selects the next item that starts with it, round the list.
void type_ahead(List& l, unsigned char ch) {
    if (ch < 0x20 || count(l) == 0)
        return;
    const unsigned char key = cp1252::to_upper(ch);
    for (int step = 1; step <= count(l); ++step) {
        // The search starts after the selection and wraps: with item 4 of 5 selected, step 1 looks
        // at item 0. The last step returns to the selected item itself, so a sole match stays
        // selected.
        const int i = (std::max(l.selected, -1) + step) % count(l);
        const std::string& s = l.items[static_cast<size_t>(i)];
        if (!s.empty() && cp1252::to_upper(static_cast<unsigned char>(s[0])) == key) {
            select(l, i, true);
            return;
        }
    }
}

LRESULT CALLBACK list_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* l = new List;
        l->self = hwnd;
        SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(l));
        measure(*l);
        return DefWindowProcA(hwnd, msg, wp, lp);
    }
    List* l = state(hwnd);
    if (!l)
        return DefWindowProcA(hwnd, msg, wp, lp);
    const POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    switch (msg) {
    case WM_NCDESTROY:
        // The slot is cleared before the delete, so a later message or list_ call finds null and
        // not a dangling pointer.
        SetWindowLongPtrA(hwnd, 0, 0);
        delete l;
        return 0;
    case WM_PAINT:
        paint(*l);
        return 0;
    case WM_ERASEBKGND:
        // Claims the erase as done; paint fills the items' area and the bar itself, which avoids
        // flicker.
        return 1;
    case WM_GETDLGCODE:
        // Keeps the dialog's keyboard handling from using the arrows and letters for moving
        // between controls.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT:
        l->font = reinterpret_cast<HFONT>(wp);
        // The order matters: the new item height decides the window's height, and both decide how
        // far top may go. The list only borrows the font and does not delete it.
        measure(*l);
        integral_height(*l);
        scroll_to(*l, l->top);
        if (LOWORD(lp))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(l->font);
    case WM_SIZE:
        scroll_to(*l, l->top);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        button_down(*l, p);
        return 0;
    case WM_MOUSEMOVE:
        if (GetCapture() == hwnd)
            drag_to(*l, p);
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == hwnd)
            ReleaseCapture();
        // Nothing resets the drag here: releasing the capture brings WM_CAPTURECHANGED, which also
        // ends a drag when another window takes the capture.
        return 0;
    case WM_CAPTURECHANGED:
        l->drag = List::Drag::None;
        return 0;
    case WM_MOUSEWHEEL:
        // A notch of 120 moves three items; a positive delta lowers top, towards the start.
        scroll_to(*l, l->top - static_cast<SHORT>(HIWORD(wp)) / 120 * 3);
        return 0;
    case WM_KEYDOWN:
        key_down(*l, wp);
        return 0;
    case WM_CHAR:
        type_ahead(*l, static_cast<unsigned char>(wp));
        return 0;
    default:
        return DefWindowProcA(hwnd, msg, wp, lp);
    }
}

} // namespace

void register_list_class() {
    static bool done = false;
    if (done)
        return;
    WNDCLASSA wc{};
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = list_proc;
    // Room for the List pointer that state reads at offset 0.
    wc.cbWndExtra = sizeof(void*);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = kListClass;
    // Set only on success, so a failed registration is tried again at the next call.
    done = RegisterClassA(&wc) != 0;
}

void list_set_items(HWND list, std::vector<std::string> items) {
    List* l = state(list);
    if (!l)
        return;
    l->items = std::move(items);
    // Old indices mean nothing for the new items, so the selection and scroll position start over;
    // the parent is not notified.
    l->selected = -1;
    l->top = 0;
    InvalidateRect(list, nullptr, TRUE);
}

void list_select(HWND list, int index) {
    List* l = state(list);
    if (!l)
        return;
    // An item chosen from outside comes to the top when it was out of view.
    if (index >= 0 && (index < l->top || index >= l->top + visible(*l)))
        scroll_to(*l, index);
    select(*l, index, false);
}

int list_selection(HWND list) {
    List* l = state(list);
    return l ? l->selected : -1;
}

std::string list_text(HWND list, int index) {
    List* l = state(list);
    if (!l || index < 0 || index >= count(*l))
        return {};
    return l->items[static_cast<size_t>(index)];
}

int list_find(HWND list, const std::string& text, bool prefix) {
    List* l = state(list);
    // An empty text would otherwise match the first item in prefix mode.
    if (!l || text.empty())
        return -1;
    for (int i = 0; i < count(*l); ++i) {
        const std::string& s = l->items[static_cast<size_t>(i)];
        // For a prefix only as much of the item as the text is long is compared: "ari" meets "Ari"
        // of "Arial". A shorter item is compared whole and cannot match.
        const std::string_view head =
            prefix ? std::string_view(s).substr(0, text.size()) : std::string_view(s);
        if (cp1252::equal_no_case(head, text))
            return i;
    }
    return -1;
}

} // namespace dw::user::choose_font
