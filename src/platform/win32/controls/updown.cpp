// The "msctls_updown32" window class: a pair of arrow buttons that step a
// value within a range, with a buddy window that can show the value
// (UDS_SETBUDDYINT), take the arrow keys (UDS_ARROWKEYS, by subclassing
// it) and make room for the control (UDS_ALIGNRIGHT, UDS_ALIGNLEFT).
//
// Each step goes as in Win32: the buddy's number is read back first, the
// parent may change or refuse the step through UDN_DELTAPOS, the new value
// is written into the buddy, and WM_VSCROLL (WM_HSCROLL with UDS_HORZ)
// with SB_THUMBPOSITION follows whether or not the value moved. Holding an
// arrow repeats the step on the display's clock with Win32's default
// acceleration: one per step for two seconds, then five, after five
// seconds twenty.
#include "control_parent.h"
#include "control_states.h"
#include "win32/controls.h"
#include "win32/gdi.h"
#include "win32/internal/dpi.h"
#include "win32/internal/glyphs.h"
#include "win32/internal/standard_classes.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

namespace dw::controls {

namespace {

constexpr UINT_PTR kRepeatTimer = 0x55504431; // private to the control
constexpr UINT kFirstRepeatMs = 500;
constexpr UINT kRepeatMs = 100;
// Props on the buddy while it is subclassed for the arrow keys.
constexpr const char* kPrevProcProp = "dw.updown.prev_proc";
constexpr const char* kOwnerProp = "dw.updown.owner";

enum class Part { none, up, down };

struct UpDown {
    HWND hwnd = nullptr;
    // Win32's default range runs from 100 down to 0.
    int min = 100, max = 0, pos = 0;
    HWND buddy = nullptr;
    std::vector<UDACCEL> accel{{0, 1}, {2, 5}, {5, 20}};
    int base = 10;
    Part pressed = Part::none; // the arrow held with the mouse
    bool inside = false;       // the pointer is over the held arrow
    DWORD pressed_at = 0;      // when it was pressed, on the display's clock
    bool dead = false;
};

std::shared_ptr<UpDown> updown_of(HWND hwnd) {
    return ControlStates<UpDown>::all().find(hwnd);
}

DWORD style_of(const UpDown& u) {
    return static_cast<DWORD>(GetWindowLongA(u.hwnd, GWL_STYLE));
}

// ---- Notifications ----

// Everything the up-down tells its parent goes out here, so that the order
// can be read in one place.
LRESULT to_parent(const UpDown& u, UINT msg, WPARAM wp, LPARAM lp) {
    return send_to_parent(u.hwnd, msg, wp, lp);
}

// ---- The value and the buddy's text ----

int low(const UpDown& u) {
    return std::min(u.min, u.max);
}
int high(const UpDown& u) {
    return std::max(u.min, u.max);
}
bool in_range(const UpDown& u, long long v) {
    return v >= low(u) && v <= high(u);
}
int clamp_value(const UpDown& u, long long v) {
    return static_cast<int>(std::clamp<long long>(v, low(u), high(u)));
}

bool sets_buddy_int(const UpDown& u) {
    return (style_of(u) & UDS_SETBUDDYINT) && u.buddy && IsWindow(u.buddy);
}

// The number as UDS_SETBUDDYINT writes it: decimal with thousands
// separators unless UDS_NOTHOUSANDS, or hexadecimal in base 16.
std::string format_value(const UpDown& u, int v) {
    char buf[32];
    if (u.base == 16) {
        std::snprintf(buf, sizeof buf, "0x%04X", static_cast<unsigned>(v));
        return buf;
    }
    std::snprintf(buf, sizeof buf, "%lld", std::llabs(static_cast<long long>(v)));
    std::string digits = buf;
    if (!(style_of(u) & UDS_NOTHOUSANDS))
        for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
            digits.insert(static_cast<size_t>(i), 1, ',');
    return v < 0 ? "-" + digits : digits;
}

// Takes the buddy's number as the value when it is one and within the
// range, as Win32 does before each step; false otherwise.
bool read_buddy(UpDown& u) {
    if (!sets_buddy_int(u))
        return false;
    char text[64] = {};
    GetWindowTextA(u.buddy, text, sizeof text);
    std::string s;
    for (const char* p = text; *p; ++p)
        if (*p != ',')
            s += *p;
    if (s.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, u.base == 16 ? 16 : 10);
    if (errno || end == s.c_str() || *end || !in_range(u, v))
        return false;
    u.pos = static_cast<int>(v);
    return true;
}

// Writes the value into the buddy unless its text says so already.
void write_buddy(const UpDown& u) {
    if (!sets_buddy_int(u))
        return;
    const std::string text = format_value(u, u.pos);
    char old[64] = {};
    GetWindowTextA(u.buddy, old, sizeof old);
    if (text != old)
        SetWindowTextA(u.buddy, text.c_str());
}

// ---- Stepping ----

int increment(const UpDown& u, DWORD held_ms) {
    int inc = 1;
    for (const UDACCEL& a : u.accel)
        if (static_cast<unsigned long long>(a.nSec) * 1000 <= held_ms)
            inc = static_cast<int>(std::min<UINT>(a.nInc, 0x7FFFFFFF));
    return inc;
}

// One step up (toward the maximum) or down. False when the control did
// not survive its notifications.
bool step(UpDown& u, bool up, int inc) {
    read_buddy(u);
    NMUPDOWN nm{};
    nm.hdr.hwndFrom = u.hwnd;
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(u.hwnd));
    nm.hdr.code = UDN_DELTAPOS;
    nm.iPos = u.pos;
    nm.iDelta = (up ? inc : -inc) * (u.max < u.min ? -1 : 1);
    const bool refused = to_parent(u, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm)) != 0;
    if (u.dead)
        return false;
    if (!refused) {
        long long next = static_cast<long long>(u.pos) + nm.iDelta;
        if (!in_range(u, next) && (style_of(u) & UDS_WRAP))
            next = next > high(u) ? low(u) : high(u);
        next = clamp_value(u, next);
        if (next != u.pos) {
            u.pos = static_cast<int>(next);
            write_buddy(u);
            if (u.dead)
                return false;
        }
    }
    const UINT msg = (style_of(u) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
    to_parent(u, msg, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(u.pos)),
              reinterpret_cast<LPARAM>(u.hwnd));
    return !u.dead;
}

