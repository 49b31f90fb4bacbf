// The menu loop. Win32's order of notifications to the owner, which this
// follows: WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, then
// WM_MENUSELECT for every highlight, and at the end WM_MENUSELECT with
// 0xFFFF "menu closed" and WM_EXITMENULOOP; the chosen command is posted.
// TPM_NONOTIFY suppresses all of them but the command.
#include "menu_track.h"

#include "internal.h"
#include "menu_window.h"

#include "win32/internal/cp1252.h"
#include "win32/trace.h"

namespace dw::user::menu {

namespace {

// Set while a menu loop runs. The loop sends messages to the owner, whose handler may try to open
// another menu; track refuses that one.
bool g_tracking = false;
class Tracker;
// Points at the Tracker on the stack of track, and is null when no loop runs. GetMenuItemRect uses
// it to find the popup window that shows a menu.
Tracker* g_current = nullptr;

bool is_mouse(UINT m) {
    return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) ||
           (m >= WM_NCMOUSEMOVE && m <= WM_NCMOUSEMOVE + 0x0D);
}
bool is_key(UINT m) {
    return m >= WM_KEYFIRST && m <= WM_KEYLAST;
}
// Double clicks count as presses, since the second press of a quick pair can arrive as one in
// place of a plain button-down.
bool is_button_down(UINT m) {
    return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN ||
           m == WM_LBUTTONDBLCLK || m == WM_RBUTTONDBLCLK || m == WM_MBUTTONDBLCLK;
}

// Runs one menu from opening to choice. The message loop in run hands mouse and key messages to
// handlers that move the highlight, open or close levels and finally set m_done; the result is
// posted only after the popups are gone. The highlight itself lives in the popup windows, so
// select must come before open_submenu, which reads it back.
class Tracker {
  public:
    explicit Tracker(const TrackRequest& r) : m_request(r) {}
    bool run(UINT& chosen);
    // The popup window that shows menu now, if any.
    HWND window_of(HMENU menu) const {
        for (const Level& l : m_levels)
            if (l.menu == menu)
                return l.window;
        return nullptr;
    }

  private:
    struct Level {
        HWND window;
        HMENU menu;
    };

    void notify(UINT msg, WPARAM wp, LPARAM lp) {
        // The owner is tested on every call because an earlier notification may have led it to
        // destroy itself.
        if (!(m_request.flags & TPM_NONOTIFY) && IsWindow(m_request.owner))
            SendMessageA(m_request.owner, msg, wp, lp);
    }
    // Looks the item up afresh and gives null for index -1 or a closed level. The pointer should
    // not be kept across a notification, since the owner may change the menu while handling it.
    Item* item(size_t level, int index) {
        if (level >= m_levels.size() || index < 0)
            return nullptr;
        return find_item(m_levels[level].menu, static_cast<UINT>(index), MF_BYPOSITION);
    }
    int highlight(size_t level) const { return popup_highlight(m_levels[level].window); }

    bool open(HMENU menu, int index_in_parent, const RECT* parent_item);
    void close_above(size_t level);
    void select(size_t level, int index, bool mouse);
    void open_submenu(size_t level, bool select_first);
    void choose(size_t level, int index, bool mouse);
    void dismiss() { m_done = true; }
    int step(size_t level, int from, int delta) const;

    void on_mouse(const MSG& msg);
    void on_key(const MSG& msg);
    void on_char(unsigned char ch);
    // The deepest level and item under a screen point; false outside every popup.
    bool hit(POINT pt, size_t& level, int& index) const;

