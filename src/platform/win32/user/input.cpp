// Input from the display: mouse routing with hit tests and capture, keyboard
// messages to the focus, key state, the cursor, hotkeys, and the desktop's
// own requests (activation, moves, close).
#include "internal.h"
#include "queue.h"

#include "win32/internal/cp1252.h"
#include "win32/internal/gdi_support.h"
#include "win32/trace.h"

#include <cstdlib>
#include <map>
#include <optional>

namespace dw::user {

namespace {

BYTE g_keys[256];             // 0x80 down, 0x01 toggled
HWND g_pointer_top = nullptr; // the top-level window the last pointer event hit
HCURSOR g_cursor = nullptr;
int g_cursor_count = 0; // ShowCursor's display count

struct Click {
    HWND hwnd = nullptr;
    UINT message = 0;
    DWORD time = 0;
    POINT pt{};
};
Click g_last_click;

struct Hotkey {
    HWND hwnd;
    int id;
    UINT modifiers;
    UINT vk;
};
std::map<int, Hotkey> g_hotkeys; // by the display's id
int g_next_hotkey = 1;

Window* window_for_surface(display::SurfaceId s) {
    for (HWND h : top_level_order())
        if (Window* w = find(h); w && w->top && w->top->surface == s)
            return w;
    return nullptr;
}

bool contains(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

RECT screen_rect(const Window& w) {
    POINT o = window_origin_on_screen(w);
    return {o.x, o.y, o.x + (w.rect.right - w.rect.left), o.y + (w.rect.bottom - w.rect.top)};
}

// The deepest enabled, visible window under pt whose hit test does not
// report HTTRANSPARENT; disabled children let the point through to their
// parent, as the hardware hit test of Win32 does.
HWND child_from_point(Window& parent, POINT pt, LRESULT& hit) {
    std::vector<HWND> kids = parent.children;
    for (HWND child : kids) {
        Window* c = find(child);
        if (!c || !(c->style & WS_VISIBLE) || (c->style & WS_DISABLED) ||
            !contains(screen_rect(*c), pt))
            continue;
        LRESULT h = call_proc(*c, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
        if (h == HTTRANSPARENT)
            continue;
        if (!find(child))
            return nullptr;
        if (h == HTCLIENT)
            if (HWND deeper = child_from_point(*find(child), pt, hit))
                return deeper;
        hit = h;
        return child;
    }
    return nullptr;
}

HWND hit_window(POINT pt, LRESULT& hit) {
    hit = HTNOWHERE;
    std::vector<HWND> order = top_level_order();
    for (HWND h : order) {
        Window* w = find(h);
        if (!w || !(w->style & WS_VISIBLE) || (w->style & WS_MINIMIZE) ||
            !contains(screen_rect(*w), pt))
            continue;
        LRESULT top_hit = call_proc(*w, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
        if (!(w = find(h)))
            return nullptr;
        if (top_hit == HTTRANSPARENT)
            continue; // a window of this thread that lets the mouse through (a tooltip)
        if (top_hit == HTCLIENT)
            if (HWND child = child_from_point(*w, pt, hit))
                return child;
        hit = top_hit;
        return h;
    }
    return nullptr;
}

// Whether the desktop's focus on w stands for the program's active window:
// w itself, or a pop-up of w's (a magnifier), which the desktop does not
// focus, so that its focus stays on the owner.
bool holds_desktop_focus_of(const Window& w) {
    for (Window* a = find(active_window()); a; a = find(a->owner)) {
        if (a == &w)
            return true;
        if (display::is_managed(kind_for(*a)))
            return false;
    }
    return false;
}

// The wheel turns what lies under the pointer, as the desktop's other
// programs and Win32 since its "scroll inactive windows" setting do, so a
// slider follows the wheel without a click first; a window that leaves it
// to DefWindowProc hands it to its parent. The capture takes it while it
// is held; over a disabled window (a modal dialog's owner) or over nothing
// of ours it goes to the focus, as classic Win32 sent every turn.
HWND wheel_target(POINT pt) {
    if (HWND capture = GetCapture())
        return capture;
    LRESULT hit;
    if (HWND under = hit_window(pt, hit))
        if (IsWindowEnabled(under) && IsWindowEnabled(top_level_of(find(under))->handle))
            return under;
    return GetFocus() ? GetFocus() : active_window();
}

WPARAM mouse_keys(unsigned modifiers) {
    WPARAM k = 0;
    if (g_keys[VK_LBUTTON] & 0x80)
        k |= MK_LBUTTON;
    if (g_keys[VK_RBUTTON] & 0x80)
        k |= MK_RBUTTON;
    if (g_keys[VK_MBUTTON] & 0x80)
        k |= MK_MBUTTON;
    if (modifiers & display::kModShift)
        k |= MK_SHIFT;
    if (modifiers & display::kModControl)
        k |= MK_CONTROL;
    return k;
}

void set_modifier_keys(unsigned modifiers) {
    auto set = [](int vk, bool down) {
        if (down)
            g_keys[vk] |= 0x80;
        else
            g_keys[vk] &= ~0x80;
    };
    set(VK_SHIFT, modifiers & display::kModShift);
    set(VK_CONTROL, modifiers & display::kModControl);
    set(VK_MENU, modifiers & display::kModAlt);
}

void queue_input(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, const display::Event& e) {
    queue().input.push_back(MSG{hwnd, msg, wp, lp, static_cast<DWORD>(e.time_ms), {e.x, e.y}});
}

void send_set_cursor(HWND hwnd, LRESULT hit, UINT mouse_msg) {
    if (Window* w = find(hwnd))
        call_proc(*w, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd),
                  MAKELPARAM(static_cast<WORD>(hit), mouse_msg));
}

UINT button_message(int button, bool down, bool client) {
    static const UINT client_msgs[3][2] = {{WM_LBUTTONUP, WM_LBUTTONDOWN},
                                           {WM_MBUTTONUP, WM_MBUTTONDOWN},
                                           {WM_RBUTTONUP, WM_RBUTTONDOWN}};
    static const UINT nc_msgs[3][2] = {{WM_NCLBUTTONUP, WM_NCLBUTTONDOWN},
                                       {WM_NCLBUTTONUP + 6, WM_NCLBUTTONDOWN + 6}, // NCMBUTTON*
                                       {WM_NCRBUTTONUP, WM_NCRBUTTONDOWN}};
    const int index = button == 1 ? 0 : button == 2 ? 1 : 2;
    return client ? client_msgs[index][down] : nc_msgs[index][down];
}

int button_vk(int button) {
    return button == 1 ? VK_LBUTTON : button == 2 ? VK_MBUTTON : VK_RBUTTON;
}

void handle_pointer(const display::Event& e) {
    const POINT pt{e.x, e.y};
    const bool is_button =
        e.type == display::EventType::ButtonDown || e.type == display::EventType::ButtonUp;
    const bool down = e.type == display::EventType::ButtonDown;
    if (is_button) {
        if (down)
            g_keys[button_vk(e.button)] |= 0x80;
        else
            g_keys[button_vk(e.button)] &= ~0x80;
    }
    set_modifier_keys(e.modifiers);

    HWND target;
    LRESULT hit = HTCLIENT;
    if (HWND cap = GetCapture()) {
        target = cap; // the capture window gets everything, as client input
    } else {
        target = hit_window(pt, hit);
        if (!target)
            return;
    }
    Window* w = find(target);
    if (!w)
        return;
    Window* top = top_level_of(w);
    g_pointer_top = top->handle;
    UINT msg = e.type == display::EventType::PointerMove
                   ? (hit == HTCLIENT ? WM_MOUSEMOVE : WM_NCMOUSEMOVE)
                   : button_message(e.button, down, hit == HTCLIENT);
    if (!GetCapture() && (top->style & WS_DISABLED)) {
        // A disabled window (the owner of a modal dialog) takes no input.
        send_set_cursor(target, HTERROR, is_button ? msg : WM_MOUSEMOVE);
        return;
    }
    if (down && !GetCapture() && top->handle != active_window()) {
        LRESULT r = call_proc(*w, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top->handle),
                              MAKELPARAM(static_cast<WORD>(hit), msg));
        if ((r == MA_ACTIVATE || r == 2 /* MA_ACTIVATEANDEAT */) && find(top->handle) &&
            (top->style & WS_CAPTION) == WS_CAPTION)
            set_active(top->handle, WA_CLICKACTIVE);
        if (r == 2 || r == 4 /* MA_NOACTIVATEANDEAT */)
            return;
        if (!(w = find(target)))
            return;
    }
    if (!GetCapture())
        send_set_cursor(target, hit, is_button ? msg : WM_MOUSEMOVE);
    if (!(w = find(target)))
        return;

    if (down && (w->cls->style & CS_DBLCLKS)) {
        const bool same =
            g_last_click.hwnd == target && g_last_click.message == msg &&
            e.time_ms - g_last_click.time <= GetDoubleClickTime() &&
            std::abs(pt.x - g_last_click.pt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
            std::abs(pt.y - g_last_click.pt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        if (same) {
            g_last_click = {};
            msg += 2; // the ...DBLCLK message follows ...DOWN and ...UP
        } else {
            g_last_click = {target, msg, static_cast<DWORD>(e.time_ms), pt};
        }
    }

    if (hit == HTCLIENT || GetCapture() == target) {
        POINT c = pt;
        ScreenToClient(target, &c);
        if (msg >= WM_NCMOUSEMOVE && msg <= WM_NCMOUSEMOVE + 0x0D) // captured: always client input
            msg = msg - WM_NCMOUSEMOVE + WM_MOUSEMOVE;
        queue_input(target, msg, mouse_keys(e.modifiers),
                    MAKELPARAM(static_cast<WORD>(c.x), static_cast<WORD>(c.y)), e);
    } else {
        queue_input(target, msg, static_cast<WPARAM>(hit),
                    MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)), e);
    }
}

bool is_extended_key(unsigned vk) {
    switch (vk) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_INSERT:
    case VK_DELETE:
    case VK_APPS:
        return true;
    default:
        return false;
    }
}

void handle_key(const display::Event& e) {
    const bool down = e.type == display::EventType::KeyDown;
    const unsigned vk = e.vk & 0xFF;
    set_modifier_keys(e.modifiers);
    if (down) {
        if (!(g_keys[vk] & 0x80))
            g_keys[vk] ^= 0x01;
        g_keys[vk] |= 0x80;
    } else {
        g_keys[vk] &= ~0x80;
    }
    HWND focus = GetFocus();
    HWND target = focus ? focus : active_window();
    if (!target)
        return;
    const bool alt = (e.modifiers & display::kModAlt) != 0;
    // Keys with Alt held, F10, and any key while no window has the focus
    // are system keys, as in Win32.
    const bool sys =
        (alt && !(e.modifiers & display::kModControl)) || vk == VK_F10 || vk == VK_MENU || !focus;
    UINT msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    LPARAM lp = 1;
    if (is_extended_key(vk))
        lp |= 1 << 24;
    if (alt)
        lp |= 1 << 29;
    if (e.repeat || !down)
        lp |= 1 << 30;
    if (!down)
        lp |= static_cast<LPARAM>(1u << 31);
    queue_input(target, msg, vk, lp, e);
    if (down) {
        // WM_CHAR carries the ANSI character. One that the code page lacks
        // types nothing: the window's ANSI text could hold only '?' for it.
        const std::optional<unsigned char> ansi = cp1252::from_unicode(e.ch);
        queue().last_char = ansi.value_or(0);
        queue().last_char_vk = vk;
        // A letter key of a layout the code page cannot type (Cyrillic,
        // Greek) stands for its Latin letter, its virtual key, in mnemonics.
        const bool shift = (e.modifiers & display::kModShift) != 0;
        queue().last_mnemonic =
            e.ch && !ansi && vk >= 'A' && vk <= 'Z' ? (shift ? vk : vk - 'A' + 'a') : 0;
    }
}

} // namespace

void forget_button(int button) {
    g_keys[button_vk(button)] &= ~0x80;
}

void update_cursor_for_pointer() {
    display::Point p = display::current().pointer_position();
    LRESULT hit;
    if (HWND h = hit_window({p.x, p.y}, hit)) {
        g_pointer_top = top_level_of(find(h))->handle;
        send_set_cursor(h, hit, WM_MOUSEMOVE);
    }
}

void unregister_hotkeys_of(HWND hwnd) {
    for (auto it = g_hotkeys.begin(); it != g_hotkeys.end();) {
        if (it->second.hwnd == hwnd) {
            display::current().unregister_hotkey(it->first);
            it = g_hotkeys.erase(it);
        } else {
            ++it;
        }
    }
}

void handle_display_event(const display::Event& e) {
    using display::EventType;
    switch (e.type) {
    case EventType::PointerMove:
    case EventType::ButtonDown:
    case EventType::ButtonUp:
        handle_pointer(e);
        break;
    case EventType::Wheel: {
        HWND target = wheel_target({e.x, e.y});
        if (target)
            queue_input(target, WM_MOUSEWHEEL, MAKEWPARAM(mouse_keys(e.modifiers), e.delta),
                        MAKELPARAM(static_cast<WORD>(e.x), static_cast<WORD>(e.y)), e);
        break;
    }
    case EventType::KeyDown:
    case EventType::KeyUp:
        handle_key(e);
        break;
    case EventType::Hotkey: {
        auto it = g_hotkeys.find(e.hotkey_id);
        if (it != g_hotkeys.end() && find(it->second.hwnd))
            queue().posted.push_back(MSG{it->second.hwnd,
                                         WM_HOTKEY,
                                         static_cast<WPARAM>(it->second.id),
                                         MAKELPARAM(it->second.modifiers, it->second.vk),
                                         static_cast<DWORD>(e.time_ms),
                                         {e.x, e.y}});
        break;
    }
    case EventType::CloseRequest:
        if (Window* w = window_for_surface(e.surface))
            post(w->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    case EventType::Activated:
        if (Window* w = window_for_surface(e.surface);
            w && w->handle != active_window() && !(w->style & WS_DISABLED))
            set_active(w->handle, WA_ACTIVE);
        break;
    case EventType::Deactivated:
        if (Window* w = window_for_surface(e.surface); w && holds_desktop_focus_of(*w))
            app_deactivated();
        break;
    case EventType::Moved:
        if (Window* w = window_for_surface(e.surface)) {
            const RECT& r = w->rect;
            if (r.left != e.rect.left || r.top != e.rect.top || r.right != e.rect.right ||
                r.bottom != e.rect.bottom)
                SetWindowPos(w->handle, nullptr, e.rect.left, e.rect.top, e.rect.width(),
                             e.rect.height(), SWP_NOZORDER | SWP_NOACTIVATE);
        }
        break;
    case EventType::Iconified:
        if (Window* w = window_for_surface(e.surface))
            set_minimized(*w, true);
        break;
    case EventType::Restored:
        if (Window* w = window_for_surface(e.surface))
            set_minimized(*w, false);
        break;
    case EventType::Exposed:
        if (Window* w = window_for_surface(e.surface))
            present_window(*w, {e.rect.left, e.rect.top, e.rect.right, e.rect.bottom});
        break;
    case EventType::DisplayLost:
        DW_TRACE(user, "display lost; quitting");
        post_quit(1);
        break;
    case EventType::ClipboardLost:
    case EventType::None:
        break;
    }
}

void pump_display_events() {
    display::Display& d = display::current();
    display::Event e;
    while (queue().input.empty() && d.next_event(e))
        handle_display_event(e);
}

} // namespace dw::user

using namespace dw::user;

namespace dw::user {

bool translate_key(const MSG* msg, bool mnemonic) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return false;
    Queue& q = queue();
    unsigned ch = 0;
    if (q.last_char_vk == msg->wParam) {
        ch = q.last_char ? q.last_char : mnemonic ? q.last_mnemonic : 0;
        q.last_char = q.last_mnemonic = 0;
        q.last_char_vk = 0;
    }
    if (!ch)
        return false;
    const UINT char_msg = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    q.posted.push_front(MSG{msg->hwnd, char_msg, ch, msg->lParam, msg->time, msg->pt});
    return true;
}

} // namespace dw::user