// ---- The buddy ----

bool has_buddy_border(const UpDown& u) {
    return u.buddy && IsWindow(u.buddy) && (style_of(u) & (UDS_ALIGNLEFT | UDS_ALIGNRIGHT)) &&
           (GetWindowLongA(u.buddy, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
}

// Puts the control inside the buddy's right (or left) edge, the buddy
// shrunk to make room. The control keeps its own width and takes the
// buddy's height; over a buddy with a client edge it covers that edge's
// side and draws it itself, so that the two look like one field.
void align_to_buddy(UpDown& u) {
    const DWORD style = style_of(u);
    if (!(style & (UDS_ALIGNLEFT | UDS_ALIGNRIGHT)) || !u.buddy || !IsWindow(u.buddy))
        return;
    RECT b, self;
    GetWindowRect(u.buddy, &b);
    GetWindowRect(u.hwnd, &self);
    HWND buddy_parent = GetParent(u.buddy);
    MapWindowPoints(nullptr, buddy_parent, reinterpret_cast<POINT*>(&b), 2);
    int width = self.right - self.left;
    if (width <= 0)
        width = GetSystemMetrics(SM_CXVSCROLL);
    const int overlap = has_buddy_border(u) ? GetSystemMetrics(SM_CXEDGE) : 0;
    int x;
    if (style & UDS_ALIGNLEFT) {
        x = b.left;
        b.left += width - overlap;
    } else {
        x = b.right - width;
        b.right -= width - overlap;
    }
    b.right = std::max(b.right, b.left);
    SetWindowPos(u.buddy, nullptr, b.left, b.top, b.right - b.left, b.bottom - b.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    POINT at{x, b.top};
    MapWindowPoints(buddy_parent, GetParent(u.hwnd), &at, 1);
    SetWindowPos(u.hwnd, nullptr, at.x, at.y, width, b.bottom - b.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // Siblings here always clip the ones below them, so the control goes
    // right above its buddy to show over the edge they share; in Win32 it
    // stays below and wins only by painting later. Not being a tab stop,
    // it changes no tab order by that.
    if (overlap && GetParent(u.hwnd) == buddy_parent) {
        HWND above = GetWindow(u.buddy, GW_HWNDPREV);
        if (above != u.hwnd)
            SetWindowPos(u.hwnd, above ? above : HWND_TOP, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

LRESULT CALLBACK buddy_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

void subclass_buddy(UpDown& u) {
    if (!(style_of(u) & UDS_ARROWKEYS) || !u.buddy || !IsWindow(u.buddy))
        return;
    if (GetPropA(u.buddy, kPrevProcProp) == nullptr) {
        const LONG_PTR prev =
            SetWindowLongPtrA(u.buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&buddy_proc));
        SetPropA(u.buddy, kPrevProcProp, reinterpret_cast<HANDLE>(prev));
    }
    SetPropA(u.buddy, kOwnerProp, u.hwnd);
}

// Takes the control out of the buddy's procedure chain, or, when somebody
// subclassed the buddy after it, only stops acting on the keys.
void release_buddy(HWND buddy, HWND owner) {
    if (!buddy || !IsWindow(buddy) || GetPropA(buddy, kOwnerProp) != owner)
        return;
    RemovePropA(buddy, kOwnerProp);
    if (GetWindowLongPtrA(buddy, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&buddy_proc)) {
        SetWindowLongPtrA(buddy, GWLP_WNDPROC,
                          reinterpret_cast<LONG_PTR>(GetPropA(buddy, kPrevProcProp)));
        RemovePropA(buddy, kPrevProcProp);
    }
}

LRESULT set_buddy(UpDown& u, HWND buddy) {
    HWND old = u.buddy;
    release_buddy(old, u.hwnd);
    u.buddy = buddy && buddy != u.hwnd && IsWindow(buddy) ? buddy : nullptr;
    subclass_buddy(u);
    align_to_buddy(u);
    InvalidateRect(u.hwnd, nullptr, TRUE);
    return reinterpret_cast<LRESULT>(old);
}

// Up and Down in the buddy step the value; everything else goes on down
// the buddy's own chain.
LRESULT CALLBACK buddy_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    const auto prev = reinterpret_cast<WNDPROC>(GetPropA(hwnd, kPrevProcProp));
    HWND owner = static_cast<HWND>(GetPropA(hwnd, kOwnerProp));
    if (msg == WM_KEYDOWN && (wp == VK_UP || wp == VK_DOWN) && owner && IsWindowEnabled(owner))
        if (std::shared_ptr<UpDown> u = updown_of(owner)) {
            step(*u, wp == VK_UP, increment(*u, 0));
            return 0;
        }
    const LRESULT r =
        prev ? CallWindowProcA(prev, hwnd, msg, wp, lp) : DefWindowProcA(hwnd, msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        RemovePropA(hwnd, kOwnerProp);
        RemovePropA(hwnd, kPrevProcProp);
    }
    return r;
}

// ---- Mouse ----

RECT part_rect(const UpDown& u, Part part) {
    RECT r;
    GetClientRect(u.hwnd, &r);
    if (has_buddy_border(u)) {
        // Inside the buddy's sunken edge, which the control draws on its side.
        const int edge = GetSystemMetrics(SM_CXEDGE);
        const bool left = (style_of(u) & UDS_ALIGNLEFT) != 0;
        r = {r.left + (left ? edge : 0), r.top + edge, r.right - (left ? 0 : edge),
             r.bottom - edge};
    }
    if (style_of(u) & UDS_HORZ) {
        const int mid = r.left + (r.right - r.left) / 2;
        // Left is down, right is up.
        return part == Part::up ? RECT{mid, r.top, r.right, r.bottom}
                                : RECT{r.left, r.top, mid, r.bottom};
    }
    const int mid = r.top + (r.bottom - r.top) / 2;
    return part == Part::up ? RECT{r.left, r.top, r.right, mid}
                            : RECT{r.left, mid, r.right, r.bottom};
}

Part part_at(const UpDown& u, POINT p) {
    for (Part part : {Part::up, Part::down}) {
        const RECT r = part_rect(u, part);
        if (PtInRect(&r, p))
            return part;
    }
    return Part::none;
}

void on_button_down(UpDown& u, POINT p) {
    const Part part = part_at(u, p);
    if (part == Part::none || u.pressed != Part::none)
        return;
    char cls[8] = {};
    if (u.buddy && GetClassNameA(u.buddy, cls, sizeof cls) && strcasecmp(cls, "Edit") == 0)
        SetFocus(u.buddy); // the value is typed there: the field keeps the focus
    if (u.dead)
        return;
    SetCapture(u.hwnd);
    u.pressed = part;
    u.inside = true;
    u.pressed_at = GetTickCount();
    InvalidateRect(u.hwnd, nullptr, FALSE);
    SetTimer(u.hwnd, kRepeatTimer, kFirstRepeatMs, nullptr);
    step(u, part == Part::up, increment(u, 0));
}

void on_mouse_move(UpDown& u, POINT p) {
    if (u.pressed == Part::none)
        return;
    const bool inside = part_at(u, p) == u.pressed;
    if (inside != u.inside) {
        u.inside = inside;
        InvalidateRect(u.hwnd, nullptr, FALSE);
    }
}

void on_repeat(UpDown& u) {
    if (u.pressed == Part::none) {
        KillTimer(u.hwnd, kRepeatTimer);
        return;
    }
    SetTimer(u.hwnd, kRepeatTimer, kRepeatMs, nullptr);
    if (u.inside)
        step(u, u.pressed == Part::up, increment(u, GetTickCount() - u.pressed_at));
}

void end_press(UpDown& u, bool notify_end) {
    if (u.pressed == Part::none)
        return;
    u.pressed = Part::none;
    KillTimer(u.hwnd, kRepeatTimer);
    InvalidateRect(u.hwnd, nullptr, FALSE);
    if (notify_end) {
        const UINT msg = (style_of(u) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
        to_parent(u, msg, MAKEWPARAM(SB_ENDSCROLL, static_cast<WORD>(u.pos)),
                  reinterpret_cast<LPARAM>(u.hwnd));
    }
    if (!u.dead && GetCapture() == u.hwnd)
        ReleaseCapture();
}

// ---- Painting ----

// The arrow: as many rows as fit the button less its edge, at most four at
// 96 DPI, centred and moved by a stroke while pushed; disabled, embossed.
void draw_glyph(HDC dc, const RECT& r, Part part, bool horizontal, bool pushed, bool enabled) {
    const int w = r.right - r.left, h = r.bottom - r.top, line = dpi::stroke();
    const int rows = std::clamp((std::min(w, h) - 2 * line) / 2, 1, dpi::scale(4));
    const int cx = r.left + (w - 1) / 2 + (pushed ? line : 0),
              cy = r.top + (h - 1) / 2 + (pushed ? line : 0);
    POINT tip;
    gdi::ArrowDirection direction;
    if (!horizontal) {
        tip = {cx, part == Part::up ? cy - rows / 2 : cy + rows / 2};
        direction = part == Part::up ? gdi::ArrowDirection::up : gdi::ArrowDirection::down;
    } else {
        tip = {part == Part::up ? cx + rows / 2 : cx - rows / 2, cy};
        direction = part == Part::up ? gdi::ArrowDirection::right : gdi::ArrowDirection::left;
    }
    if (!enabled)
        gdi::draw_arrow(dc, {tip.x + line, tip.y + line}, rows, direction,
                        GetSysColor(COLOR_BTNHIGHLIGHT));
    gdi::draw_arrow(dc, tip, rows, direction,
                    GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
}

void draw_part(const UpDown& u, HDC dc, Part part, bool enabled) {
    RECT r = part_rect(u, part);
    const bool pushed = u.pressed == part && u.inside;
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    RECT edge = r;
    DrawEdge(dc, &edge, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | (pushed ? BF_FLAT : 0));
    draw_glyph(dc, r, part, (style_of(u) & UDS_HORZ) != 0, pushed, enabled);
}

void paint(const UpDown& u, HDC dc) {
    RECT client;
    GetClientRect(u.hwnd, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    if (has_buddy_border(u)) {
        const UINT side = (style_of(u) & UDS_ALIGNLEFT) ? BF_LEFT : BF_RIGHT;
        DrawEdge(dc, &client, EDGE_SUNKEN, BF_TOP | BF_BOTTOM | side);
    }
    const bool enabled = !(style_of(u) & WS_DISABLED);
    draw_part(u, dc, Part::up, enabled);
    draw_part(u, dc, Part::down, enabled);
}

// ---- Messages with values ----

LRESULT set_pos(UpDown& u, long long v) {
    const int old = u.pos;
    u.pos = clamp_value(u, v);
    write_buddy(u);
    return old;
}

// UDM_GETPOS and UDM_GETPOS32 read the buddy back; an unreadable number
// or a missing buddy is an error, and the value stays.
int get_pos(UpDown& u, bool& error) {
    error = false;
    if (!u.buddy || !IsWindow(u.buddy))
        error = true;
    else if (style_of(u) & UDS_SETBUDDYINT)
        error = !read_buddy(u);
    return u.pos;
}

LRESULT set_accel(UpDown& u, WPARAM count, LPARAM lp) {
    const auto* table = reinterpret_cast<const UDACCEL*>(lp);
    if (!table || count == 0 || count > 64)
        return FALSE;
    u.accel.assign(table, table + count);
    return TRUE;
}

LRESULT get_accel(const UpDown& u, WPARAM count, LPARAM lp) {
    if (auto* out = reinterpret_cast<UDACCEL*>(lp))
        std::copy_n(u.accel.begin(), std::min<size_t>(count, u.accel.size()), out);
    return static_cast<LRESULT>(u.accel.size());
}

LRESULT on_nc_create(HWND hwnd, WPARAM wp, LPARAM lp) {
    ControlStates<UpDown>::all().create(hwnd);
    return DefWindowProcA(hwnd, WM_NCCREATE, wp, lp);
}

// UDS_AUTOBUDDY takes the window before this one in the z-order, which in
// a dialog is the control before it in the template.
void on_create(UpDown& u) {
    if (style_of(u) & UDS_AUTOBUDDY)
        set_buddy(u, GetWindow(u.hwnd, GW_HWNDPREV));
}

void on_nc_destroy(HWND hwnd) {
    if (auto u = updown_of(hwnd))
        release_buddy(u->buddy, hwnd);
    ControlStates<UpDown>::all().destroy(hwnd);
}

// ---- The window procedure ----

LRESULT CALLBACK updown_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE)
        return on_nc_create(hwnd, wp, lp);
    // Held for the whole call, so that a parent that destroys the control
    // from a notification leaves the state alive until the call returns.
    std::shared_ptr<UpDown> keep = updown_of(hwnd);
    if (!keep)
        return DefWindowProcA(hwnd, msg, wp, lp);
    UpDown& u = *keep;
    switch (msg) {
    case WM_CREATE:
        on_create(u);
        return 0;
    case WM_NCDESTROY:
        on_nc_destroy(hwnd);
        return DefWindowProcA(hwnd, msg, wp, lp);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (dc)
            paint(u, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_ENABLE:
    case WM_SIZE:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (IsWindowEnabled(hwnd))
            on_button_down(u, {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        return 0;
    case WM_MOUSEMOVE:
        on_mouse_move(u, {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        return 0;
    case WM_LBUTTONUP:
        end_press(u, true);
        return 0;
    case WM_CAPTURECHANGED:
        end_press(u, false);
        return 0;
    case WM_TIMER:
        if (wp != kRepeatTimer)
            return DefWindowProcA(hwnd, msg, wp, lp);
        on_repeat(u);
        return 0;
    case WM_KEYDOWN:
        if ((style_of(u) & UDS_ARROWKEYS) && (wp == VK_UP || wp == VK_DOWN))
            step(u, wp == VK_UP, increment(u, 0));
        return 0;
    case UDM_SETRANGE:
        u.max = static_cast<SHORT>(LOWORD(lp));
        u.min = static_cast<SHORT>(HIWORD(lp));
        return 0;
    case UDM_GETRANGE:
        return MAKELONG(u.max, u.min);
    case UDM_SETRANGE32:
        u.min = static_cast<int>(wp);
        u.max = static_cast<int>(lp);
        return 0;
    case UDM_GETRANGE32:
        if (auto* p = reinterpret_cast<int*>(wp))
            *p = u.min;
        if (auto* p = reinterpret_cast<int*>(lp))
            *p = u.max;
        return 0;
    case UDM_SETPOS:
        return set_pos(u, static_cast<SHORT>(LOWORD(lp)));
    case UDM_SETPOS32:
        return set_pos(u, static_cast<int>(lp));
    case UDM_GETPOS: {
        bool error;
        const int v = get_pos(u, error);
        return MAKELONG(v, error ? 1 : 0);
    }
    case UDM_GETPOS32: {
        bool error;
        const int v = get_pos(u, error);
        if (auto* p = reinterpret_cast<BOOL*>(lp))
            *p = error ? TRUE : FALSE;
        return v;
    }
    case UDM_SETBUDDY:
        return set_buddy(u, reinterpret_cast<HWND>(wp));
    case UDM_GETBUDDY:
        return reinterpret_cast<LRESULT>(u.buddy);
    case UDM_SETACCEL:
        return set_accel(u, wp, lp);
    case UDM_GETACCEL:
        return get_accel(u, wp, lp);
    case UDM_SETBASE: {
        if (wp != 10 && wp != 16)
            return 0;
        const int old = u.base;
        u.base = static_cast<int>(wp);
        return old;
    }
    case UDM_GETBASE:
        return u.base;
    default:
        return DefWindowProcA(hwnd, msg, wp, lp);
    }
}

} // namespace

// Registers the "msctls_updown32" class once.
void register_updown() {
    user::register_system_class(UPDOWN_CLASSA, updown_proc, 0);
}

} // namespace dw::controls
