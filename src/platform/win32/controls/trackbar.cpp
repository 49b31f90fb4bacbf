// The "msctls_trackbar32" window class: range and position, the thumb
// dragged or paged with the mouse, the keyboard, buddy windows at the ends,
// the wheel, WM_HSCROLL/WM_VSCROLL to the parent, and the classic look.
//
// Geometry is worked out along the channel ("along": x of a horizontal
// trackbar, y of a vertical one) and across it, from Win32's metrics: the
// thumb spans the breadth less two pixels a side and the tick marks; it is
// half as long as it is wide, odd; the channel ends three pixels beyond
// the thumb's half length from each end, and the thumb's centre travels
// from one end of the channel to the other. A TBS_ENABLESELRANGE channel
// is inset across by the same margin as along, so that it is wide enough
// to show a selection. Those pixels are 96-DPI sizes; the channel's sunken
// edge, the thumb's lines and the tick marks' width are strokes.
#include "control_parent.h"
#include "control_states.h"
#include "win32/controls.h"
#include "win32/dialogs.h"
#include "win32/gdi.h"
#include "win32/internal/dpi.h"
#include "win32/internal/standard_classes.h"

#include <algorithm>
#include <memory>

namespace dw::controls {

namespace {

constexpr UINT_PTR kRepeatTimer = 0x54524B31; // private to the control
constexpr UINT kFirstRepeatMs = 500;          // paging repeats while the button is held
constexpr UINT kRepeatMs = 100;
constexpr int kTickSpace = 4; // a tick mark and its gap, at 96 DPI
constexpr int kFixedThumbDefault =
    21; // TBM_GETTHUMBLENGTH of a TBS_FIXEDLENGTH trackbar, at 96 DPI

enum class Mode { none, thumb, page };

struct Trackbar {
    HWND hwnd = nullptr;
    LONG min = 0, max = 100, pos = 0;
    LONG line = 1, page = 20;
    bool auto_page = true; // the page stays a fifth of the range until set
    LONG sel_start = 0, sel_end = 0;
    LONG tic_freq = 1;
    int fixed_thumb = kFixedThumbDefault;
    HWND buddy_start = nullptr; // left or top
    HWND buddy_end = nullptr;   // right or bottom
    bool focused = false;
    Mode mode = Mode::none;
    int drag_offset = 0; // from the thumb's centre to the pointer, along
    int page_dir = 0;    // -1 toward the minimum, +1 toward the maximum
    int pointer_along = 0;
    int wheel_rest = 0; // wheel movement short of a whole notch, kept for the next
    bool dead = false;
};

std::shared_ptr<Trackbar> trackbar_of(HWND hwnd) {
    return ControlStates<Trackbar>::all().find(hwnd);
}

DWORD style_of(const Trackbar& t) {
    return static_cast<DWORD>(GetWindowLongA(t.hwnd, GWL_STYLE));
}
bool vertical(const Trackbar& t) {
    return (style_of(t) & TBS_VERT) != 0;
}

// ---- Notifications ----

// Everything the trackbar tells or asks its parent goes out here, so that
// the order can be read in one place.
LRESULT to_parent(const Trackbar& t, UINT msg, WPARAM wp, LPARAM lp) {
    return send_to_parent(t.hwnd, msg, wp, lp);
}

// A scroll notification. The position rides in the high word only for
// TB_THUMBTRACK and TB_THUMBPOSITION, as in Win32. False when the window
// did not survive the call.
bool notify(const Trackbar& t, WORD code) {
    const WORD pos =
        (code == TB_THUMBTRACK || code == TB_THUMBPOSITION) ? static_cast<WORD>(t.pos) : 0;
    to_parent(t, vertical(t) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos),
              reinterpret_cast<LPARAM>(t.hwnd));
    return !t.dead;
}

// ---- Geometry ----

struct Geometry {
    int length = 0;       // client extent along
    int breadth = 0;      // client extent across
    int near_ticks = 0;   // tick space on the top or left side
    int far_ticks = 0;    // on the bottom or right side
    int thumb_across = 0; // thumb start across
    int thumb_width = 0;  // across (Win32's "thumb length")
    int thumb_length = 0; // along, odd
    int inset = 0;        // channel start along
    int channel_across = 0;
    int channel_width = 0; // across
    int channel_end = 0;   // along, exclusive
};

Geometry geometry(const Trackbar& t) {
    const DWORD style = style_of(t);
    RECT c;
    GetClientRect(t.hwnd, &c);
    Geometry g;
    const bool vert = (style & TBS_VERT) != 0;
    g.length = vert ? c.bottom : c.right;
    g.breadth = vert ? c.right : c.bottom;
    const int tick_space = dpi::scale(kTickSpace);
    if (!(style & TBS_NOTICKS)) {
        if (style & TBS_BOTH)
            g.near_ticks = g.far_ticks = tick_space;
        else if (style & TBS_TOP)
            g.near_ticks = tick_space;
        else
            g.far_ticks = tick_space;
    }
    const int ticks = g.near_ticks + g.far_ticks;
    const int margin = dpi::scale(2), edges = 4 * dpi::stroke();
    g.thumb_width = (style & TBS_FIXEDLENGTH)
                        ? t.fixed_thumb
                        : std::max(2 * margin, g.breadth - 2 * margin - ticks);
    g.thumb_length = (g.thumb_width / 2) | 1;
    g.thumb_across = g.near_ticks + (g.breadth - ticks - g.thumb_width) / 2;
    g.inset = g.thumb_length / 2 + dpi::scale(3);
    g.channel_end = std::max(g.inset + 1, g.length - g.inset);
    g.channel_width = (style & TBS_ENABLESELRANGE)
                          ? std::max(edges, g.thumb_width + 2 * margin - 2 * g.inset)
                          : edges;
    g.channel_across = g.thumb_across + (g.thumb_width - g.channel_width) / 2;
    return g;
}

// A rectangle given along and across, in client coordinates.
RECT to_client(bool vert, int along0, int across0, int along1, int across1) {
    return vert ? RECT{across0, along0, across1, along1} : RECT{along0, across0, along1, across1};
}

long long range(const Trackbar& t) {
    return static_cast<long long>(t.max) - t.min;
}

// Where the thumb's centre stands for a position.
int along_of(const Trackbar& t, const Geometry& g, long long pos) {
    const long long span = g.channel_end - g.inset - 1;
    if (range(t) <= 0 || span <= 0)
        return g.inset;
    return g.inset +
           static_cast<int>(span * (std::clamp<long long>(pos, t.min, t.max) - t.min) / range(t));
}

LONG clamp_pos(const Trackbar& t, long long pos) {
    // The minimum first, then the maximum: a range whose ends cross keeps the maximum.
    return static_cast<LONG>(std::min<long long>(std::max<long long>(pos, t.min), t.max));
}

// The position nearest a point along the channel.
LONG pos_at(const Trackbar& t, const Geometry& g, int along) {
    const long long span = g.channel_end - g.inset - 1;
    if (range(t) <= 0 || span <= 0)
        return t.min;
    const long long offset = std::clamp<long long>(along - g.inset, 0, span);
    return clamp_pos(t, t.min + (offset * range(t) + span / 2) / span);
}

RECT thumb_rect(const Trackbar& t, const Geometry& g) {
    const int start = along_of(t, g, t.pos) - g.thumb_length / 2;
    return to_client(vertical(t), start, g.thumb_across, start + g.thumb_length,
                     g.thumb_across + g.thumb_width);
}

// TBM_GETCHANNELRECT. A vertical trackbar reports its channel the way
// Win32's does, as if it lay horizontally: left and right hold the extent
// along (top to bottom), top and bottom the extent across.
RECT reported_channel(const Geometry& g) {
    return {g.inset, g.channel_across, g.channel_end, g.channel_across + g.channel_width};
}

// ---- Position changes ----

void redraw(Trackbar& t) {
    InvalidateRect(t.hwnd, nullptr, TRUE);
}

void set_pos(Trackbar& t, long long pos, bool repaint) {
    t.pos = clamp_pos(t, pos);
    if (repaint)
        redraw(t);
}

void range_changed(Trackbar& t, bool repaint) {
    if (t.auto_page)
        t.page = static_cast<LONG>(std::clamp<long long>(range(t) / 5, 1, 0x7FFFFFFF));
    set_pos(t, t.pos, repaint);
}

// Moves by the user's hand and tells the parent; nothing happens at an end
// that the move cannot pass, as in Win32.
bool user_move(Trackbar& t, long long target, WORD code) {
    const LONG to = clamp_pos(t, target);
    if (to == t.pos &&
        (code == TB_LINEUP || code == TB_LINEDOWN || code == TB_TOP || code == TB_BOTTOM))
        return true;
    set_pos(t, to, true);
    return notify(t, code);
}

// ---- Mouse ----

int along_from_lparam(const Trackbar& t, LPARAM lp) {
    return vertical(t) ? GET_Y_LPARAM(lp) : GET_X_LPARAM(lp);
}

bool page_once(Trackbar& t) {
    const Geometry g = geometry(t);
    const RECT thumb = thumb_rect(t, g);
    const int start = vertical(t) ? thumb.top : thumb.left,
              end = vertical(t) ? thumb.bottom : thumb.right;
    // Paging goes on only while the pointer lies beyond the thumb.
    if ((t.page_dir < 0 && t.pointer_along >= start) || (t.page_dir > 0 && t.pointer_along < end))
        return true;
    return user_move(t, t.pos + static_cast<long long>(t.page_dir) * t.page,
                     t.page_dir < 0 ? TB_PAGEUP : TB_PAGEDOWN);
}

void on_button_down(Trackbar& t, LPARAM lp) {
    SetFocus(t.hwnd);
    if (t.dead || t.mode != Mode::none)
        return;
    const Geometry g = geometry(t);
    const POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    const RECT thumb = thumb_rect(t, g);
    t.pointer_along = along_from_lparam(t, lp);
    SetCapture(t.hwnd);
    if (!(style_of(t) & TBS_NOTHUMB) && PtInRect(&thumb, p)) {
        t.mode = Mode::thumb;
        t.drag_offset = t.pointer_along - along_of(t, g, t.pos);
        return;
    }
    t.mode = Mode::page;
    t.page_dir = t.pointer_along < along_of(t, g, t.pos) ? -1 : 1;
    SetTimer(t.hwnd, kRepeatTimer, kFirstRepeatMs, nullptr);
    page_once(t);
}

void on_mouse_move(Trackbar& t, LPARAM lp) {
    t.pointer_along = along_from_lparam(t, lp);
    if (t.mode != Mode::thumb)
        return;
    const LONG to = pos_at(t, geometry(t), t.pointer_along - t.drag_offset);
    if (to == t.pos)
        return;
    set_pos(t, to, true);
    notify(t, TB_THUMBTRACK);
}

void on_repeat(Trackbar& t) {
    if (t.mode != Mode::page) {
        KillTimer(t.hwnd, kRepeatTimer);
        return;
    }
    SetTimer(t.hwnd, kRepeatTimer, kRepeatMs, nullptr);
    page_once(t);
}

// The end of a drag or of paging: TB_THUMBPOSITION after a drag, then
// TB_ENDTRACK, while the capture is still held; then the capture goes.
void on_button_up(Trackbar& t) {
    const Mode was = t.mode;
    if (was == Mode::none)
        return;
    t.mode = Mode::none;
    KillTimer(t.hwnd, kRepeatTimer);
    if (was == Mode::thumb && !notify(t, TB_THUMBPOSITION))
        return;
    if (!notify(t, TB_ENDTRACK))
        return;
    if (GetCapture() == t.hwnd)
        ReleaseCapture();
}

// Someone else took the capture in the middle: the scroll ends there.
void on_capture_lost(Trackbar& t) {
    if (t.mode == Mode::none)
        return;
    t.mode = Mode::none;
    KillTimer(t.hwnd, kRepeatTimer);
    notify(t, TB_ENDTRACK);
}

// ---- Keyboard ----

bool is_navigation_key(WPARAM vk) {
    switch (vk) {
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
        return true;
    default:
        return false;
    }
}

// Up and Left go toward the minimum, which is the top of a vertical trackbar.
void on_key_down(Trackbar& t, WPARAM vk) {
    switch (vk) {
    case VK_LEFT:
    case VK_UP:
        user_move(t, static_cast<long long>(t.pos) - t.line, TB_LINEUP);
        break;
    case VK_RIGHT:
    case VK_DOWN:
        user_move(t, static_cast<long long>(t.pos) + t.line, TB_LINEDOWN);
        break;
    case VK_PRIOR:
        user_move(t, static_cast<long long>(t.pos) - t.page, TB_PAGEUP);
        break;
    case VK_NEXT:
        user_move(t, static_cast<long long>(t.pos) + t.page, TB_PAGEDOWN);
        break;
    case VK_HOME:
        user_move(t, t.min, TB_TOP);
        break;
    case VK_END:
        user_move(t, t.max, TB_BOTTOM);
        break;
    default:
        break;
    }
}

// ---- Wheel ----

// One line per notch in the wheel's direction, away from the user toward
// the top (or left) as Up does, and TB_ENDTRACK after it, as a key press
// and its release notify. A smooth wheel's part notches add up.
void on_wheel(Trackbar& t, WPARAM wp) {
    t.wheel_rest += GET_WHEEL_DELTA_WPARAM(wp);
    const int notches = t.wheel_rest / WHEEL_DELTA;
    t.wheel_rest %= WHEEL_DELTA;
    if (notches == 0)
        return;
    const bool up = notches > 0;
    for (int i = 0; i < (up ? notches : -notches); ++i) {
        const long long to = static_cast<long long>(t.pos) + (up ? -t.line : t.line);
        if (!user_move(t, to, up ? TB_LINEUP : TB_LINEDOWN))
            return;
    }
    notify(t, TB_ENDTRACK);
}

// ---- Buddies ----

// Moves a buddy to its end of the trackbar, centred on the channel, as
// Win32 places it: above or below a vertical trackbar, beside a horizontal one.
void align_buddy(const Trackbar& t, HWND buddy, bool at_start) {
    if (!buddy || !IsWindow(buddy))
        return;
    HWND buddy_parent = GetParent(buddy);
    RECT self, other;
    GetWindowRect(t.hwnd, &self);
    GetWindowRect(buddy, &other);
    MapWindowPoints(nullptr, buddy_parent, reinterpret_cast<POINT*>(&self), 2);
    const int w = other.right - other.left, h = other.bottom - other.top;
    const Geometry g = geometry(t);
    const int centre = g.channel_across + g.channel_width / 2;
    int x, y;
    if (vertical(t)) {
        x = self.left + centre - w / 2;
        y = at_start ? self.top - h : self.bottom;
    } else {
        x = at_start ? self.left - w : self.right;
        y = self.top + centre - h / 2;
    }
    SetWindowPos(buddy, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT set_buddy(Trackbar& t, bool at_start, LPARAM lp) {
    HWND buddy = reinterpret_cast<HWND>(lp);
    if (buddy && (buddy == t.hwnd || !IsWindow(buddy)))
        buddy = nullptr;
    HWND& slot = at_start ? t.buddy_start : t.buddy_end;
    HWND old = slot;
    slot = buddy;
    align_buddy(t, buddy, at_start);
    return reinterpret_cast<LRESULT>(old);
}

// ---- Painting ----

void fill(HDC dc, const RECT& r, int color) {
    FillRect(dc, &r, GetSysColorBrush(color));
}

void draw_ticks(const Trackbar& t, const Geometry& g, HDC dc) {
    const bool vert = vertical(t);
    const int line = dpi::stroke(), space = dpi::scale(kTickSpace);
    auto tick = [&](long long pos) {
        const int a = along_of(t, g, pos);
        if (g.near_ticks)
            fill(dc, to_client(vert, a, g.thumb_across - space, a + line, g.thumb_across - line),
                 COLOR_BTNTEXT);
        if (g.far_ticks) {
            const int from = g.thumb_across + g.thumb_width + line;
            fill(dc, to_client(vert, a, from, a + line, from + space - line), COLOR_BTNTEXT);
        }
    };
    tick(t.min);
    tick(t.max);
    if ((style_of(t) & TBS_AUTOTICKS) && t.tic_freq > 0 && range(t) / t.tic_freq < 1000)
        for (long long p = static_cast<long long>(t.min) + t.tic_freq; p < t.max; p += t.tic_freq)
            tick(p);
}

void draw_channel(const Trackbar& t, const Geometry& g, HDC dc) {
    const bool vert = vertical(t);
    RECT ch = to_client(vert, g.inset, g.channel_across, g.channel_end,
                        g.channel_across + g.channel_width);
    DrawEdge(dc, &ch, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    if (!(style_of(t) & TBS_ENABLESELRANGE))
        return;
    fill(dc, ch, COLOR_BTNHIGHLIGHT);
    if (t.sel_end <= t.sel_start)
        return;
    const int a0 = along_of(t, g, std::max(t.sel_start, t.min)),
              a1 = along_of(t, g, std::min(t.sel_end, t.max)) + dpi::stroke();
    RECT sel = vert ? RECT{ch.left, a0, ch.right, a1} : RECT{a0, ch.top, a1, ch.bottom};
    IntersectRect(&sel, &sel, &ch);
    fill(dc, sel, COLOR_HIGHLIGHT);
}

// The classic thumb: a raised rectangle when both sides have ticks, else a
// raised pentagon pointing to the tick side. Drawn pixel by pixel in along
// and across coordinates, across growing toward the point; its lines are a
// stroke thick (l) and the point's sides slope at 45 degrees.
void draw_pointed_thumb(const Trackbar& t, const Geometry& g, HDC dc, int start, bool to_near) {
    const bool vert = vertical(t);
    const int len = g.thumb_length, width = g.thumb_width, l = dpi::stroke();
    const int tip = len / 2;
    const int body = width - tip; // rows across with the full length
    auto put = [&](int along, int row, int color) {
        const int across = to_near ? g.thumb_across + width - 1 - row : g.thumb_across + row;
        SetPixelV(dc, vert ? across : start + along, vert ? start + along : across,
                  GetSysColor(color));
    };
    auto run = [&](int from, int to, int row, int color) {
        for (int a = from; a <= to; ++a)
            put(a, row, color);
    };
    for (int row = 0; row < width; ++row) {
        const int cut = std::max(0, row - body + 1);
        const int from = cut, to = len - 1 - cut;
        run(from, to, row, COLOR_BTNFACE);
        // The flat side is lit when it faces up or left, in shadow when the
        // point does.
        if (row < l) {
            run(0, len - 1, row, to_near ? COLOR_3DDKSHADOW : COLOR_BTNHIGHLIGHT);
            run(len - l, len - 1, row, COLOR_3DDKSHADOW);
            continue;
        }
        if (row < 2 * l && to_near)
            run(from + l, to - l, row, COLOR_BTNSHADOW);
        run(from, std::min(to, from + l - 1), row, COLOR_BTNHIGHLIGHT);
        if (to - l >= from + l)
            run(std::max(from + l, to - 2 * l + 1), to - l, row, COLOR_BTNSHADOW);
        run(std::max(from, to - l + 1), to, row, COLOR_3DDKSHADOW);
    }
}

void draw_thumb(const Trackbar& t, const Geometry& g, HDC dc) {
    const DWORD style = style_of(t);
    if (style & TBS_NOTHUMB)
        return;
    RECT thumb = thumb_rect(t, g);
    if (style & TBS_BOTH) {
        fill(dc, thumb, COLOR_BTNFACE);
        DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
        return;
    }
    draw_pointed_thumb(t, g, dc, vertical(t) ? thumb.top : thumb.left, (style & TBS_TOP) != 0);
}

// The background comes from the parent's WM_CTLCOLORSTATIC, as in Win32.
void paint(Trackbar& t, HDC dc) {
    RECT client;
    GetClientRect(t.hwnd, &client);
    const auto brush = reinterpret_cast<HBRUSH>(to_parent(
        t, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(t.hwnd)));
    FillRect(dc, &client, brush);
    const Geometry g = geometry(t);
    if (!(style_of(t) & TBS_NOTICKS))
        draw_ticks(t, g, dc);
    draw_channel(t, g, dc);
    draw_thumb(t, g, dc);
    if (t.focused)
        DrawFocusRect(dc, &client);
}

// ---- Messages with values ----

LRESULT get_rect(RECT r, LPARAM lp) {
    if (auto* out = reinterpret_cast<RECT*>(lp))
        *out = r;
    return 0;
}

LRESULT set_sel(Trackbar& t, LONG start, LONG end, bool repaint) {
    t.sel_start = start;
    t.sel_end = end;
    if (repaint)
        redraw(t);
    return 0;
}

LRESULT on_nc_create(HWND hwnd, WPARAM wp, LPARAM lp) {
    if (const std::shared_ptr<Trackbar> t = ControlStates<Trackbar>::all().create(hwnd))
        t->fixed_thumb = dpi::scale(kFixedThumbDefault);
    return DefWindowProcA(hwnd, WM_NCCREATE, wp, lp);
}

void on_nc_destroy(HWND hwnd) {
    ControlStates<Trackbar>::all().destroy(hwnd);
}

// ---- The window procedure ----

LRESULT CALLBACK trackbar_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE)
        return on_nc_create(hwnd, wp, lp);
    // Held for the whole call: a parent that destroys the trackbar from a
    // notification leaves the state alive until the outermost call returns.
    std::shared_ptr<Trackbar> keep = trackbar_of(hwnd);
    if (!keep)
        return DefWindowProcA(hwnd, msg, wp, lp);
    Trackbar& t = *keep;
    switch (msg) {
    case WM_NCDESTROY:
        on_nc_destroy(hwnd);
        return DefWindowProcA(hwnd, msg, wp, lp);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (dc)
            paint(t, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1; // WM_PAINT paints the whole client area
    case WM_SIZE:
    case WM_ENABLE:
    case WM_STYLECHANGED:
        redraw(t);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        t.focused = msg == WM_SETFOCUS;
        redraw(t);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_KEYDOWN:
        on_key_down(t, wp);
        return 0;
    case WM_KEYUP:
        if (is_navigation_key(wp))
            notify(t, TB_ENDTRACK);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        on_button_down(t, lp);
        return 0;
    case WM_MOUSEMOVE:
        on_mouse_move(t, lp);
        return 0;
    case WM_LBUTTONUP:
        on_button_up(t);
        return 0;
    case WM_MOUSEWHEEL:
        on_wheel(t, wp);
        return 0;
    case WM_CAPTURECHANGED:
        on_capture_lost(t);
        return 0;
    case WM_TIMER:
        if (wp != kRepeatTimer)
            return DefWindowProcA(hwnd, msg, wp, lp);
        on_repeat(t);
        return 0;
    case TBM_GETPOS:
        return t.pos;
    case TBM_GETRANGEMIN:
        return t.min;
    case TBM_GETRANGEMAX:
        return t.max;
    case TBM_SETPOS:
        set_pos(t, static_cast<LONG>(lp), wp != 0);
        return 0;
    case TBM_SETRANGE:
        t.min = static_cast<SHORT>(LOWORD(lp));
        t.max = static_cast<SHORT>(HIWORD(lp));
        range_changed(t, wp != 0);
        return 0;
    case TBM_SETRANGEMIN:
        t.min = static_cast<LONG>(lp);
        range_changed(t, wp != 0);
        return 0;
    case TBM_SETRANGEMAX:
        t.max = static_cast<LONG>(lp);
        range_changed(t, wp != 0);
        return 0;
    case TBM_SETLINESIZE: {
        const LONG old = t.line;
        t.line = static_cast<LONG>(lp);
        return old;
    }
    case TBM_GETLINESIZE:
        return t.line;
    case TBM_SETPAGESIZE: {
        const LONG old = t.page;
        t.page = static_cast<LONG>(lp);
        t.auto_page = false;
        return old;
    }
    case TBM_GETPAGESIZE:
        return t.page;
    case TBM_SETTICFREQ:
        t.tic_freq = static_cast<LONG>(wp);
        redraw(t);
        return 0;
    case TBM_GETTHUMBRECT:
        return get_rect(thumb_rect(t, geometry(t)), lp);
    case TBM_GETCHANNELRECT: {
        const Geometry g = geometry(t);
        return get_rect(vertical(t) ? reported_channel(g)
                                    : to_client(false, g.inset, g.channel_across, g.channel_end,
                                                g.channel_across + g.channel_width),
                        lp);
    }
    case TBM_SETTHUMBLENGTH:
        t.fixed_thumb = std::max(1, static_cast<int>(wp));
        redraw(t);
        return 0;
    case TBM_GETTHUMBLENGTH:
        return geometry(t).thumb_width;
    case TBM_SETSEL:
        return set_sel(t, static_cast<SHORT>(LOWORD(lp)), static_cast<SHORT>(HIWORD(lp)), wp != 0);
    case TBM_SETSELSTART:
        return set_sel(t, static_cast<LONG>(lp), t.sel_end, wp != 0);
    case TBM_SETSELEND:
        return set_sel(t, t.sel_start, static_cast<LONG>(lp), wp != 0);
    case TBM_GETSELSTART:
        return t.sel_start;
    case TBM_GETSELEND:
        return t.sel_end;
    case TBM_CLEARSEL:
        return set_sel(t, 0, 0, wp != 0);
    case TBM_SETBUDDY:
        return set_buddy(t, wp != 0, lp);
    case TBM_GETBUDDY:
        return reinterpret_cast<LRESULT>(wp ? t.buddy_start : t.buddy_end);
    default:
        return DefWindowProcA(hwnd, msg, wp, lp);
    }
}

} // namespace

// Registers the "msctls_trackbar32" class once.
void register_trackbar() {
    user::register_system_class(TRACKBAR_CLASSA, trackbar_proc, 0);
}

} // namespace dw::controls