    TrackRequest m_request;
    // Level 0 is the root popup and each further entry is the submenu opened from the one before.
    // From a successful open until run clears it, the list is never empty; the handlers rely on
    // that when they take its last entry.
    std::vector<Level> m_levels;
    bool m_done = false;
    // 0 means that nothing was chosen, so an item with id 0 ends the menu without a command.
    UINT m_chosen = 0;
    bool m_chosen_by_mouse = false;
    POINT m_chosen_at{0, 0};
};

bool Tracker::open(HMENU menu, int index_in_parent, const RECT* parent_item) {
    notify(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
           MAKELPARAM(static_cast<WORD>(index_in_parent), m_request.system ? TRUE : FALSE));
    // The menu is examined only after WM_INITMENUPOPUP has been sent, because owners often fill or
    // change a popup in that handler. One that is empty at this point is not shown.
    Menu* m = find(menu);
    if (!m || m->items.empty())
        return false;
    HWND window = create_popup(menu, m_request.owner, m_request.system);
    if (!window)
        return false;
    m_levels.push_back({window, menu});
    if (parent_item)
        show_submenu(window, *parent_item);
    else
        show_popup(window, m_request.anchor, m_request.flags, m_request.exclude);
    return true;
}

// Destroys from the deepest level upwards and keeps the given one: with three levels open,
// close_above(0) removes level 2, then level 1. The root is never closed here.
void Tracker::close_above(size_t level) {
    while (m_levels.size() > level + 1) {
        DestroyWindow(m_levels.back().window);
        m_levels.pop_back();
    }
}

void Tracker::select(size_t level, int index, bool mouse) {
    if (level >= m_levels.size())
        return;
    // A deeper level that is not the submenu of the new item closes.
    if (m_levels.size() > level + 1) {
        Item* it = item(level, index);
        if (!it || !it->popup() || it->submenu != m_levels[level + 1].menu)
            close_above(level);
    }
    // Mouse moves within one item stop here, so the owner gets one WM_MENUSELECT per change of
    // highlight. Index -1 gets past this test but sends nothing, having no item.
    if (highlight(level) == index)
        return;
    popup_set_highlight(m_levels[level].window, index);
    Item* it = item(level, index);
    if (!it)
        return;
    UINT flags = (it->flags &
                  (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR | MF_DEFAULT)) |
                 MF_HILITE;
    if (mouse)
        flags |= MF_MOUSESELECT;
    if (m_request.system)
        flags |= MF_SYSMENU;
    // A popup item has no command id, so it is reported by position: a submenu in third place
    // sends 2. MF_POPUP in the flags tells the owner which kind of value it got.
    const UINT id = it->popup() ? static_cast<UINT>(index) : it->id;
    notify(WM_MENUSELECT, MAKEWPARAM(id, flags), reinterpret_cast<LPARAM>(m_levels[level].menu));
}

void Tracker::open_submenu(size_t level, bool select_first) {
    const int index = highlight(level);
    Item* it = item(level, index);
    if (!it || !it->popup() || it->inert())
        return;
    // The submenu is already showing. Without this test, each mouse move over its parent item
    // would close and reopen it.
    if (m_levels.size() > level + 1 && m_levels[level + 1].menu == it->submenu)
        return;
    close_above(level);
    const RECT parent = popup_item_screen_rect(m_levels[level].window, index);
    if (open(it->submenu, index, &parent) && select_first)
        select(level + 1, step(level + 1, -1, 1), false);
}

void Tracker::choose(size_t level, int index, bool mouse) {
    Item* it = item(level, index);
    if (!it || it->separator())
        return;
    if (it->popup()) {
        select(level, index, mouse);
        // From the keyboard the submenu opens with its first item highlighted; with the mouse, the
        // highlight waits for the pointer to get there.
        open_submenu(level, !mouse);
        return;
    }
    // Win32 ends the menu on a greyed item chosen from the keyboard, without
    // a command; the mouse simply cannot choose it.
    if (it->inert()) {
        if (!mouse)
            dismiss();
        return;
    }
    m_chosen = it->id;
    m_chosen_by_mouse = mouse;
    // The position is saved now because the pointer may have moved by the time run posts
    // WM_SYSCOMMAND, which carries it.
    GetCursorPos(&m_chosen_at);
    m_done = true;
}

// The next item from `from` in direction delta that is not a separator,
// wrapping around; -1 when the menu has none.
int Tracker::step(size_t level, int from, int delta) const {
    Menu* m = find(m_levels[level].menu);
    const int n = m ? static_cast<int>(m->items.size()) : 0;
    if (n == 0)
        return -1;
    // A negative start lies just outside the list: going down from -1 first tries 0, and going up
    // from n first tries n - 1. That is how Home and End are done.
    int i = from < 0 ? (delta > 0 ? -1 : n) : from;
    for (int tries = 0; tries < n; ++tries) {
        // The remainder of a negative number is negative in C++, hence the added n: with n = 5,
        // going up from 0 gives -1, then 4.
        i = ((i + delta) % n + n) % n;
        if (!m->items[static_cast<size_t>(i)].separator())
            return i;
    }
    return -1;
}

bool Tracker::hit(POINT pt, size_t& level, int& index) const {
    // Deepest first, since a submenu may overlap its parent and lies on top of it. The index can
    // still be -1 when the point is on a popup's border.
    for (size_t l = m_levels.size(); l-- > 0;)
        if (popup_contains(m_levels[l].window, pt)) {
            level = l;
            index = popup_item_at(m_levels[l].window, pt);
            return true;
        }
    return false;
}

void Tracker::on_mouse(const MSG& msg) {
    size_t level = 0;
    int index = -1;
    const bool inside = hit(msg.pt, level, index);
    const bool right = msg.message == WM_RBUTTONDOWN || msg.message == WM_RBUTTONUP ||
                       msg.message == WM_RBUTTONDBLCLK;
    // The right button takes part only when the caller passed TPM_RIGHTBUTTON. A right press
    // outside still dismisses the menu, as that test comes before this one is used.
    const bool counts =
        msg.message == WM_MOUSEMOVE || !right || (m_request.flags & TPM_RIGHTBUTTON);
    Item* it = inside ? item(level, index) : nullptr;

    if (msg.message == WM_MOUSEMOVE) {
        if (!inside) {
            // Leaving the menus takes the highlight off the deepest one; the
            // items that hold its parents' open submenus stay highlighted.
            popup_set_highlight(m_levels.back().window, -1);
            return;
        }
        if (index < 0)
            return; // the border: keep what is highlighted
        if (it && it->separator()) {
            close_above(level);
            popup_set_highlight(m_levels[level].window, -1);
            return;
        }
        // Hovering opens a submenu at once, without a delay. On a plain or greyed item
        // open_submenu does nothing.
        select(level, index, true);
        open_submenu(level, false);
        return;
    }
    if (is_button_down(msg.message)) {
        if (!inside) {
            dismiss(); // the click that dismisses the menu is not passed on
            return;
        }
        if (counts && it && !it->separator()) {
            select(level, index, true);
            open_submenu(level, false);
        }
        return;
    }
    // Commands are chosen on release, so the user can press, drag to an item and let go. A release
    // outside the popups is ignored, which keeps the menu open when the click that opened it ends.
    const bool up = msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONUP;
    if (up && counts && inside && it && !it->separator() && !it->popup())
        choose(level, index, true);
}

void Tracker::on_key(const MSG& msg) {
    if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP)
        return;
    // These come from the default case below: translate_key queues the character and the loop then
    // fetches it. Keys handled in the switch are not translated, so Enter or Escape never arrives
    // here as a character.
    if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
        on_char(static_cast<unsigned char>(msg.wParam));
        return;
    }
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
        return;
    const size_t level = m_levels.size() - 1;
    // Bit 30 of lParam is set when the key was already down. It keeps an Alt or F10 still held
    // from opening the menu from closing it through auto-repeat.
    const bool repeat = (msg.lParam & (1 << 30)) != 0;
    switch (msg.wParam) {
    case VK_ESCAPE:
        // Escape backs out one level at a time and ends the menu only from the root; Left does the
        // same but never closes the root.
        if (level > 0)
            close_above(level - 1);
        else
            dismiss();
        return;
    case VK_UP:
    case VK_DOWN:
        select(level, step(level, highlight(level), msg.wParam == VK_DOWN ? 1 : -1), false);
        return;
    case VK_HOME:
        select(level, step(level, -1, 1), false);
        return;
    case VK_END:
        select(level, step(level, -1, -1), false);
        return;
    case VK_RIGHT:
        open_submenu(level, true);
        return;
    case VK_LEFT:
        if (level > 0)
            close_above(level - 1);
        return;
    case VK_RETURN:
        if (highlight(level) < 0)
            dismiss(); // Enter with nothing highlighted closes the menu, as Win32 does
        else
            choose(level, highlight(level), false);
        return;
    case VK_MENU:
    case VK_F10:
        if (!repeat)
            dismiss();
        return;
    default:
        translate_key(&msg, true); // a character: a mnemonic
        return;
    }
}