// A key with Alt is only ever a mnemonic or a command, so a letter of a
// non-Latin layout gives WM_SYSCHAR with its Latin letter; as WM_CHAR it
// would be typed, and gives nothing.
BOOL TranslateMessage(const MSG* msg) {
    return translate_key(msg, msg && msg->message == WM_SYSKEYDOWN) ? TRUE : FALSE;
}

SHORT GetKeyState(int vk) {
    if (vk < 0 || vk > 255)
        return 0;
    // Left/right variants share the state of the generic key.
    int generic = vk;
    if (vk == VK_LSHIFT || vk == VK_RSHIFT)
        generic = VK_SHIFT;
    else if (vk == VK_LCONTROL || vk == VK_RCONTROL)
        generic = VK_CONTROL;
    else if (vk == VK_LMENU || vk == VK_RMENU)
        generic = VK_MENU;
    const BYTE k = g_keys[generic];
    return static_cast<SHORT>(((k & 0x80) ? 0xFF80 : 0) | (k & 0x01));
}

SHORT GetAsyncKeyState(int vk) {
    return static_cast<SHORT>(GetKeyState(vk) & 0x8000);
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR old = g_cursor;
    g_cursor = cursor;
    std::optional<dw::display::Cursor> shape =
        cursor ? dw::gdi::cursor_shape(cursor) : std::optional<dw::display::Cursor>{};
    dw::display::Display& d = dw::display::current();
    // The cursor shows over the capturing window, else over the window the
    // pointer was last seen on (found by the hit test of that event).
    Window* over = top_level_of(find(GetCapture()));
    if (!over)
        over = find(g_pointer_top);
    if (over && over->top)
        d.set_cursor(over->top->surface, shape.value_or(dw::display::Cursor::Arrow));
    return old;
}

