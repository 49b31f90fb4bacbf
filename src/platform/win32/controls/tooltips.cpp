// "tooltips_class32": a topmost popup that shows a tool's text after the
// pointer rests over the tool. The owner relays its mouse messages
// (TTM_RELAYEVENT), or the tooltip subclasses the tool window itself
// (TTF_SUBCLASS). The initial, auto-pop and reshow delays run as timers on
// the display clock.
#include "control_parent.h"
#include "control_states.h"
#include "win32/controls.h"
#include "win32/gdi.h"
#include "win32/internal/dpi.h"
#include "win32/internal/glyphs.h"
#include "win32/internal/standard_classes.h"
#include "win32/resources.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dw::controls {

namespace {

constexpr UINT_PTR kShowTimer = 1;  // the initial or reshow delay
constexpr UINT_PTR kPopTimer = 2;   // the auto-pop delay
constexpr UINT_PTR kLeaveTimer = 3; // watches for the pointer leaving the tool
constexpr UINT kLeavePollMs = 100;
constexpr int kMargin = 2; // between the frame and the text, at 96 DPI
constexpr int kBelowPointer =
    20;                     // where a tip at the pointer goes, below the cursor's tip, at 96 DPI
constexpr int kToolGap = 2; // between a tool and a tip centred on it, at 96 DPI

enum class TextKind { String, Resource, Callback };

struct Tool {
    UINT flags = 0;
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    RECT rect{0, 0, 0, 0};
    HINSTANCE hinst = nullptr;
    TextKind kind = TextKind::String;
    std::string text;
    UINT resource = 0;
    LPARAM lparam = 0;

    HWND window() const { return (flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(id) : hwnd; }
};

struct Tooltip {
    HWND hwnd = nullptr;
    std::vector<Tool> tools;
    int hot = -1;   // the tool under the pointer
    int shown = -1; // the tool whose tip is showing
    bool active = true;
    HFONT font = nullptr;
    UINT initial = 0, autopop = 0, reshow = 0;
    int max_width = -1;
    std::string text; // what the tip shows
    bool dead = false;
};

std::shared_ptr<Tooltip> tooltip_of(HWND hwnd) {
    return ControlStates<Tooltip>::all().find(hwnd);
}

// ---- Subclassed tool windows (TTF_SUBCLASS) ----

struct Subclass {
    WNDPROC old = nullptr;
    std::vector<HWND> tips;
};

std::map<HWND, Subclass>& subclassed() {
    static std::map<HWND, Subclass> m;
    return m;
}

bool is_mouse(UINT m) {
    return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST && m != WM_MOUSEWHEEL;
}

LRESULT CALLBACK subclass_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto it = subclassed().find(hwnd);
    if (it == subclassed().end())
        return DefWindowProcA(hwnd, msg, wp, lp);
    const WNDPROC old = it->second.old;
    if (is_mouse(msg)) {
        MSG m{hwnd, msg, wp, lp, static_cast<DWORD>(GetMessageTime()), {0, 0}};
        GetCursorPos(&m.pt);
        const std::vector<HWND> tips = it->second.tips;
        for (HWND tip : tips)
            if (IsWindow(tip))
                SendMessageA(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
    }
    if (msg == WM_NCDESTROY)
        subclassed().erase(hwnd);
    return CallWindowProcA(old, hwnd, msg, wp, lp);
}

void subclass(HWND window, HWND tip) {
    if (!IsWindow(window))
        return;
    auto it = subclassed().find(window);
    if (it == subclassed().end()) {
        Subclass s;
        s.old = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&subclass_proc)));
        it = subclassed().emplace(window, s).first;
    }
    it->second.tips.push_back(tip);
}

void unsubclass(HWND window, HWND tip) {
    auto it = subclassed().find(window);
    if (it == subclassed().end())
        return;
    auto& tips = it->second.tips;
    if (auto t = std::find(tips.begin(), tips.end(), tip); t != tips.end())
        tips.erase(t);
    // The old procedure comes back only while ours is still the window's
    // own; a later subclasser keeps calling through ours, which then just
    // forwards.
    if (tips.empty() && IsWindow(window) &&
        GetWindowLongPtrA(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&subclass_proc)) {
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.old));
        subclassed().erase(it);
    }
}

