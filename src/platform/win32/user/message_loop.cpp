// Sending, posting and retrieving messages: the loop that draws from the
// queue, the display's input, paints and timers, in Win32's order.
#include "internal.h"
#include "queue.h"

#include "win32/internal/session.h"
#include "win32/internal/window_dc.h"
#include "win32/trace.h"

namespace dw::user {

namespace {

// Whether msg passes GetMessage's window and range filters.
bool matches(const MSG& msg, HWND filter, UINT min, UINT max) {
    if (filter && msg.hwnd != filter && !IsChild(filter, msg.hwnd))
        return false;
    if (min == 0 && max == 0)
        return true;
    return msg.message >= min && msg.message <= max;
}

bool take_from(std::deque<MSG>& q, HWND filter, UINT min, UINT max, bool remove, MSG& out) {
    for (auto it = q.begin(); it != q.end(); ++it) {
        if (!matches(*it, filter, min, max))
            continue;
        out = *it;
        if (remove)
            q.erase(it);
        return true;
    }
    return false;
}

bool range_has(UINT min, UINT max, UINT msg) {
    return (min == 0 && max == 0) || (msg >= min && msg <= max);
}

// Messages made when they are retrieved (quit, paint, timer) carry the
// pointer position of that moment, as in Win32: a timer handler reads the
// pointer with GetMessagePos. The position is the one the display last
// learnt, which its input keeps current while the pointer is over our
// windows: asking the window system for every paint and tick would cost a
// round trip each, and whoever needs the pointer exactly calls GetCursorPos.
bool made_now(MSG& out) {
    const display::Point p = display::current().last_pointer_position();
    out.pt = {p.x, p.y};
    return true;
}

// One pass over every source, without waiting.
bool peek_once(MSG& out, HWND filter, UINT min, UINT max, bool remove) {
    Queue& q = queue();
    session::note_pumped();
    session::service();
    if (take_from(q.posted, filter, min, max, remove, out))
        return true;
    if (q.input.empty()) {
        pump_display_events();
        // The display's events may have posted messages of their own (a
        // hotkey's WM_HOTKEY), which must not wait for the next pass.
        if (take_from(q.posted, filter, min, max, remove, out))
            return true;
    }
    if (take_from(q.input, filter, min, max, remove, out))
        return true;
    if (q.quit && (min == 0 && max == 0)) {
        out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q.quit_code), 0, now_ms(), {}};
        if (remove)
            q.quit = false;
        return made_now(out);
    }
    if (range_has(min, max, WM_PAINT) && next_paint(filter, out))
        return made_now(out);
    if (range_has(min, max, WM_TIMER) && next_timer(filter, remove, out))
        return made_now(out);
    return false;
}

void remember(const MSG& msg) {
    Queue& q = queue();
    q.last = msg;
}

// Presents, then blocks until a display event, a session request or the next
// timer (on the headless display: whatever the test's idle hook does).
void wait_for_work() {
    flush_presents();
    std::vector<int> fds = session::wait_fds();
    if (!display::current().wait(ms_until_next_timer(), fds))
        session::note_quiet_wait();
}

} // namespace

} // namespace dw::user

using namespace dw::user;

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (dw::session::is_foreign(hwnd)) {
        DWORD_PTR result = 0;
        dw::session::foreign_send_timeout(hwnd, msg, wp, lp, SMTO_BLOCK, 5000, &result);
        return static_cast<LRESULT>(result);
    }
    Window* w = find_or_fail(hwnd);
    if (!w)
        return 0;
    return call_proc(*w, msg, wp, lp);
}

LRESULT SendMessageTimeoutA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT flags, UINT timeout,
                            PDWORD_PTR result) {
    if (dw::session::is_foreign(hwnd))
        return dw::session::foreign_send_timeout(hwnd, msg, wp, lp, flags, timeout, result);
    Window* w = find_or_fail(hwnd);
    if (!w)
        return 0;
    // A window of this thread is called directly, as Win32 does: it cannot
    // be hung from its own thread's point of view.
    LRESULT r = call_proc(*w, msg, wp, lp);
    if (result)
        *result = static_cast<DWORD_PTR>(r);
    return 1;
}

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (hwnd && !find_or_fail(hwnd))
        return FALSE;
    post(hwnd, msg, wp, lp);
    return TRUE;
}

void PostQuitMessage(int exit_code) {
    post_quit(exit_code);
}

BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT min, UINT max, UINT remove) {
    MSG m{};
    if (!peek_once(m, hwnd, min, max, (remove & PM_REMOVE) != 0))
        return FALSE;
    if (remove & PM_REMOVE)
        remember(m);
    if (msg)
        *msg = m;
    return TRUE;
}

BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT min, UINT max) {
    MSG m{};
    while (!peek_once(m, hwnd, min, max, true))
        wait_for_work();
    remember(m);
    if (msg)
        *msg = m;
    return m.message == WM_QUIT ? FALSE : TRUE;
}

BOOL WaitMessage() {
    MSG m;
    if (!peek_once(m, nullptr, 0, 0, false))
        wait_for_work();
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (!msg)
        return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        // A timer with a callback: Win32 calls it instead of the window.
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    Window* w = find(msg->hwnd);
    if (!w)
        return 0;
    if (msg->message == WM_PAINT) {
        LRESULT r = call_proc(*w, WM_PAINT, msg->wParam, msg->lParam);
        // A procedure that did not validate would get WM_PAINT forever.
        if (Window* again = find(msg->hwnd)) {
            if (!again->update.empty() || again->internal_paint) {
                DW_TRACE(user, "WM_PAINT left %p invalid; validating",
                         static_cast<void*>(msg->hwnd));
                again->update.clear();
                again->internal_paint = false;
                again->erase_pending = false;
            }
        }
        return r;
    }
    return call_proc(*w, msg->message, msg->wParam, msg->lParam);
}

DWORD GetMessagePos() {
    const MSG& m = queue().last;
    return static_cast<DWORD>(MAKELONG(static_cast<SHORT>(m.pt.x), static_cast<SHORT>(m.pt.y)));
}

LONG GetMessageTime() {
    return static_cast<LONG>(queue().last.time);
}

BOOL InSendMessage() {
    return FALSE;
}

DWORD GetTickCount() {
    return now_ms();
}