HCURSOR GetCursor() {
    return g_cursor;
}

int ShowCursor(BOOL show) {
    return show ? ++g_cursor_count : --g_cursor_count;
}

BOOL GetCursorPos(LPPOINT pt) {
    if (!pt)
        return FALSE;
    dw::display::Point p = dw::display::current().pointer_position();
    *pt = {p.x, p.y};
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    dw::display::current().warp_pointer({x, y});
    return TRUE;
}

BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT vk) {
    if (hwnd && !find_or_fail(hwnd))
        return FALSE;
    for (const auto& [key, h] : g_hotkeys)
        if (h.hwnd == hwnd && h.id == id) {
            SetLastError(ERROR_HOTKEY_ALREADY_REGISTERED);
            return FALSE;
        }
    modifiers &= MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN; // MOD_NOREPEAT is implied
    const int key = g_next_hotkey++;
    if (!dw::display::current().register_hotkey(key, modifiers, vk)) {
        SetLastError(ERROR_HOTKEY_ALREADY_REGISTERED);
        return FALSE;
    }
    g_hotkeys[key] = {hwnd, id, modifiers, vk};
    return TRUE;
}

BOOL UnregisterHotKey(HWND hwnd, int id) {
    for (auto it = g_hotkeys.begin(); it != g_hotkeys.end(); ++it)
        if (it->second.hwnd == hwnd && it->second.id == id) {
            dw::display::current().unregister_hotkey(it->first);
            g_hotkeys.erase(it);
            return TRUE;
        }
    SetLastError(1419); // ERROR_HOTKEY_NOT_REGISTERED
    return FALSE;
}

BOOL MessageBeep(UINT) {
    dw::display::current().beep();
    return TRUE;
}

DWORD GetDoubleClickTime() {
    return 500;
}