void Tracker::on_char(unsigned char ch) {
    if (ch < 0x20)
        return;
    const size_t level = m_levels.size() - 1;
    Menu* m = find(m_levels[level].menu);
    if (!m)
        return;
    const unsigned char key = cp1252::to_upper(ch);
    std::vector<int> matches;
    for (size_t i = 0; i < m->items.size(); ++i)
        if (!m->items[i].separator() && mnemonic_of(m->items[i].text) == key)
            matches.push_back(static_cast<int>(i));
    if (matches.empty()) {
        MessageBeep(0);
        return;
    }
    if (matches.size() == 1) {
        select(level, matches[0], false);
        choose(level, matches[0], false);
        return;
    }
    // Several items share the letter: each press highlights the next one.
    const int current = highlight(level);
    // The first match is the default, which makes the cycle wrap: with matches 1, 4 and 6, a
    // highlight on 4 moves to 6, and one on 6 goes back to 1. The item is only highlighted; Enter
    // chooses it.
    int next = matches[0];
    for (int i : matches)
        if (i > current) {
            next = i;
            break;
        }
    select(level, next, false);
}

bool Tracker::run(UINT& chosen) {
    chosen = 0;
    HWND owner = m_request.owner;
    notify(WM_ENTERMENULOOP, m_request.system ? FALSE : TRUE, 0);
    notify(WM_INITMENU, reinterpret_cast<WPARAM>(m_request.menu), 0);
    if (!open(m_request.menu, 0, nullptr)) {
        // WM_ENTERMENULOOP has already been sent, so its partner must follow even though no menu
        // appeared.
        notify(WM_EXITMENULOOP, m_request.system ? FALSE : TRUE, 0);
        return false;
    }
    if (m_request.select_first)
        select(0, step(0, -1, 1), false);
    HWND top = m_levels[0].window;
    // With the capture on the root popup, mouse input from outside the menus reaches this loop
    // too. Losing it is also the signal that something else has taken over, which the loop tests
    // on each pass.
    SetCapture(top);
    DW_TRACE(menu, "tracking %p for %p", static_cast<void*>(m_request.menu),
             static_cast<void*>(owner));
    while (!m_done) {
        if (!IsWindow(owner) || !IsWindow(top) || GetCapture() != top)
            break; // the owner went away, or someone else took the mouse
        MSG msg;
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            // WM_QUIT was meant for the application's own loop, so it is posted again with the
            // same exit code before this one ends.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // Mouse and key messages are consumed here and never dispatched, so no window reacts to
        // them while the menu is up. Others, such as paints and timers, run as usual.
        if (is_mouse(msg.message))
            on_mouse(msg);
        else if (is_key(msg.message))
            on_key(msg);
        else
            DispatchMessageA(&msg);
        // Levels whose windows died (their owner was destroyed) end the menu.
        for (const Level& l : m_levels)
            if (!IsWindow(l.window))
                m_done = true;
    }
    // Released only if still held by the root, so a capture that another window has taken is left
    // alone.
    if (GetCapture() == top)
        ReleaseCapture();
    close_above(0);
    if (IsWindow(top))
        DestroyWindow(top);
    m_levels.clear();
    notify(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    notify(WM_EXITMENULOOP, m_request.system ? FALSE : TRUE, 0);
    chosen = m_chosen;
    // Posted rather than sent, and after the popups have gone, so the command's handler runs
    // outside the menu loop and may open a menu itself. With TPM_RETURNCMD the id goes only to the
    // caller.
    if (m_chosen && !(m_request.flags & TPM_RETURNCMD) && IsWindow(owner)) {
        if (m_request.system)
            PostMessageA(owner, WM_SYSCOMMAND, m_chosen,
                         m_chosen_by_mouse ? MAKELPARAM(m_chosen_at.x, m_chosen_at.y) : 0);
        else
            PostMessageA(owner, WM_COMMAND, MAKEWPARAM(m_chosen, 0), 0);
    }
    return true;
}

} // namespace

