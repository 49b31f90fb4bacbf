// The message queue's storage and the two ways into it that do not need the
// message loop: posting and the quit request.
#include "queue.h"

namespace dw::user {

Queue& queue() {
    static Queue q;
    return q;
}

DWORD now_ms() {
    return static_cast<DWORD>(display::current().now_ms());
}

void post(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    display::Display& d = display::current();
    const display::Point p = d.last_pointer_position();
    queue().posted.push_back(MSG{hwnd, msg, wp, lp, now_ms(), {p.x, p.y}});
    d.wake();
}

void post_quit(int exit_code) {
    queue().quit = true;
    queue().quit_code = exit_code;
}

} // namespace dw::user
