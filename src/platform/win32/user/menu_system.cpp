// The window menu ("system menu"): each window's own copy, built from its
// styles, its item states brought up to date each time it opens, and the
// handler through which the frame opens it.
#include "menu_track.h"

#include "win32/trace.h"

#include <map>

namespace dw::user::menu {

namespace {

std::map<HWND, HMENU>& system_menus() {
    static std::map<HWND, HMENU> m;
    return m;
}

// Menus of windows that are gone are freed the next time anyone asks, so a
// window's copy never outlives it for long and a stale HWND finds nothing.
void sweep() {
    auto& all = system_menus();
    for (auto it = all.begin(); it != all.end();) {
        if (!IsWindow(it->first) || !find(it->second)) {
            if (find(it->second))
                DestroyMenu(it->second);
            it = all.erase(it);
        } else {
            ++it;
        }
    }
}

// The classic window menu. A window without minimise and maximise boxes and
// without a sizing frame (a dialog) gets only Move and Close, as Win32
// removes the others for it; the rest is greyed when it opens.
HMENU build(HWND hwnd) {
    const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    HMENU m = CreatePopupMenu();
    if (!m)
        return nullptr;
    const bool full = (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME)) != 0;
    if (full)
        AppendMenuA(m, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenuA(m, MF_STRING, SC_MOVE, "&Move");
    if (full) {
        AppendMenuA(m, MF_STRING, SC_SIZE, "&Size");
        AppendMenuA(m, MF_STRING, SC_MINIMIZE, "Mi&nimize");
        AppendMenuA(m, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    }
    AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(m, MF_STRING | MF_DEFAULT, SC_CLOSE, "&Close\tAlt+F4");
    find(m)->system_of = hwnd;
    return m;
}

HMENU menu_of(HWND hwnd, bool create) {
    sweep();
    auto& all = system_menus();
    auto it = all.find(hwnd);
    if (it != all.end())
        return it->second;
    if (!create)
        return nullptr;
    HMENU m = build(hwnd);
    if (m)
        all[hwnd] = m;
    return m;
}

// The states Win32 gives the standard items just before the menu shows.
void update_states(HWND hwnd, HMENU menu) {
    const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    const bool minimized = (style & WS_MINIMIZE) != 0, maximized = (style & WS_MAXIMIZE) != 0;
    auto set = [&](UINT id, bool grey) {
        EnableMenuItem(menu, id, MF_BYCOMMAND | (grey ? MF_GRAYED : MF_ENABLED));
    };
    set(SC_RESTORE, !minimized && !maximized);
    set(SC_MOVE, maximized);
    set(SC_SIZE, !(style & WS_THICKFRAME) || minimized || maximized);
    set(SC_MINIMIZE, !(style & WS_MINIMIZEBOX) || minimized);
    set(SC_MAXIMIZE, !(style & WS_MAXIMIZEBOX) || maximized);
}

} // namespace

// Opens hwnd's window menu: below the caption icon when opened from the
// keyboard or the icon, at the pointer otherwise.
void run_system_menu(HWND hwnd, POINT screen, bool from_keyboard) {
    HMENU menu = menu_of(hwnd, true);
    if (!menu)
        return;
    update_states(hwnd, menu);
    POINT anchor = screen;
    const bool on_icon =
        !from_keyboard &&
        SendMessageA(hwnd, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)) == HTSYSMENU;
    if (from_keyboard || on_icon) {
        // The client area's corner is where the caption and the left
        // frame end: right below the icon.
        anchor = {0, 0};
        ClientToScreen(hwnd, &anchor);
    }
    TrackRequest r;
    r.menu = menu;
    r.flags = TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON;
    r.anchor = anchor;
    r.owner = hwnd;
    r.system = true;
    r.select_first = from_keyboard;
    UINT chosen = 0;
    if (!track(r, chosen))
        DW_TRACE(menu, "system menu of %p did not open (%u)", static_cast<void*>(hwnd),
                 GetLastError());
}

} // namespace dw::user::menu

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    using namespace dw::user::menu;
    if (revert) {
        // Back to the standard menu: the changed copy goes, and the next
        // request builds a fresh one.
        if (HMENU m = menu_of(hwnd, false)) {
            system_menus().erase(hwnd);
            DestroyMenu(m);
        }
        return nullptr;
    }
    if (!(GetWindowLongA(hwnd, GWL_STYLE) & WS_SYSMENU))
        return nullptr;
    return menu_of(hwnd, true);
}