bool track(const TrackRequest& request, UINT& chosen) {
    chosen = 0;
    if (!find_or_fail(request.menu))
        return false;
    if (!IsWindow(request.owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    if (g_tracking) {
        SetLastError(kErrorPopupAlreadyActive);
        return false;
    }
    // Set before run, since the very first notification can already lead back here.
    g_tracking = true;
    Tracker t(request);
    g_current = &t;
    const bool ran = t.run(chosen);
    g_current = nullptr;
    g_tracking = false;
    return ran;
}

} // namespace dw::user::menu

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params) {
    dw::user::menu::TrackRequest r;
    r.menu = menu;
    r.flags = flags;
    r.anchor = {x, y};
    r.owner = owner;
    // A structure too small to hold the rectangle is ignored. The pointer refers to the caller's
    // own data, which stays valid because track returns only once the menu has ended.
    r.exclude = params && params->cbSize >= sizeof(TPMPARAMS) ? &params->rcExclude : nullptr;
    UINT chosen = 0;
    if (!dw::user::menu::track(r, chosen))
        return FALSE;
    // With TPM_RETURNCMD, 0 stands for a menu closed without a choice as well as for one that
    // failed to open.
    return (flags & TPM_RETURNCMD) ? static_cast<BOOL>(chosen) : TRUE;
}

BOOL GetMenuItemRect(HWND, HMENU menu, UINT item, LPRECT rect) {
    using namespace dw::user::menu;
    if (!find_or_fail(menu) || !rect)
        return FALSE;
    // Only a popup that is on screen in the running loop has item rectangles; for other menus the
    // call fails.
    HWND window = g_current ? g_current->window_of(menu) : nullptr;
    if (!window || !find_item(menu, item, MF_BYPOSITION))
        return FALSE;
    *rect = popup_item_screen_rect(window, static_cast<int>(item));
    return TRUE;
}

// The reserved integer and the rectangle are ignored, so no area is excluded when the popup is
// placed.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}
