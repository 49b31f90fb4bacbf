// Turning X events into display events.
#include "x11_display.h"

#include "errors.h"

#include <algorithm>

namespace dw::display::x11 {

namespace {
Time time_of(const XEvent& ev) {
    switch (ev.type) {
    case KeyPress:
    case KeyRelease:
        return ev.xkey.time;
    case ButtonPress:
    case ButtonRelease:
        return ev.xbutton.time;
    case MotionNotify:
        return ev.xmotion.time;
    case EnterNotify:
    case LeaveNotify:
        return ev.xcrossing.time;
    case PropertyNotify:
        return ev.xproperty.time;
    }
    return CurrentTime;
}

// Picks the window's next ConfigureNotify from the queue, but none that
// follows its next ReparentNotify: a real event's position is relative to
// the parent of its time, so one from inside a manager's frame must wait
// until the reparenting has been seen.
struct ConfigureScan {
    Window window;
    bool reparented = false;
};

Bool next_configure(::Display*, XEvent* ev, XPointer arg) {
    auto* scan = reinterpret_cast<ConfigureScan*>(arg);
    if (scan->reparented || ev->xany.window != scan->window)
        return False;
    if (ev->type == ReparentNotify) {
        scan->reparented = true;
        return False;
    }
    return ev->type == ConfigureNotify;
}
} // namespace

// Every input event tells where the pointer is, on the root of our screen.
void X11Display::note_pointer(const XEvent& ev) {
    switch (ev.type) {
    case KeyPress:
    case KeyRelease:
        if (ev.xkey.same_screen)
            m_last_pointer = Point{ev.xkey.x_root, ev.xkey.y_root};
        break;
    case ButtonPress:
    case ButtonRelease:
        if (ev.xbutton.same_screen)
            m_last_pointer = Point{ev.xbutton.x_root, ev.xbutton.y_root};
        break;
    case MotionNotify:
        if (ev.xmotion.same_screen)
            m_last_pointer = Point{ev.xmotion.x_root, ev.xmotion.y_root};
        break;
    case EnterNotify:
    case LeaveNotify:
        if (ev.xcrossing.same_screen)
            m_last_pointer = Point{ev.xcrossing.x_root, ev.xcrossing.y_root};
        break;
    }
}

void X11Display::dispatch(XEvent& ev) {
    if (const Time t = time_of(ev); t != CurrentTime)
        m_last_time = t;
    note_pointer(ev);
    const Window w = ev.xany.window;
    Surface* s = find_window(w);

    switch (ev.type) {
    case KeyPress:
    case KeyRelease:
        if (ev.type == KeyPress && s)
            note_input(s, ev.xkey.time);
        if (w == m_root) {
            // A passive grab of ours on the root: a hotkey.
            if (ev.type == KeyPress) {
                const unsigned locks = LockMask | m_num_lock_mask | m_scroll_lock_mask;
                for (const auto& [id, h] : m_hotkeys)
                    if (h.keycode == ev.xkey.keycode && h.mask == (ev.xkey.state & ~locks & 0xFF)) {
                        push({.type = EventType::Hotkey, .hotkey_id = id});
                        break;
                    }
            }
        } else if (s) {
            handle_key(s, ev.xkey, ev.type == KeyPress);
        }
        break;
    case ButtonPress:
    case ButtonRelease:
        if (ev.type == ButtonPress && s)
            note_input(s, ev.xbutton.time);
        if (s)
            handle_button(s, ev.xbutton, ev.type == ButtonPress);
        break;
    case MotionNotify:
        if (s) {
            // Only the latest position of a burst matters.
            while (XEventsQueued(m_dpy, QueuedAlready) > 0) {
                XEvent next;
                XPeekEvent(m_dpy, &next);
                if (next.type != MotionNotify || next.xmotion.window != w)
                    break;
                XNextEvent(m_dpy, &ev);
            }
            note_pointer(ev);
            push({.type = EventType::PointerMove,
                  .surface = m_grab ? m_grab : s->id,
                  .x = ev.xmotion.x_root,
                  .y = ev.xmotion.y_root,
                  .modifiers = modifiers_of(ev.xmotion.state)});
        }
        break;
    case EnterNotify:
    case LeaveNotify:
        // The manager's grab for a move we handed it: the move is its own.
        if (s && ev.xcrossing.mode == NotifyGrab)
            m_handed_move.reset();
        // Entering reports where the pointer is; leaving to no surface of
        // ours tells the window system the pointer is over something else.
        if (s && ev.xcrossing.mode == NotifyNormal && ev.xcrossing.detail != NotifyInferior)
            push({.type = EventType::PointerMove,
                  .surface = m_grab ? m_grab : (ev.type == EnterNotify ? s->id : kNoSurface),
                  .x = ev.xcrossing.x_root,
                  .y = ev.xcrossing.y_root,
                  .modifiers = modifiers_of(ev.xcrossing.state)});
        break;
    case FocusIn:
    case FocusOut:
        handle_focus(s, ev.xfocus);
        break;
    case Expose:
        // Repainted from the last frame; the window system is not involved.
        if (s && s->presented)
            s->image.put(m_image_ctx, s->window, m_gc, ev.xexpose.x, ev.xexpose.y,
                         std::min(ev.xexpose.width, s->image.width() - ev.xexpose.x),
                         std::min(ev.xexpose.height, s->image.height() - ev.xexpose.y));
        break;
    case ConfigureNotify:
        if (s && ev.xconfigure.event == ev.xconfigure.window) {
            // Only the last of a burst of moves matters, up to a change of
            // parent: the manager's answers to a move and map made together
            // come as one burst (the move in root coordinates, the frame,
            // then the window's place inside the frame), and the last read
            // as if still a child of the root puts the window at the
            // frame's corner, reported as the desktop's move.
            ConfigureScan scan{w};
            XEvent later;
            while (XCheckIfEvent(m_dpy, &later, next_configure, reinterpret_cast<XPointer>(&scan)))
                ev = later;
            handle_configure(*s, ev.xconfigure);
        } else if (w == m_root && ev.xconfigure.window == m_root) {
            // The screen changed size; its work area with it.
            m_screen_rect = {0, 0, ev.xconfigure.width, ev.xconfigure.height};
            m_work_area.reset();
        } else if (w == m_root) {
            check_foreign_restack(ev.xconfigure.window, ev.xconfigure.override_redirect);
        }
        break;
    case ReparentNotify:
        if (s && ev.xreparent.window == s->window)
            s->parent = ev.xreparent.parent;
        break;
    case MapNotify:
        if (w == m_root)
            check_foreign_restack(ev.xmap.window, ev.xmap.override_redirect);
        break;
    case DestroyNotify:
        // Another client destroyed our window: the surface is gone, which the
        // window system learns as a close request it cannot refuse.
        if (s && ev.xdestroywindow.window == s->window) {
            m_windows.erase(s->window);
            s->window = None;
            s->mapped = false;
            s->image.reset();
            push({.type = EventType::CloseRequest, .surface = s->id});
        }
        break;
    case PropertyNotify:
        if (w == m_root) {
            if (ev.xproperty.atom == m_atoms._NET_SUPPORTING_WM_CHECK)
                m_wm_state = -1;
            if (ev.xproperty.atom == m_atoms._NET_SUPPORTING_WM_CHECK ||
                ev.xproperty.atom == m_atoms._NET_SUPPORTED)
                m_wm_supported.reset();
            if (ev.xproperty.atom == m_atoms._NET_WORKAREA ||
                ev.xproperty.atom == m_atoms._NET_CURRENT_DESKTOP)
                m_work_area.reset();
        } else if (s) {
            if (ev.xproperty.atom == m_atoms.WM_STATE)
                read_wm_state(*s);
        } else if (w != m_clip_window) {
            handle_incr_property(ev.xproperty);
        }
        break;
    case ClientMessage:
        if (s && ev.xclient.message_type == m_atoms.WM_PROTOCOLS) {
            const Atom protocol = static_cast<Atom>(ev.xclient.data.l[0]);
            if (protocol == m_atoms.WM_DELETE_WINDOW) {
                push({.type = EventType::CloseRequest, .surface = s->id});
            } else if (protocol == m_atoms._NET_WM_PING) {
                // Answering shows the manager that we are alive.
                XEvent pong = ev;
                pong.xclient.window = m_root;
                XSendEvent(m_dpy, m_root, False, SubstructureRedirectMask | SubstructureNotifyMask,
                           &pong);
            }
        }
        break;
    case SelectionRequest:
        handle_selection_request(ev.xselectionrequest);
        break;
    case SelectionClear:
        if (OwnedSelection* sel = owned_selection(ev.xselectionclear.selection);
            sel && sel->owned &&
            (ev.xselectionclear.time == CurrentTime || ev.xselectionclear.time >= sel->time)) {
            sel->owned = false;
            if (sel == &m_clipboard) {
                m_transfers.clear();
                push({.type = EventType::ClipboardLost});
            }
        }
        break;
    case MappingNotify:
        // New keycodes or modifiers: grab the hotkeys again under them.
        if (ev.xmapping.request != MappingPointer) {
            for (auto& [id, h] : m_hotkeys)
                ungrab_hotkey(h);
            XRefreshKeyboardMapping(&ev.xmapping);
            update_modifier_masks();
            for (auto& [id, h] : m_hotkeys)
                grab_hotkey(h);
        }
        break;
    }
}

} // namespace dw::display::x11
