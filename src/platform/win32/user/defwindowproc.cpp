// The default window procedure: what every window does with a message its
// own procedure leaves alone.
#include "internal.h"

#include "win32/gdi.h"

#include <algorithm>
#include <cstring>

namespace dw::user {

namespace {

// Supplies the default answer to window messages, mostly by turning raw input into higher-level
// messages. A release on the close button posts WM_SYSCOMMAND, sys_command turns that into
// WM_CLOSE, and only the default for WM_CLOSE destroys the window; since each step passes through
// the window's own procedure, it can step in at any of them. Cursor, activation, wheel, help and
// context menu messages of a child are offered to its parent. Text, icons and geometry live in the
// Window object, which is looked up from the handle on entry.
void show_title(const Window& w) {
    if (w.top && w.top->surface)
        display::current().set_title(w.top->surface, surface_title(w));
}

LRESULT set_text(Window& w, LPARAM lp) {
    const char* text = reinterpret_cast<const char*>(lp);
    w.text = text ? text : "";
    show_title(w);
    // WS_CAPTION consists of two style bits, and a window with only a border has one of them, so
    // both are compared.
    if (w.top && (w.style & WS_CAPTION) == WS_CAPTION)
        invalidate(w, nullptr, false, true, false);
    return TRUE;
}

LRESULT get_text(const Window& w, WPARAM size, LPARAM lp) {
    char* buffer = reinterpret_cast<char*>(lp);
    // A size of 0 must stop here, as size - 1 below would wrap round. With size 5, "Hello" is cut
    // to "Hell" and 4 is returned.
    if (!buffer || size == 0)
        return 0;
    const size_t n = std::min<size_t>(w.text.size(), size - 1);
    std::memcpy(buffer, w.text.data(), n);
    buffer[n] = 0;
    return static_cast<LRESULT>(n);
}

LRESULT erase_background(Window& w, HDC hdc) {
    HBRUSH brush = w.cls ? w.cls->background : nullptr;
    // Returning 0 tells the caller that the background was not erased.
    if (!brush)
        return 0;
    // A class brush may be a system colour index plus one, as in Win32.
    const auto value = reinterpret_cast<uintptr_t>(brush);
    // Small values are indices, not handles: COLOR_WINDOW, which is 5, arrives as 6 and is turned
    // back by subtracting one.
    if (value > 0 && value <= COLOR_GRADIENTINACTIVECAPTION + 1)
        brush = GetSysColorBrush(static_cast<int>(value - 1));
    // Filling the clip box covers just the part that is being redrawn.
    RECT r;
    GetClipBox(hdc, &r);
    FillRect(hdc, &r, brush);
    return 1;
}

LRESULT set_cursor(Window& w, WPARAM wp, LPARAM lp) {
    // Read as signed because HTERROR is negative and would not compare equal as a plain WORD.
    const LRESULT hit = static_cast<SHORT>(LOWORD(lp));
    const UINT mouse = HIWORD(lp);
    // The parent may set the cursor for its children.
    if (is_child(w))
        if (Window* p = find(w.parent))
            if (call_proc(*p, WM_SETCURSOR, wp, lp))
                return TRUE;
    if (hit == HTERROR) {
        if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN)
            MessageBeep(0);
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        return FALSE;
    }
    // The class cursor applies to the client area only; the frame, and a class without a cursor,
    // get the arrow.
    if (hit == HTCLIENT && w.cls && w.cls->cursor) {
        SetCursor(w.cls->cursor);
        return TRUE;
    }
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    return FALSE;
}

void send_context_menu(Window& w, POINT screen) {
    // Each coordinate is cut to 16 bits, and GET_X_LPARAM and GET_Y_LPARAM restore the sign: -5
    // travels as 0xFFFB and comes back as -5.
    call_proc(w, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(w.handle),
              MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
}

void send_help(Window& w) {
    HELPINFO info{};
    info.cbSize = sizeof info;
    info.iContextType = HELPINFO_WINDOW;
    info.iCtrlId = static_cast<int>(w.id);
    info.hItemHandle = w.handle;
    GetCursorPos(&info.MousePos);
    // info lives in this function's frame, so the message has to be handled before the function
    // returns and cannot be posted.
    call_proc(w, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
}

LRESULT sys_command(Window& w, WPARAM wp, LPARAM lp) {
    switch (wp & 0xFFF0) { // the low four bits are the system's own
    case SC_CLOSE:
        return call_proc(w, WM_CLOSE, 0, 0);
    case SC_MINIMIZE:
        ShowWindow(w.handle, SW_MINIMIZE);
        return 0;
    case SC_RESTORE:
        ShowWindow(w.handle, SW_RESTORE);
        return 0;
    case SC_MOVE:
        run_move_loop(w, true);
        return 0;
    case SC_KEYMENU:
    case SC_MOUSEMENU: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        const bool keyboard = (wp & 0xFFF0) == SC_KEYMENU;
        // The space is the lParam that the WM_SYSCHAR case below posts for Alt+Space.
        if (keyboard && lp != ' ')
            return 0; // Alt alone or Alt+letter: no menu bar to open
        open_system_menu(w, p, keyboard);
        return 0;
    }
    default:
        return 0;
    }
}

} // namespace

} // namespace dw::user

