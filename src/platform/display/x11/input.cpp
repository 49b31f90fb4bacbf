// Keyboard, pointer, focus and global hotkeys.
#include "x11_display.h"

#include "errors.h"
#include "keymap.h"

#include <X11/XKBlib.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>
#include <algorithm>

namespace dw::display::x11 {

// Which of Mod1..Mod5 carry Alt, Super, Num Lock and Scroll Lock depends on
// the keymap; read it from the modifier mapping.
void X11Display::update_modifier_masks() {
    m_alt_mask = m_super_mask = m_num_lock_mask = m_scroll_lock_mask = 0;
    XModifierKeymap* map = XGetModifierMapping(m_dpy);
    if (!map)
        return;
    const KeyCode alt_l = XKeysymToKeycode(m_dpy, XK_Alt_L),
                  alt_r = XKeysymToKeycode(m_dpy, XK_Alt_R);
    const KeyCode meta_l = XKeysymToKeycode(m_dpy, XK_Meta_L);
    const KeyCode super_l = XKeysymToKeycode(m_dpy, XK_Super_L),
                  super_r = XKeysymToKeycode(m_dpy, XK_Super_R);
    const KeyCode num = XKeysymToKeycode(m_dpy, XK_Num_Lock),
                  scroll = XKeysymToKeycode(m_dpy, XK_Scroll_Lock);
    for (int mod = Mod1MapIndex; mod <= Mod5MapIndex; ++mod) {
        const unsigned mask = 1u << mod;
        for (int k = 0; k < map->max_keypermod; ++k) {
            const KeyCode code = map->modifiermap[mod * map->max_keypermod + k];
            if (!code)
                continue;
            if ((code == alt_l || code == alt_r || code == meta_l) && !m_alt_mask)
                m_alt_mask = mask;
            if ((code == super_l || code == super_r) && !m_super_mask)
                m_super_mask = mask;
            if (code == num)
                m_num_lock_mask = mask;
            if (code == scroll)
                m_scroll_lock_mask = mask;
        }
    }
    XFreeModifiermap(map);
    if (!m_alt_mask)
        m_alt_mask = Mod1Mask;
}

unsigned X11Display::modifiers_of(unsigned state) const {
    unsigned mods = 0;
    if (state & ShiftMask)
        mods |= kModShift;
    if (state & ControlMask)
        mods |= kModControl;
    if (m_alt_mask && (state & m_alt_mask))
        mods |= kModAlt;
    if (m_super_mask && (state & m_super_mask))
        mods |= kModWin;
    return mods;
}

// The key's keysym at the first level of the active layout (group), and,
// when that layout gives the key no virtual key (a Cyrillic or Greek
// letter), its keysym in the first other layout that does: Win32 gives such
// keys the virtual keys of their Latin letters, which accelerators and
// mnemonics match by.
void X11Display::key_symbols(const XKeyEvent& ev, KeySym typed, KeySym& base, KeySym& latin) const {
    const int group = XkbGroupForCoreState(ev.state);
    base = XkbKeycodeToKeysym(m_dpy, static_cast<KeyCode>(ev.keycode), group, 0);
    latin = NoSymbol;
    if (keysym_to_vk(base) || keysym_to_vk(typed))
        return;
    for (int other = 0; other < XkbNumKbdGroups; ++other) {
        const KeySym k =
            other == group ? NoSymbol
                           : XkbKeycodeToKeysym(m_dpy, static_cast<KeyCode>(ev.keycode), other, 0);
        if (keysym_to_vk(k)) {
            latin = k;
            return;
        }
    }
}

void X11Display::handle_key(Surface* s, XKeyEvent& ev, bool press) {
    // The level the modifiers select (Shift, Num Lock) gives the character;
    // the first level gives the key, except on the keypad, where Num Lock
    // decides which key it is.
    char buf[16];
    KeySym typed = NoSymbol;
    XLookupString(&ev, buf, sizeof buf, &typed, nullptr);
    KeySym base = NoSymbol, latin = NoSymbol;
    key_symbols(ev, typed, base, latin);
    if (IsKeypadKey(typed) || IsKeypadKey(base))
        base = typed;
    unsigned vk = keysym_to_vk(base);
    if (!vk)
        vk = keysym_to_vk(typed);
    if (!vk)
        vk = keysym_to_vk(latin);

    unsigned mods = modifiers_of(ev.state);
    // X reports the state before the event; Win32's key state during a
    // modifier's own WM_KEYDOWN already includes it.
    unsigned own = 0;
    if (vk == 0x10)
        own = kModShift;
    else if (vk == 0x11)
        own = kModControl;
    else if (vk == 0x12)
        own = kModAlt;
    else if (vk == 0x5B || vk == 0x5C)
        own = kModWin;
    mods = press ? (mods | own) : (mods & ~own);

    const bool repeat = press && m_keys_down[ev.keycode & 0xFF];
    m_keys_down[ev.keycode & 0xFF] = press;

    Event e{.type = press ? EventType::KeyDown : EventType::KeyUp,
            .surface = s ? s->id : m_active,
            .vk = vk,
            .modifiers = mods,
            .repeat = repeat};
    // Ctrl with a letter of a non-Latin layout is its Latin letter's control
    // character, as Win32 types it (Ctrl+C copies whatever the layout).
    const bool control = (ev.state & ControlMask) != 0;
    if (press)
        e.ch = key_char(control && latin ? latin : typed, control, (ev.state & m_alt_mask) != 0);
    if (vk || e.ch)
        push(e);
}

// The button of a move handed to the manager came up before the manager
// took the pointer (a quick flick on a busy desktop): the manager would now
// wait for a release that has gone, so the move is cancelled (EWMH says
// so) and the window goes where the pointer went. The release was the
// move's, not the window system's.
bool X11Display::end_handed_move(const XButtonEvent& ev) {
    const HandedMove move = *m_handed_move;
    m_handed_move.reset();
    if (static_cast<int>(ev.button) != move.button)
        return false;
    Surface* s = find(move.surface);
    if (!s)
        return true;
    constexpr long kCancel = 11, kFromApplication = 1;
    send_root_message(s->window, m_atoms._NET_WM_MOVERESIZE, ev.x_root, ev.y_root, kCancel,
                      move.button, kFromApplication);
    const int dx = ev.x_root - move.from.x, dy = ev.y_root - move.from.y;
    if (dx || dy) {
        const Rect r{s->params.rect.left + dx, s->params.rect.top + dy, s->params.rect.right + dx,
                     s->params.rect.bottom + dy};
        move_surface(move.surface, r);
        push({.type = EventType::Moved, .surface = move.surface, .rect = r});
    }
    XFlush(m_dpy);
    return true;
}

void X11Display::handle_button(Surface* s, const XButtonEvent& ev, bool press) {
    if (m_handed_move && !press && end_handed_move(ev))
        return;
    const SurfaceId target = m_grab ? m_grab : (s ? s->id : kNoSurface);
    if (ev.button == Button4 || ev.button == Button5) {
        if (press)
            push({.type = EventType::Wheel,
                  .surface = target,
                  .x = ev.x_root,
                  .y = ev.y_root,
                  .delta = ev.button == Button4 ? 120 : -120,
                  .modifiers = modifiers_of(ev.state)});
        return;
    }
    if (ev.button < Button1 || ev.button > Button3)
        return;
    // Win32 activates a clicked window before the click; a manager does it
    // for us, without one we do.
    if (press && s && !m_grab && is_managed(s->params.kind) && m_active != s->id && !wm_running() &&
        request_focus(*s))
        set_active(s->id); // the desktop's doing, so reported

    const int button = ev.button == Button1 ? 1 : ev.button == Button2 ? 2 : 3;
    push({.type = press ? EventType::ButtonDown : EventType::ButtonUp,
          .surface = target,
          .x = ev.x_root,
          .y = ev.y_root,
          .button = button,
          .modifiers = modifiers_of(ev.state)});
}

// The user's input: the time our next focus request answers, and the
// window's _NET_WM_USER_TIME, by which the manager judges requests (a
// pop-up's input counts for its owner, as the pop-up is not managed).
void X11Display::note_input(Surface* s, Time t) {
    if (t == CurrentTime)
        return;
    m_user_time = t;
    if (s && !is_managed(s->params.kind))
        s = find(s->params.owner);
    if (s && s->mapped)
        set_user_time_property(*s);
}

void X11Display::note_user_time(uint32_t time) {
    // Server times wrap around; the later of two is the one ahead by less
    // than half the range.
    if (time != CurrentTime &&
        (m_user_time == CurrentTime || static_cast<int32_t>(time - m_user_time) > 0))
        m_user_time = time;
}

void X11Display::set_user_time_property(const Surface& s) {
    if (m_user_time == CurrentTime || !is_managed(s.params.kind))
        return;
    const long t = static_cast<long>(m_user_time);
    XChangeProperty(m_dpy, s.window, m_atoms._NET_WM_USER_TIME, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&t), 1);
}

