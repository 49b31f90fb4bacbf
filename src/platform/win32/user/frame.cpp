// The non-client area: frame metrics, the classic frame and caption, hit
// testing, moving by the caption, and the seam to the system menu.
#include "internal.h"

#include "win32/gdi.h"
#include "win32/internal/dpi.h"
#include "win32/internal/frame.h"
#include "win32/internal/glyphs.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace dw::user {

namespace {

bool has_caption(DWORD style) {
    return (style & WS_CAPTION) == WS_CAPTION;
}

// The outer frame's width: a sizing frame, a dialog frame or a thin border,
// as Win32 chooses it from the styles.
int outer_frame(DWORD style, DWORD ex_style) {
    if (style & WS_THICKFRAME)
        return GetSystemMetrics(SM_CXFRAME);
    if ((ex_style & WS_EX_DLGMODALFRAME) || (style & WS_DLGFRAME))
        return GetSystemMetrics(SM_CXDLGFRAME);
    if ((style & WS_BORDER) || !(style & (WS_CHILD | WS_POPUP)))
        return GetSystemMetrics(SM_CXBORDER);
    return 0;
}

int inner_edge(DWORD ex_style) {
    int n = 0;
    if (ex_style & WS_EX_CLIENTEDGE)
        n += GetSystemMetrics(SM_CXEDGE);
    if (ex_style & WS_EX_STATICEDGE)
        n += GetSystemMetrics(SM_CXBORDER);
    return n;
}

int caption_height(DWORD ex_style) {
    return (ex_style & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION)
                                         : GetSystemMetrics(SM_CYCAPTION);
}

struct CaptionLayout {
    RECT caption{}; // window coordinates, without the line below it
    RECT icon{};
    RECT close{};
    RECT maximize{};
    RECT minimize{};
    bool has_min_max = false;
};

// The caption's line below it is one stroke; the gaps around the icon, the
// title and the buttons are sizes.
CaptionLayout layout(const Window& w) {
    CaptionLayout l;
    const int width = w.rect.right - w.rect.left;
    const int f = outer_frame(w.style, w.ex_style);
    const int h = caption_height(w.ex_style) - dpi::stroke();
    const int gap = dpi::scale(2);
    l.caption = {f, f, width - f, f + h};
    if (w.style & WS_SYSMENU) {
        const int s = GetSystemMetrics(SM_CXSMICON);
        l.icon = {f + gap, f + (h - s) / 2, f + gap + s, f + (h - s) / 2 + s};
        const int bw = GetSystemMetrics(SM_CXSIZE) - gap, bh = h - 2 * gap;
        l.close = {l.caption.right - gap - bw, f + gap, l.caption.right - gap, f + gap + bh};
        l.has_min_max = (w.style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) != 0;
        if (l.has_min_max) {
            l.maximize = {l.close.left - gap - bw, l.close.top, l.close.left - gap, l.close.bottom};
            l.minimize = {l.maximize.left - bw, l.close.top, l.maximize.left, l.close.bottom};
        }
    }
    return l;
}

bool inside(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The caption's bold 8 points at the program's DPI, made again only if a
// test changes the display.
HFONT caption_font() {
    static int made_at = 0;
    static HFONT font = nullptr;
    if (made_at != dpi::logical()) {
        if (font)
            DeleteObject(font);
        made_at = dpi::logical();
        LOGFONTA lf{};
        lf.lfHeight = -MulDiv(8, made_at, 72);
        lf.lfWeight = FW_BOLD;
        lf.lfCharSet = ANSI_CHARSET;
        std::strcpy(lf.lfFaceName, "MS Sans Serif");
        font = CreateFontIndirectA(&lf);
    }
    return font;
}

void fill(HDC hdc, const RECT& r, int color) {
    FillRect(hdc, &r, GetSysColorBrush(color));
}

// The caption's colour running from `from` at the left to `to` at the
// right, one column at a time with an opaque fill (no object per column).
void gradient(HDC hdc, const RECT& r, COLORREF from, COLORREF to) {
    const int width = std::max<int>(1, r.right - r.left);
    const COLORREF old = GetBkColor(hdc);
    for (int x = r.left; x < r.right; ++x) {
        const int t = x - r.left;
        auto mix = [&](int a, int b) { return a + (b - a) * t / width; };
        SetBkColor(hdc,
                   RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
                       mix(GetBValue(from), GetBValue(to))));
        RECT column{x, r.top, x + 1, r.bottom};
        ExtTextOutA(hdc, 0, 0, ETO_OPAQUE, &column, nullptr, 0, nullptr);
    }
    SetBkColor(hdc, old);
}

// The caption buttons' glyphs, drawn as pixels so that they need no symbol
// font, in a cell of 9 x 8 pixels at 96 DPI a little above and left of
// the button's middle. The cross is drawn afresh at each size; the outlines
// and bars are lines a whole number of strokes thick.
void glyph(HDC hdc, const RECT& r, int kind, COLORREF color, bool pushed) {
    const int push = pushed ? dpi::stroke() : 0;
    const int x = (r.left + r.right) / 2 - dpi::scale(5) + push;
    const int y = (r.top + r.bottom) / 2 - dpi::scale(5) + push;
    const int w = dpi::scale(9), h = dpi::scale(8), line = dpi::stroke();
    auto bar = [&](int left, int top, int right, int bottom) {
        gdi::fill_solid(hdc, {left, top, right, bottom}, color);
    };
    switch (kind) {
    case 0: // close: a cross two pixels thick, in the cell's lower right 8 x 7
        gdi::fill_design(hdc, x, y, w, h, 9, 8, color, [](double cx, double cy) {
            return cy >= 1 && cx >= 1 &&
                   (gdi::in_band(cx - cy, -0.5, 1.5) || gdi::in_band(cx + cy, 8.5, 10.5));
        });
        break;
    case 1: // maximise: a window outline with a thick top
        bar(x, y, x + w, y + 2 * line);
        bar(x, y + h - line, x + w, y + h);
        bar(x, y, x + line, y + h);
        bar(x + w - line, y, x + w, y + h);
        break;
    case 2: // minimise: a bar at the bottom
        bar(x + dpi::scale(1), y + h - 2 * line, x + dpi::scale(7), y + h);
        break;
    }
}

void caption_button(HDC hdc, const RECT& r, int kind, bool enabled) {
    RECT b = r;
    fill(hdc, b, COLOR_BTNFACE);
    DrawEdge(hdc, &b, EDGE_RAISED, BF_RECT);
    if (enabled) {
        glyph(hdc, r, kind, GetSysColor(COLOR_BTNTEXT), false);
    } else {
        RECT shadow = r;
        OffsetRect(&shadow, dpi::stroke(), dpi::stroke());
        glyph(hdc, shadow, kind, GetSysColor(COLOR_BTNHIGHLIGHT), false);
        glyph(hdc, r, kind, GetSysColor(COLOR_BTNSHADOW), false);
    }
}

void paint_caption(Window& w, HDC hdc) {
    const CaptionLayout l = layout(w);
    const bool active = active_window() == w.handle;
    gradient(hdc, l.caption, GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION),
             GetSysColor(active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION));
    RECT line{l.caption.left, l.caption.bottom, l.caption.right, l.caption.bottom + dpi::stroke()};
    fill(hdc, line, COLOR_BTNFACE);
    const int gap = dpi::scale(2);
    int text_left = l.caption.left + gap;
    if (w.style & WS_SYSMENU) {
        HICON icon = w.icon_small ? w.icon_small
                     : w.icon_big ? w.icon_big
                     : w.cls      ? w.cls->icon
                                  : nullptr;
        if (icon)
            DrawIconEx(hdc, l.icon.left, l.icon.top, icon, l.icon.right - l.icon.left,
                       l.icon.bottom - l.icon.top, 0, nullptr, DI_NORMAL);
        text_left = l.icon.right + gap;
    }
    RECT text{text_left, l.caption.top,
              ((w.style & WS_SYSMENU) ? (l.has_min_max ? l.minimize.left : l.close.left)
                                      : l.caption.right) -
                  gap,
              l.caption.bottom};
    HGDIOBJ old_font = SelectObject(hdc, caption_font());
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    DrawTextA(hdc, w.text.c_str(), static_cast<int>(w.text.size()), &text,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(hdc, old_font);
    if (w.style & WS_SYSMENU) {
        caption_button(hdc, l.close, 0, true);
        if (l.has_min_max) {
            caption_button(hdc, l.maximize, 1, (w.style & WS_MAXIMIZEBOX) != 0);
            caption_button(hdc, l.minimize, 2, (w.style & WS_MINIMIZEBOX) != 0);
        }
    }
}

SystemMenuHandler g_system_menu = nullptr;

} // namespace

