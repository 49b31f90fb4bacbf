// Functions shared by the files of user/ (not a public surface).
#pragma once

#include "window.h"

namespace dw::user {

// frame.cpp: the non-client area. Fills the client rectangle (relative to
// the window rectangle) that a window of these styles and size has.
RECT client_rect_for(DWORD style, DWORD ex_style, int width, int height);
void paint_frame(Window& w, HDC hdc);
LRESULT frame_hit_test(Window& w, POINT screen);
void open_system_menu(Window& w, POINT screen, bool from_keyboard);
// Lets the user move the window with the keyboard (SC_MOVE), or with the
// mouse from a press on the caption at `press` (screen coordinates), which
// the desktop takes over when it can; returns when the move ends, or is
// the desktop's.
void run_move_loop(Window& w, bool from_keyboard, POINT press = {});

// painting.cpp
// A WM_PAINT for the first window (in z-order, parents before children)
// that needs painting and matches the filter.
bool next_paint(HWND filter, MSG& out);
void invalidate(Window& w, const RECT* client_rect, bool erase, bool frame, bool children);
// Invalidates what the window covers of its parent (or nothing for a
// top-level window: the display composes those).
void invalidate_behind(Window& w);
void paint_now(Window& w, bool children);
void present_window(Window& w, const RECT& buffer_rect);

// focus.cpp
void set_active(HWND hwnd, int how);
// Activates hwnd, or, when it is active already without the focus inside
// it, lets it take the focus the way activation gives it.
void activate_with_focus(HWND hwnd);
void on_window_destroyed(Window& w); // focus, activation and capture leave it
HWND active_window();
void app_deactivated();

// input.cpp
// Translates pending display events into input messages until one lands in
// the input queue or the display has no more events.
void pump_display_events();
// Applies one display event (input, activation, close requests …).
void handle_display_event(const display::Event& e);
void update_cursor_for_pointer();
// TranslateMessage, except that with `mnemonic` a letter of a layout the
// code page cannot type gives its Latin letter as WM_CHAR too: for keys
// that can only be mnemonics (an open menu, a dialog whose focus takes no
// characters).
bool translate_key(const MSG* msg, bool mnemonic);
// The button went up where the window system does not see it (the desktop
// took the pointer over for a move).
void forget_button(int button);
void unregister_hotkeys_of(HWND hwnd);

// windows.cpp: the window's text as its surface's title, which the display
// takes in UTF-8.
std::string surface_title(const Window& w);
// What a top-level window is to the desktop (a dialog, a pop-up, a menu …).
display::SurfaceKind kind_for(const Window& w);
// Shows a top-level window's icons (or its class's) to the desktop.
void show_icon(Window& w);

// timers.cpp
// A WM_TIMER for the earliest due timer matching the filter; when remove is
// true the timer is rescheduled.
bool next_timer(HWND filter, bool remove, MSG& out);
// Milliseconds until the next timer is due (0 when one is due), -1 for none.
int ms_until_next_timer();
void kill_timers_of(HWND hwnd);

// geometry.cpp
void restack_display(Window& w);
void set_minimized(Window& w, bool minimized);

} // namespace dw::user