void X11Display::set_active(SurfaceId id) {
    if (m_active == id)
        return;
    if (m_active != kNoSurface)
        push({.type = EventType::Deactivated, .surface = m_active});
    m_active = id;
    if (id != kNoSurface)
        push({.type = EventType::Activated, .surface = id});
}

// Gives a surface the focus, through the manager when one runs. The focus
// events this causes are echoes of the program's own request and are not
// reported; they are expected for a while, in case the manager refuses.
bool X11Display::request_focus(Surface& s) {
    if (wm_running()) {
        // As an application (source 1) with the time of the input the
        // request answers, never as a pager (which managers obey at once):
        // a manager that prevents focus stealing refuses a request older
        // than what the user did since in another program.
        constexpr long kFromApplication = 1;
        set_user_time_property(s);
        const Surface* active = find(m_active);
        send_root_message(s.window, m_atoms._NET_ACTIVE_WINDOW, kFromApplication,
                          static_cast<long>(m_user_time),
                          active ? static_cast<long>(active->window) : 0);
    } else {
        if (!s.mapped)
            return false;
        ErrorTrap trap(m_dpy);
        XSetInputFocus(m_dpy, s.window, RevertToParent, CurrentTime);
        if (trap.failed_after_sync())
            return false;
    }
    m_focus_requests.push_back({s.window, now_ms() + kFocusEchoMs});
    XFlush(m_dpy);
    return true;
}