RECT client_rect_for(DWORD style, DWORD ex_style, int width, int height) {
    const int f = outer_frame(style, ex_style) + inner_edge(ex_style);
    const int top = f + (has_caption(style) ? caption_height(ex_style) : 0);
    RECT r{f, top, width - f, height - f};
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    return r;
}

void paint_frame(Window& w, HDC hdc) {
    RECT r{0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top};
    const int f = outer_frame(w.style, w.ex_style);
    const int line = dpi::stroke();
    if (f > 2 * line) {
        // A dialog or sizing frame: a raised edge, then the face colour.
        DrawEdge(hdc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
        gdi::frame_inside(hdc, r, GetSysColorBrush(COLOR_BTNFACE), f - 2 * line);
    } else if (f > 0) {
        gdi::frame_inside(hdc, r, GetSysColorBrush(COLOR_WINDOWFRAME), f);
    }
    if (has_caption(w.style)) {
        paint_caption(w, hdc);
        r.top += caption_height(w.ex_style);
    }
    if (w.ex_style & WS_EX_CLIENTEDGE)
        DrawEdge(hdc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    if (w.ex_style & WS_EX_STATICEDGE)
        DrawEdge(hdc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
}

LRESULT frame_hit_test(Window& w, POINT screen) {
    POINT o = window_origin_on_screen(w);
    POINT p{screen.x - o.x, screen.y - o.y};
    RECT whole{0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top};
    if (!inside(whole, p))
        return HTNOWHERE;
    if (inside(w.client, p))
        return HTCLIENT;
    if (has_caption(w.style)) {
        const CaptionLayout l = layout(w);
        RECT cap = l.caption;
        cap.bottom += dpi::stroke();
        if (inside(cap, p)) {
            if (w.style & WS_SYSMENU) {
                if (inside(l.close, p))
                    return HTCLOSE;
                if (l.has_min_max && inside(l.minimize, p))
                    return HTMINBUTTON;
                if (l.has_min_max && inside(l.maximize, p))
                    return HTMAXBUTTON;
                if (p.x < l.icon.right + dpi::stroke())
                    return HTSYSMENU;
            }
            return HTCAPTION;
        }
    }
    return HTBORDER;
}

void set_system_menu_handler(SystemMenuHandler handler) {
    g_system_menu = handler;
}

void open_system_menu(Window& w, POINT screen, bool from_keyboard) {
    if (!(w.style & WS_SYSMENU) || !g_system_menu)
        return;
    if (from_keyboard || screen.x == -1) {
        // From the keyboard or the icon: below the caption's icon.
        POINT o = window_origin_on_screen(w);
        const CaptionLayout l = layout(w);
        screen = {o.x + l.caption.left, o.y + l.caption.bottom + dpi::stroke()};
    }
    g_system_menu(w.handle, screen, from_keyboard);
}

// The window follows the pointer from where the button went down, not from
// where the pointer is when the loop starts: a quick drag has moved it on
// already, and its motion and even its release may be queued before the
// loop sees them (Win32 anchors at the press too). Once the pointer has
// moved past the drag distance with the button still held, a desktop that
// moves windows takes the move over from there (its snapping and edge
// resistance then apply): the window has followed the pointer so far, so
// the desktop misses nothing of a quick flick whose motion came before it
// took the pointer, and a click on the caption never starts its move.
void run_move_loop(Window& w, bool from_keyboard, POINT press) {
    HWND h = w.handle;
    if (is_child(w) || (w.style & WS_MINIMIZE))
        return;
    RECT start;
    GetWindowRect(h, &start);
    call_proc(w, WM_ENTERSIZEMOVE, 0, 0);
    SetCapture(h);
    bool done = false;
    MSG msg;
    RECT now = start;
    auto follow = [&](POINT pt) {
        now = start;
        OffsetRect(&now, pt.x - press.x, pt.y - press.y);
        SetWindowPos(h, nullptr, now.left, now.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    // Offered once: what refuses it (no such desktop, the button up
    // already) refuses it for the rest of the move. The button's release
    // then goes to the desktop, and the later moves come back as the
    // desktop's (WM_MOVE).
    bool offered = false;
    auto hand_over = [&](POINT pt) {
        if (offered || (std::abs(pt.x - press.x) <= GetSystemMetrics(SM_CXDRAG) &&
                        std::abs(pt.y - press.y) <= GetSystemMetrics(SM_CYDRAG)))
            return false;
        offered = true;
        Window* again = find(h);
        if (!again || !again->top || !again->top->surface ||
            !display::current().begin_move(again->top->surface, {pt.x, pt.y}, 1))
            return false;
        forget_button(1);
        return true;
    };
    while (!done && GetCapture() == h && GetMessageA(&msg, nullptr, 0, 0)) {
        switch (msg.message) {
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE: // queued before the capture
            if (!from_keyboard) {
                follow(msg.pt);
                done = hand_over(msg.pt);
            }
            break;
        case WM_LBUTTONUP:
        case WM_NCLBUTTONUP:
            if (!from_keyboard)
                follow(msg.pt);
            done = true;
            break;
        case WM_LBUTTONDOWN:
        case WM_NCLBUTTONDOWN:
            done = true;
            break;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (msg.wParam == VK_ESCAPE) {
                SetWindowPos(h, nullptr, start.left, start.top, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                done = true;
            } else if (msg.wParam == VK_RETURN) {
                done = true;
            } else if (msg.wParam >= VK_LEFT && msg.wParam <= VK_DOWN) {
                const int step = dpi::scale(8);
                const int dx = msg.wParam == VK_LEFT ? -step : msg.wParam == VK_RIGHT ? step : 0;
                const int dy = msg.wParam == VK_UP ? -step : msg.wParam == VK_DOWN ? step : 0;
                OffsetRect(&now, dx, dy);
                SetWindowPos(h, nullptr, now.left, now.top, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
            break;
        default:
            DispatchMessageA(&msg);
            break;
        }
    }
    if (msg.message == WM_QUIT)
        PostQuitMessage(static_cast<int>(msg.wParam));
    if (GetCapture() == h)
        ReleaseCapture();
    if (Window* again = find(h))
        call_proc(*again, WM_EXITSIZEMOVE, 0, 0);
}

} // namespace dw::user