// ---- Tools ----

void set_text(Tool& t, LPSTR text, HINSTANCE hinst) {
    t.hinst = hinst;
    t.text.clear();
    if (text == LPSTR_TEXTCALLBACKA) {
        t.kind = TextKind::Callback;
    } else if (text && IS_INTRESOURCE(text)) {
        t.kind = TextKind::Resource;
        t.resource = LOWORD(reinterpret_cast<ULONG_PTR>(text));
    } else {
        t.kind = TextKind::String;
        if (text)
            t.text = text;
    }
}

int find_tool(const Tooltip& tt, const TOOLINFOA* info) {
    if (!info || info->cbSize < TTTOOLINFOA_V1_SIZE)
        return -1;
    for (size_t i = 0; i < tt.tools.size(); ++i)
        if (tt.tools[i].hwnd == info->hwnd && tt.tools[i].id == info->uId)
            return static_cast<int>(i);
    return -1;
}

// The tool's area on the screen.
RECT tool_screen_rect(const Tool& t) {
    RECT r{0, 0, 0, 0};
    if (t.flags & TTF_IDISHWND) {
        GetWindowRect(reinterpret_cast<HWND>(t.id), &r);
        return r;
    }
    r = t.rect;
    MapWindowPoints(t.hwnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The tool under a relayed message's point. Rectangle tools come first, as
// in Win32. A window tool matches its own messages, and also its parent's
// messages over it: a disabled control's mouse messages go to its parent,
// and Win32 still shows the control's tip.
int hit(const Tooltip& tt, HWND hwnd, POINT client) {
    for (size_t i = 0; i < tt.tools.size(); ++i) {
        const Tool& t = tt.tools[i];
        if (!(t.flags & TTF_IDISHWND) && t.hwnd == hwnd && PtInRect(&t.rect, client))
            return static_cast<int>(i);
    }
    POINT screen = client;
    ClientToScreen(hwnd, &screen);
    for (size_t i = 0; i < tt.tools.size(); ++i) {
        const Tool& t = tt.tools[i];
        if (!(t.flags & TTF_IDISHWND))
            continue;
        const HWND window = reinterpret_cast<HWND>(t.id);
        if (window == hwnd)
            return static_cast<int>(i);
        RECT r = tool_screen_rect(t);
        if (t.hwnd == hwnd && IsWindowVisible(window) && PtInRect(&r, screen))
            return static_cast<int>(i);
    }
    return -1;
}

bool pointer_in(const Tool& t) {
    if (!IsWindow(t.window()))
        return false;
    POINT p;
    GetCursorPos(&p);
    RECT r = tool_screen_rect(t);
    return PtInRect(&r, p) != FALSE;
}

// Every notification goes out here, so that their order can be read in one
// place: to the tool's window rather than the tooltip's parent or owner,
// with the tool's id, as in Win32.
LRESULT notify(Tooltip& tt, const Tool& t, NMHDR& hdr) {
    hdr.hwndFrom = tt.hwnd;
    hdr.idFrom = t.id;
    return send_from(tt.hwnd, t.hwnd, WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(&hdr));
}

void notify_code(Tooltip& tt, const Tool& t, UINT code) {
    NMHDR hdr{};
    hdr.code = code;
    notify(tt, t, hdr);
}

std::string load_string(HINSTANCE hinst, UINT id) {
    char buf[1024];
    const int n = LoadStringA(hinst, id, buf, sizeof buf);
    return std::string(buf, static_cast<size_t>(std::max(n, 0)));
}

// Asks the tool's window for the text (TTN_GETDISPINFOA): the answer is a
// string resource (MAKEINTRESOURCE with hinst), a pointer, or szText filled
// in. With TTF_DI_SETITEM the tool keeps the answer.
std::string ask_text(Tooltip& tt, int index) {
    const Tool snapshot = tt.tools[static_cast<size_t>(index)];
    NMTTDISPINFOA info{};
    info.hdr.code = TTN_GETDISPINFOA;
    info.lpszText = info.szText;
    info.uFlags = snapshot.flags;
    info.lParam = snapshot.lparam;
    notify(tt, snapshot, info.hdr);
    std::string text;
    if (!info.lpszText || info.lpszText == LPSTR_TEXTCALLBACKA)
        text.clear(); // a callback answering with a callback has no text
    else if (IS_INTRESOURCE(info.lpszText))
        text = load_string(info.hinst, LOWORD(reinterpret_cast<ULONG_PTR>(info.lpszText)));
    else if (info.lpszText == info.szText)
        text.assign(info.szText, strnlen(info.szText, sizeof info.szText));
    else
        text = info.lpszText;
    if (info.uFlags & TTF_DI_SETITEM) {
        // The handler may have removed tools: find this one again.
        for (Tool& t : tt.tools)
            if (t.hwnd == snapshot.hwnd && t.id == snapshot.id) {
                if (IS_INTRESOURCE(info.lpszText) && info.lpszText)
                    set_text(t, info.lpszText, info.hinst);
                else
                    set_text(t, const_cast<LPSTR>(text.c_str()), nullptr);
            }
    }
    return text;
}

std::string text_of(Tooltip& tt, int index) {
    const Tool& t = tt.tools[static_cast<size_t>(index)];
    switch (t.kind) {
    case TextKind::String:
        return t.text;
    case TextKind::Resource:
        return load_string(t.hinst, t.resource);
    case TextKind::Callback:
        return ask_text(tt, index);
    }
    return {};
}

// ---- Showing and hiding ----

// From the window's edge to the text: the frame's stroke and the margin.
int padding() {
    return dpi::stroke() + dpi::scale(kMargin);
}

UINT draw_format(HWND self, const Tooltip& tt) {
    // Without TTS_NOPREFIX the '&' characters are taken out, not underlined.
    const bool no_prefix = (GetWindowLongA(self, GWL_STYLE) & TTS_NOPREFIX) != 0;
    return (no_prefix ? DT_NOPREFIX : DT_HIDEPREFIX) |
           (tt.max_width > 0 ? DT_WORDBREAK : DT_SINGLELINE);
}

HFONT font_of(const Tooltip& tt) {
    return tt.font ? tt.font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

SIZE measure(const Tooltip& tt) {
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, font_of(tt));
    RECT r{0, 0, tt.max_width > 0 ? tt.max_width : 0, 0};
    DrawTextA(hdc, tt.text.c_str(), static_cast<int>(tt.text.size()), &r,
              draw_format(tt.hwnd, tt) | DT_CALCRECT);
    SelectObject(hdc, old);
    DeleteDC(hdc);
    return {r.right - r.left + 2 * padding(), r.bottom - r.top + 2 * padding()};
}

// Centred below the tool with TTF_CENTERTIP, else below the pointer; above
// instead when there is no room below, and always inside the screen.
POINT placement(const Tool& t, SIZE size) {
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    const int gap = dpi::scale(kToolGap);
    POINT at;
    if (t.flags & TTF_CENTERTIP) {
        const RECT r = tool_screen_rect(t);
        at = {(r.left + r.right - size.cx) / 2, r.bottom + gap};
        if (at.y + size.cy > sh)
            at.y = r.top - size.cy - gap;
    } else {
        POINT p;
        GetCursorPos(&p);
        at = {p.x, p.y + dpi::scale(kBelowPointer)};
        if (at.y + size.cy > sh)
            at.y = p.y - size.cy - gap;
    }
    at.x = std::clamp<int>(at.x, 0, std::max<int>(0, sw - size.cx));
    at.y = std::clamp<int>(at.y, 0, std::max<int>(0, sh - size.cy));
    return at;
}

void hide(Tooltip& tt) {
    KillTimer(tt.hwnd, kPopTimer);
    if (tt.shown < 0)
        return;
    const Tool t = tt.tools[static_cast<size_t>(tt.shown)];
    tt.shown = -1;
    ShowWindow(tt.hwnd, SW_HIDE);
    notify_code(tt, t, TTN_POP);
}

// Forgets the tool under the pointer: nothing shows until the pointer
// comes to a tool again.
void leave(Tooltip& tt) {
    hide(tt);
    tt.hot = -1;
    KillTimer(tt.hwnd, kShowTimer);
    KillTimer(tt.hwnd, kLeaveTimer);
}

bool owner_active(const Tool& t, HWND self) {
    if (GetWindowLongA(self, GWL_STYLE) & TTS_ALWAYSTIP)
        return true;
    HWND active = GetActiveWindow();
    return active && GetAncestor(t.hwnd, GA_ROOT) == active;
}

void show(Tooltip& tt) {
    KillTimer(tt.hwnd, kShowTimer);
    if (tt.hot < 0 || !tt.active)
        return;
    const int index = tt.hot;
    if (!pointer_in(tt.tools[static_cast<size_t>(index)])) {
        leave(tt);
        return;
    }
    if (!owner_active(tt.tools[static_cast<size_t>(index)], tt.hwnd))
        return;
    std::string text = text_of(tt, index);
    if (tt.dead || tt.hot != index || index >= static_cast<int>(tt.tools.size()))
        return; // the answer changed the tools, or destroyed the tooltip
    if (text.empty())
        return; // an empty text shows no tip
    tt.text = std::move(text);
    const Tool& t = tt.tools[static_cast<size_t>(index)];
    const SIZE size = measure(tt);
    const POINT at = placement(t, size);
    tt.shown = index;
    SetWindowPos(tt.hwnd, HWND_TOPMOST, at.x, at.y, size.cx, size.cy,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // The tip's window carries its text as its title too, so that the
    // desktop (and a screen reader) can tell what it says.
    DefWindowProcA(tt.hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(tt.text.c_str()));
    InvalidateRect(tt.hwnd, nullptr, TRUE);
    SetTimer(tt.hwnd, kPopTimer, tt.autopop, nullptr);
    notify_code(tt, tt.tools[static_cast<size_t>(index)], TTN_SHOW);
}

void pointer_moved(Tooltip& tt, int tool) {
    if (tool == tt.hot)
        return;
    const bool was_showing = tt.shown >= 0;
    hide(tt);
    if (tt.dead)
        return;
    tt.hot = tool;
    KillTimer(tt.hwnd, kShowTimer);
    if (tool < 0) {
        KillTimer(tt.hwnd, kLeaveTimer);
        return;
    }
    // Moving straight from one tip to another tool shows the next tip soon.
    SetTimer(tt.hwnd, kShowTimer, was_showing ? tt.reshow : tt.initial, nullptr);
    SetTimer(tt.hwnd, kLeaveTimer, kLeavePollMs, nullptr);
}

LRESULT relay(Tooltip& tt, const MSG* m) {
    if (!m || !tt.active)
        return 0;
    switch (m->message) {
    case WM_MOUSEMOVE:
        pointer_moved(tt, hit(tt, m->hwnd, {GET_X_LPARAM(m->lParam), GET_Y_LPARAM(m->lParam)}));
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
        // A click pops the tip; it comes back only after the pointer has
        // left the tool.
        hide(tt);
        KillTimer(tt.hwnd, kShowTimer);
        break;
    default:
        break;
    }
    return 0;
}

// ---- Messages ----

LRESULT add_tool(Tooltip& tt, const TOOLINFOA* info) {
    if (!info || info->cbSize < TTTOOLINFOA_V1_SIZE)
        return FALSE;
    Tool t;
    t.flags = info->uFlags;
    t.hwnd = info->hwnd;
    t.id = info->uId;
    t.rect = info->rect;
    if (info->cbSize >= TTTOOLINFOA_V2_SIZE)
        t.lparam = info->lParam;
    set_text(t, info->lpszText, info->hinst);
    if (t.flags & TTF_SUBCLASS)
        subclass(t.window(), tt.hwnd);
    tt.tools.push_back(std::move(t));
    return TRUE;
}

void del_tool(Tooltip& tt, const TOOLINFOA* info) {
    const int i = find_tool(tt, info);
    if (i < 0)
        return;
    if (tt.hot == i)
        leave(tt);
    else if (tt.shown == i)
        hide(tt);
    const Tool t = tt.tools[static_cast<size_t>(i)];
    tt.tools.erase(tt.tools.begin() + i);
    if (tt.hot > i)
        --tt.hot;
    if (tt.shown > i)
        --tt.shown;
    if (t.flags & TTF_SUBCLASS)
        unsubclass(t.window(), tt.hwnd);
}

void update_text(Tooltip& tt, const TOOLINFOA* info) {
    const int i = find_tool(tt, info);
    if (i < 0)
        return;
    set_text(tt.tools[static_cast<size_t>(i)], info->lpszText, info->hinst);
    if (tt.shown != i)
        return;
    std::string text = text_of(tt, i);
    if (tt.dead || tt.shown != i)
        return;
    if (text.empty()) {
        hide(tt);
        return;
    }
    tt.text = std::move(text);
    const SIZE size = measure(tt);
    SetWindowPos(tt.hwnd, nullptr, 0, 0, size.cx, size.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(tt.hwnd, nullptr, TRUE);
}

// TTM_SETDELAYTIME: a negative time restores the default, which follows
// the double-click time as in Win32.
void set_delay(Tooltip& tt, WPARAM which, LPARAM lp) {
    const int value = static_cast<SHORT>(LOWORD(lp));
    const UINT base = GetDoubleClickTime();
    const UINT t = value < 0 ? base : static_cast<UINT>(value);
    switch (which) {
    case TTDT_AUTOMATIC:
        tt.initial = t;
        tt.autopop = t * 10;
        tt.reshow = t / 5;
        break;
    case TTDT_INITIAL:
        tt.initial = t;
        break;
    case TTDT_AUTOPOP:
        tt.autopop = value < 0 ? base * 10 : t;
        break;
    case TTDT_RESHOW:
        tt.reshow = value < 0 ? base / 5 : t;
        break;
    default:
        break;
    }
}

LRESULT get_delay(const Tooltip& tt, WPARAM which) {
    switch (which) {
    case TTDT_INITIAL:
        return tt.initial;
    case TTDT_AUTOPOP:
        return tt.autopop;
    case TTDT_RESHOW:
        return tt.reshow;
    default:
        return 0;
    }
}

void paint(Tooltip& tt) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(tt.hwnd, &ps);
    RECT r;
    GetClientRect(tt.hwnd, &r);
    FillRect(hdc, &r, GetSysColorBrush(COLOR_INFOBK));
    gdi::frame_inside(hdc, r, GetSysColorBrush(COLOR_INFOTEXT), dpi::stroke());
    InflateRect(&r, -dpi::scale(kMargin), -dpi::scale(kMargin));
    HGDIOBJ old = SelectObject(hdc, font_of(tt));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(COLOR_INFOTEXT));
    DrawTextA(hdc, tt.text.c_str(), static_cast<int>(tt.text.size()), &r, draw_format(tt.hwnd, tt));
    SelectObject(hdc, old);
    EndPaint(tt.hwnd, &ps);
}

LRESULT on_nc_create(HWND hwnd, WPARAM wp, LPARAM lp) {
    const std::shared_ptr<Tooltip> tt = ControlStates<Tooltip>::all().create(hwnd);
    set_delay(*tt, TTDT_AUTOMATIC, -1);
    // A tooltip is a tool window, never in the task list.
    SetWindowLongA(hwnd, GWL_EXSTYLE, GetWindowLongA(hwnd, GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
    return DefWindowProcA(hwnd, WM_NCCREATE, wp, lp);
}

void on_nc_destroy(HWND hwnd, const Tooltip& tt) {
    for (const Tool& t : tt.tools)
        if (t.flags & TTF_SUBCLASS)
            unsubclass(t.window(), hwnd);
    ControlStates<Tooltip>::all().destroy(hwnd);
}

LRESULT CALLBACK tooltip_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE)
        return on_nc_create(hwnd, wp, lp);
    // Held for the whole call: a tool's window that destroys the tooltip
    // from a notification leaves the state alive until the call returns.
    const std::shared_ptr<Tooltip> keep = tooltip_of(hwnd);
    if (!keep)
        return DefWindowProcA(hwnd, msg, wp, lp);
    Tooltip& tt = *keep;
    switch (msg) {
    case WM_NCDESTROY:
        on_nc_destroy(hwnd, tt);
        return DefWindowProcA(hwnd, msg, wp, lp);
    case WM_PAINT:
        paint(tt);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_NCHITTEST:
        // A transparent tool's tip lets the mouse through to what is below.
        if (tt.shown >= 0 && (tt.tools[static_cast<size_t>(tt.shown)].flags & TTF_TRANSPARENT))
            return HTTRANSPARENT;
        return HTCLIENT;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        hide(tt); // the pointer came onto the tip itself
        return 0;
    case WM_TIMER:
        if (wp == kShowTimer)
            show(tt);
        else if (wp == kPopTimer)
            hide(tt);
        else if (wp == kLeaveTimer && tt.hot >= 0 &&
                 !pointer_in(tt.tools[static_cast<size_t>(tt.hot)]))
            leave(tt);
        return 0;
    case WM_SETFONT:
        tt.font = reinterpret_cast<HFONT>(wp);
        if (LOWORD(lp))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(tt.font);
    case WM_GETTEXT: {
        // The text of the tip that is showing, as Win32's tooltip answers.
        const std::string shown = tt.shown >= 0 ? tt.text : std::string();
        auto* buffer = reinterpret_cast<char*>(lp);
        if (!buffer || wp == 0)
            return 0;
        const size_t n = std::min<size_t>(shown.size(), wp - 1);
        std::memcpy(buffer, shown.data(), n);
        buffer[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return tt.shown >= 0 ? static_cast<LRESULT>(tt.text.size()) : 0;
    case TTM_ACTIVATE:
        tt.active = wp != 0;
        if (!tt.active)
            leave(tt);
        return 0;
    case TTM_ADDTOOLA:
        return add_tool(tt, reinterpret_cast<const TOOLINFOA*>(lp));
    case TTM_DELTOOLA:
        del_tool(tt, reinterpret_cast<const TOOLINFOA*>(lp));
        return 0;
    case TTM_NEWTOOLRECTA: {
        auto* info = reinterpret_cast<const TOOLINFOA*>(lp);
        if (int i = find_tool(tt, info); i >= 0)
            tt.tools[static_cast<size_t>(i)].rect = info->rect;
        return 0;
    }
    case TTM_UPDATETIPTEXTA:
        update_text(tt, reinterpret_cast<const TOOLINFOA*>(lp));
        return 0;
    case TTM_RELAYEVENT:
        return relay(tt, reinterpret_cast<const MSG*>(lp));
    case TTM_POP:
        hide(tt);
        return 0;
    case TTM_SETDELAYTIME:
        set_delay(tt, wp, lp);
        return 0;
    case TTM_GETDELAYTIME:
        return get_delay(tt, wp);
    case TTM_SETMAXTIPWIDTH: {
        const int old = tt.max_width;
        tt.max_width = static_cast<int>(lp);
        return old;
    }
    case TTM_GETMAXTIPWIDTH:
        return tt.max_width;
    case TTM_GETTOOLCOUNT:
        return static_cast<LRESULT>(tt.tools.size());
    default:
        break;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

} // namespace

// Registers "tooltips_class32".
void register_tooltips() {
    user::register_system_class(TOOLTIPS_CLASSA, tooltip_proc, CS_SAVEBITS);
}

} // namespace dw::controls