// Only the desktop's own focus changes are reported: focus moves of keyboard
// grabs (a hotkey being held, another program's menu), of the pointer-root
// fallback, and those that answer our requests are not.
void X11Display::handle_focus(Surface* s, const XFocusChangeEvent& ev) {
    if (!s || ev.mode == NotifyGrab || ev.mode == NotifyUngrab || ev.detail == NotifyPointer ||
        ev.detail == NotifyInferior)
        return;
    const uint64_t now = now_ms();
    std::erase_if(m_focus_requests, [&](const FocusRequest& r) { return r.until_ms < now; });
    if (ev.type == FocusIn) {
        auto it = std::find_if(m_focus_requests.begin(), m_focus_requests.end(),
                               [&](const FocusRequest& r) { return r.window == s->window; });
        if (it != m_focus_requests.end()) {
            // The answer to a request; older requests are answered too.
            m_focus_requests.erase(m_focus_requests.begin(), it + 1);
            return;
        }
        m_focus_requests.clear();
        set_active(s->id);
    } else if (m_focus_requests.empty()) {
        // Whichever of our windows had it, the program is no longer active.
        set_active(kNoSurface);
    }
}

::Cursor X11Display::cursor_of(Cursor c) {
    auto it = m_cursors.find(c);
    if (it != m_cursors.end())
        return it->second;
    unsigned shape = XC_left_ptr;
    switch (c) {
    case Cursor::Arrow:
        shape = XC_left_ptr;
        break;
    case Cursor::Hand:
        shape = XC_hand2;
        break;
    case Cursor::IBeam:
        shape = XC_xterm;
        break;
    case Cursor::Cross:
        shape = XC_crosshair;
        break;
    case Cursor::Wait:
        shape = XC_watch;
        break;
    case Cursor::SizeAll:
        shape = XC_fleur;
        break;
    case Cursor::No:
        shape = XC_circle;
        break;
    }
    const ::Cursor cursor = XCreateFontCursor(m_dpy, shape);
    m_cursors[c] = cursor;
    return cursor;
}