using namespace dw::user;

LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // A handle with no window behind it gets 0 for every message.
    Window* w = find(hwnd);
    if (!w)
        return 0;
    switch (msg) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
        // A name that is really a small integer is a resource identifier and cannot be read as a
        // string.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            w->text = cs->lpszName;
        show_title(*w);
        return TRUE;
    }
    case WM_NCCALCSIZE: {
        auto* r = reinterpret_cast<RECT*>(lp);
        if (r) {
            // client_rect_for works from a width and height, so its result is relative to the
            // window's corner and is moved back by r's origin: with r->left at 100 and c.left at
            // 4, the client starts at 104.
            RECT c = client_rect_for(w->style, w->ex_style, r->right - r->left, r->bottom - r->top);
            *r = {r->left + c.left, r->top + c.top, r->left + c.right, r->top + c.bottom};
        }
        return 0;
    }
    case WM_NCHITTEST:
        return frame_hit_test(*w, {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
    case WM_NCPAINT: {
        HDC hdc = GetWindowDC(hwnd);
        paint_frame(*w, hdc);
        ReleaseDC(hwnd, hdc);
        return 0;
    }
    case WM_NCACTIVATE:
        if ((w->style & WS_CAPTION) == WS_CAPTION)
            RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
        // TRUE lets the activation change go ahead.
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // The pair marks the window as painted; without it the update region would stay and
        // WM_PAINT would keep coming.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
    case WM_ICONERASEBKGND:
        return erase_background(*w, reinterpret_cast<HDC>(wp));
    case WM_SETTEXT:
        return set_text(*w, lp);
    case WM_GETTEXT:
        return get_text(*w, wp, lp);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_SETICON: {
        HICON old = wp == ICON_BIG ? w->icon_big : w->icon_small;
        (wp == ICON_BIG ? w->icon_big : w->icon_small) = reinterpret_cast<HICON>(lp);
        if (!is_child(*w)) {
            show_icon(*w);
            invalidate(*w, nullptr, false, true, false);
        }
        // The previous icon goes back to the caller and is not destroyed here.
        return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETICON:
        return reinterpret_cast<LRESULT>(wp == ICON_BIG ? w->icon_big : w->icon_small);
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SYSCOMMAND:
        return sys_command(*w, wp, lp);
    case WM_SETCURSOR:
        return set_cursor(*w, wp, lp);
    case WM_MOUSEACTIVATE:
        if (is_child(*w))
            if (Window* p = find(w->parent))
                if (LRESULT r = call_proc(*p, WM_MOUSEACTIVATE, wp, lp))
                    return r;
        return MA_ACTIVATE;
    case WM_ACTIVATE:
        // The high word says that the window is minimised, and then it does not take the focus.
        if (LOWORD(wp) != WA_INACTIVE && !HIWORD(wp))
            SetFocus(hwnd);
        return 0;
    case WM_WINDOWPOSCHANGED: {
        // WM_MOVE and WM_SIZE are produced here, so a procedure that handles WM_WINDOWPOSCHANGED
        // without passing it on does not get them from this path. The move carries the client
        // area's origin, not the window's.
        auto* pos = reinterpret_cast<WINDOWPOS*>(lp);
        if (pos && !(pos->flags & SWP_NOMOVE))
            call_proc(*w, WM_MOVE, 0,
                      MAKELPARAM(w->rect.left + w->client.left, w->rect.top + w->client.top));
        // The window is looked up again because the WM_MOVE handler may have destroyed it.
        if (pos && !(pos->flags & SWP_NOSIZE) && (w = find(hwnd)))
            call_proc(
                *w, WM_SIZE, (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED : SIZE_RESTORED,
                MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top));
        return 0;
    }
    case WM_NCLBUTTONDOWN:
        switch (wp) {
        case HTCAPTION:
            run_move_loop(*w, false, {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
            return 0;
        case HTSYSMENU:
            // Posted, so the menu opens after this button message has been dealt with.
            PostMessageA(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU, lp);
            return 0;
        default:
            return 0;
        }
    case WM_NCLBUTTONUP:
        // Caption buttons act on release inside them, like push buttons.
        if (wp == HTCLOSE)
            PostMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, lp);
        else if (wp == HTMINBUTTON && (w->style & WS_MINIMIZEBOX))
            PostMessageA(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, lp);
        return 0;
    case WM_NCRBUTTONUP:
        // As on Win32, the window is asked first: its WM_CONTEXTMENU handler
        // may pass the request back here, which opens the system menu for
        // the caption.
        if (wp == HTCAPTION || wp == HTSYSMENU)
            send_context_menu(*w, {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        return 0;
    case WM_RBUTTONUP: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        // WM_CONTEXTMENU carries screen coordinates, while WM_RBUTTONUP has client ones.
        ClientToScreen(hwnd, &p);
        send_context_menu(*w, p);
        return 0;
    }
    case WM_CONTEXTMENU:
        if (is_child(*w)) {
            if (Window* p = find(w->parent))
                call_proc(*p, WM_CONTEXTMENU, wp, lp);
        } else if (lp != -1) {
            POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
            // Only the caption and its icon open the system menu; a click elsewhere in the window
            // does nothing.
            LRESULT hit = frame_hit_test(*w, p);
            if (hit == HTCAPTION || hit == HTSYSMENU)
                open_system_menu(*w, p, false);
        }
        return 0;
    case WM_MOUSEWHEEL:
        // Up the parent chain until a window takes it, as Win32 does.
        if (is_child(*w))
            if (Window* p = find(w->parent))
                return call_proc(*p, WM_MOUSEWHEEL, wp, lp);
        return 0;
    case WM_HELP:
        if (is_child(*w))
            if (Window* p = find(w->parent))
                return call_proc(*p, WM_HELP, wp, lp);
        return 0;
    case WM_KEYDOWN:
        // A key state of 0 or more means the key is up, so only F1 without Shift or Ctrl asks for
        // help. WM_HELP then climbs the parent chain through the case above.
        if (wp == VK_F1 && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0)
            send_help(*w);
        return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (wp == VK_APPS)
            send_context_menu(*w, {-1, -1});
        return 0;
    case WM_SYSKEYDOWN:
        // Bit 29 is set while Alt is held. The command goes to the top-level window, so Alt+F4
        // works with the focus in a child.
        if (wp == VK_F4 && (lp & (1 << 29))) {
            Window* top = top_level_of(w);
            PostMessageA(top->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        } else if (wp == VK_F10 && GetKeyState(VK_SHIFT) < 0) {
            send_context_menu(*w, {-1, -1});
        }
        return 0;
    case WM_SYSCHAR:
        if (wp == ' ' && (lp & (1 << 29))) {
            Window* top = top_level_of(w);
            PostMessageA(top->handle, WM_SYSCOMMAND, SC_KEYMENU, ' ');
        } else if (wp != VK_ESCAPE) {
            MessageBeep(0); // Alt+key with nobody to take it
        }
        return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        HDC hdc = reinterpret_cast<HDC>(wp);
        // Edit and list boxes get the window colour and the others the dialog face. The background
        // colour in the DC matches the returned brush, so text does not stand on a patch of
        // another colour.
        if (msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX) {
            SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
            SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
        }
        SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(hdc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_QUERYDRAGICON:
        return reinterpret_cast<LRESULT>(w->cls ? w->cls->icon : nullptr);
    case WM_GETDLGCODE:
    case WM_SETFONT:
    case WM_GETFONT:
        return 0;
    default:
        return 0;
    }
}
