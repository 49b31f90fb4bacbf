// The thread's message queue and the sources GetMessage draws from, in
// Win32's order: posted messages, input, WM_PAINT, WM_TIMER.
#pragma once

#include "window.h"

#include <deque>

namespace dw::user {

struct Queue {
    std::deque<MSG> posted;
    std::deque<MSG> input; // translated from display events, in arrival order
    bool quit = false;
    int quit_code = 0;
    MSG last{};            // the message last retrieved (GetMessagePos, GetMessageTime)
    unsigned last_char = 0; // the character of the last key-down event retrieved
    unsigned last_char_vk = 0;
};

Queue& queue();

// Translates pending display events into input messages until one lands in
// the input queue or the display has no more events.
void pump_display_events();
// Applies one display event (input, activation, close requests …).
void handle_display_event(const display::Event& e);

// A WM_PAINT for the first window (in z-order, parents before children)
// that needs painting and matches the filter.
bool next_paint(HWND filter, MSG& out);
// A WM_TIMER for the earliest due timer matching the filter; when remove is
// true the timer is rescheduled.
bool next_timer(HWND filter, bool remove, MSG& out);
// Milliseconds until the next timer is due (0 when one is due), -1 for none.
int ms_until_next_timer();
void kill_timers_of(HWND hwnd);

// Whether msg passes GetMessage's window and range filters.
bool matches(const MSG& msg, HWND filter, UINT min, UINT max);
DWORD now_ms();
// Presents, then blocks until a display event, a session request or the next
// timer (on the headless display: whatever the test's idle hook does).
void wait_for_work();

} // namespace dw::user