void X11Display::set_cursor(SurfaceId id, Cursor c) {
    Surface* s = find(id);
    if (!s || !alive() || (s->cursor == c && s->cursor_defined))
        return;
    s->cursor = c;
    s->cursor_defined = true;
    XDefineCursor(m_dpy, s->window, cursor_of(c));
    // During capture the grab's cursor shows wherever the pointer is, as
    // SetCursor does while a Win32 window has the capture.
    if (m_grab == id)
        XChangeActivePointerGrab(m_dpy, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                                 cursor_of(c), CurrentTime);
    XFlush(m_dpy);
}

// EWMH: the client gives up its grab (the press's own) so that the manager
// can take the pointer, and names the point the move starts from. That is
// where the pointer is now: it may have moved on since the motion the
// window followed last, and the window follows that part first, or the
// manager, which moves by the motion it sees itself, would lose it.
bool X11Display::begin_move(SurfaceId id, Point from, int button) {
    Surface* s = find(id);
    if (!s || !alive() || !s->mapped || !is_managed(s->params.kind) || button < 1 || button > 3 ||
        !wm_supports(m_atoms._NET_WM_MOVERESIZE))
        return false;
    Window root = None, child = None;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    ErrorTrap trap(m_dpy);
    if (!XQueryPointer(m_dpy, m_root, &root, &child, &x, &y, &wx, &wy, &mask) || trap.failed() ||
        !(mask & (Button1Mask << (button - 1))))
        return false;
    if (x != from.x || y != from.y) {
        Rect r = s->params.rect;
        r = {r.left + x - from.x, r.top + y - from.y, r.right + x - from.x, r.bottom + y - from.y};
        move_surface(id, r);
        push({.type = EventType::Moved, .surface = id, .rect = r});
    }
    if (m_grab == id)
        ungrab_pointer();
    XUngrabPointer(m_dpy, CurrentTime);
    constexpr long kMove = 8, kFromApplication = 1;
    send_root_message(s->window, m_atoms._NET_WM_MOVERESIZE, x, y, kMove, button, kFromApplication);
    m_handed_move = HandedMove{id, {x, y}, button};
    XFlush(m_dpy);
    return true;
}

Point X11Display::pointer_position() {
    if (!alive())
        return {};
    Window root = None, child = None;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    ErrorTrap trap(m_dpy);
    XQueryPointer(m_dpy, m_root, &root, &child, &rx, &ry, &wx, &wy, &mask);
    if (trap.failed())
        return {};
    m_last_pointer = Point{rx, ry};
    return {rx, ry};
}

Point X11Display::last_pointer_position() {
    return m_last_pointer ? *m_last_pointer : pointer_position();
}

void X11Display::warp_pointer(Point p) {
    if (!alive())
        return;
    XWarpPointer(m_dpy, None, m_root, 0, 0, 0, 0, p.x, p.y);
    m_last_pointer = p;
    XFlush(m_dpy);
}

