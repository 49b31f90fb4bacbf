// Window timers on the display's clock. WM_TIMER is synthesised only when
// nothing else waits, one per timer however late it is, as in Win32.
#include "internal.h"
#include "queue.h"

#include <algorithm>
#include <climits>

namespace dw::user {

namespace {
// A timer is identified by hwnd and id together; due is an absolute time in milliseconds on the
// display's clock.
struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT interval;
    uint64_t due;
    TIMERPROC proc;
    uint64_t order; // creation order breaks ties between timers due together
};
std::vector<Timer>& timers() {
    static std::vector<Timer> t;
    return t;
}
uint64_t g_order = 0;
// Incremented before use, so the first id handed out is 0x8000.
UINT_PTR g_next_threadless_id = 0x7FFF;

// Win32 clamps intervals to at least 10 ms (USER_TIMER_MINIMUM).
UINT clamp_interval(UINT ms) {
    return std::clamp<UINT>(ms, 10, 0x7FFFFFFF);
}
} // namespace

// Picks the timer that has been due longest among those the filter admits. Without remove its due
// time stays, so the next call finds it again.
bool next_timer(HWND filter, bool remove, MSG& out) {
    const uint64_t now = display::current().now_ms();
    Timer* best = nullptr;
    for (Timer& t : timers()) {
        if (t.due > now)
            continue;
        if (filter && t.hwnd != filter && !IsChild(filter, t.hwnd))
            continue;
        if (!best || t.due < best->due || (t.due == best->due && t.order < best->order))
            best = &t;
    }
    if (!best)
        return false;
    out = MSG{best->hwnd,
              WM_TIMER,
              best->id,
              reinterpret_cast<LPARAM>(best->proc),
              static_cast<DWORD>(now),
              {}};
    // Counted from now, not from the old due time: a 100 ms timer due at 1000 and fetched at 1350
    // is next due at 1450, and the missed ticks are dropped.
    if (remove)
        best->due = now + best->interval;
    return true;
}

// Gives -1 when there are no timers and 0 when one is already due; longer waits are capped at
// INT_MAX.
int ms_until_next_timer() {
    if (timers().empty())
        return -1;
    const uint64_t now = display::current().now_ms();
    uint64_t soonest = UINT64_MAX;
    for (const Timer& t : timers())
        soonest = std::min(soonest, t.due);
    return soonest <= now ? 0 : static_cast<int>(std::min<uint64_t>(soonest - now, INT_MAX));
}

void kill_timers_of(HWND hwnd) {
    std::erase_if(timers(), [&](const Timer& t) { return t.hwnd == hwnd; });
    // Posted WM_TIMER messages go too, so that none arrives for a window whose timers are gone.
    std::erase_if(queue().posted,
                  [&](const MSG& m) { return m.hwnd == hwnd && m.message == WM_TIMER; });
}

} // namespace dw::user

using namespace dw::user;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse_ms, TIMERPROC proc) {
    if (hwnd && !find_or_fail(hwnd))
        return 0;
    const uint64_t now = dw::display::current().now_ms();
    const UINT interval = clamp_interval(elapse_ms);
    if (!hwnd) {
        // Timers without a window get an id of the system's choosing.
        if (id == 0 || std::none_of(timers().begin(), timers().end(),
                                    [&](const Timer& t) { return !t.hwnd && t.id == id; }))
            id = ++g_next_threadless_id;
    }
    // Setting an existing timer again restarts it with the new interval and procedure, and keeps
    // its creation order.
    for (Timer& t : timers())
        if (t.hwnd == hwnd && t.id == id) {
            t.interval = interval;
            t.due = now + interval;
            t.proc = proc;
            return hwnd ? 1 : id;
        }
    timers().push_back({hwnd, id, interval, now + interval, proc, g_order++});
    // A window's timer may have id 0, but returning 0 would mean failure, so 1 is returned
    // instead.
    return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    auto& list = timers();
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == list.end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    list.erase(it);
    return TRUE;
}