bool X11Display::grab_pointer(SurfaceId id) {
    Surface* s = find(id);
    if (!s || !alive() || !s->mapped)
        return false;
    ErrorTrap trap(m_dpy);
    const int status = XGrabPointer(
        m_dpy, s->window, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
        GrabModeAsync, GrabModeAsync, None, cursor_of(s->cursor), CurrentTime);
    if (status != GrabSuccess || trap.failed())
        return false;
    m_grab = id;
    return true;
}

void X11Display::ungrab_pointer() {
    if (m_grab == kNoSurface)
        return;
    m_grab = kNoSurface;
    if (!alive())
        return;
    XUngrabPointer(m_dpy, CurrentTime);
    XFlush(m_dpy);
}

// A grab for every combination of the lock modifiers, since the server
// matches the exact modifier state and Win32 hotkeys ignore the locks.
bool X11Display::grab_hotkey(Hotkey& h) {
    const unsigned long keysym = vk_to_keysym(h.vk);
    h.keycode = keysym ? XKeysymToKeycode(m_dpy, keysym) : 0;
    if (!h.keycode)
        return false;
    h.mask = ((h.modifiers & kModShift) ? ShiftMask : 0) |
             ((h.modifiers & kModControl) ? ControlMask : 0) |
             ((h.modifiers & kModAlt) ? m_alt_mask : 0) |
             ((h.modifiers & kModWin) ? m_super_mask : 0);
    if (((h.modifiers & kModWin) && !m_super_mask))
        return false;
    const unsigned locks[] = {LockMask, m_num_lock_mask, m_scroll_lock_mask};
    ErrorTrap trap(m_dpy);
    for (unsigned combo = 0; combo < 8; ++combo) {
        unsigned extra = 0;
        bool skip = false;
        for (int bit = 0; bit < 3; ++bit)
            if (combo & (1u << bit)) {
                if (!locks[bit])
                    skip = true;
                extra |= locks[bit];
            }
        if (!skip)
            XGrabKey(m_dpy, h.keycode, h.mask | extra, m_root, False, GrabModeAsync, GrabModeAsync);
    }
    // Another client holding any of the combinations makes it BadAccess.
    if (trap.failed_after_sync()) {
        ungrab_hotkey(h);
        return false;
    }
    return true;
}

void X11Display::ungrab_hotkey(const Hotkey& h) {
    if (!h.keycode || !alive())
        return;
    const unsigned locks[] = {LockMask, m_num_lock_mask, m_scroll_lock_mask};
    ErrorTrap trap(m_dpy);
    for (unsigned combo = 0; combo < 8; ++combo) {
        unsigned extra = 0;
        for (int bit = 0; bit < 3; ++bit)
            if (combo & (1u << bit))
                extra |= locks[bit];
        XUngrabKey(m_dpy, h.keycode, h.mask | extra, m_root);
    }
    XSync(m_dpy, False);
}

bool X11Display::register_hotkey(int id, unsigned modifiers, unsigned vk) {
    if (!alive())
        return false;
    for (const auto& [other, key] : m_hotkeys)
        if (other != id && key.vk == vk && key.modifiers == (modifiers & 0xF))
            return false;
    if (auto it = m_hotkeys.find(id); it != m_hotkeys.end()) {
        ungrab_hotkey(it->second);
        m_hotkeys.erase(it);
    }
    Hotkey h{.modifiers = modifiers & 0xF, .vk = vk};
    if (!grab_hotkey(h))
        return false;
    m_hotkeys[id] = h;
    return true;
}

void X11Display::unregister_hotkey(int id) {
    auto it = m_hotkeys.find(id);
    if (it == m_hotkeys.end())
        return;
    ungrab_hotkey(it->second);
    m_hotkeys.erase(it);
}

void X11Display::beep() {
    if (!alive())
        return;
    XBell(m_dpy, 0);
    XFlush(m_dpy);
}

} // namespace dw::display::x11
