// The contract between the window system (user/) and the desktop session
// (kernel/): windows of other processes, and the session's descriptors that
// join the message loop's wait. Only user/ and kernel/ include this header.
#pragma once

#include "win32/types.h"

#include <vector>

namespace dw::session {

// Handles of other processes' top-level windows carry this bit, so that the
// window table never mistakes one for a local window. Below it: the owning
// process id (22 bits, from bit 40) and the window's handle in that process
// (bits 0-39), so any process of the session can route it. Local HWND values
// must therefore stay below 2^40.
inline constexpr uintptr_t kForeignBit = uintptr_t{1} << 62;
inline bool is_foreign(HWND hwnd) {
    return (reinterpret_cast<uintptr_t>(hwnd) & kForeignBit) != 0;
}

// Joins the desktop session if that has not happened yet (first top-level
// window, first named mutex, registered message or enumeration). Without a
// usable session directory the process runs alone, and says so in a trace.
void ensure_started();

// Top-level windows of the other processes of the session, in z-order as
// far as known. EnumWindows lists these after the local ones.
std::vector<HWND> foreign_windows();
bool foreign_is_window(HWND hwnd);
bool foreign_is_iconic(HWND hwnd);
bool foreign_show_window(HWND hwnd, int cmd);
bool foreign_set_foreground(HWND hwnd);
// SendMessageTimeoutA to another process; the receiver runs the message on
// its own user-interface thread. Returns 0 on time-out or failure.
LRESULT foreign_send_timeout(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT flags, UINT timeout_ms,
                             DWORD_PTR* result);

// Descriptors the message loop waits on besides the display, and the work
// to do when one is readable (answering other processes' requests, on the
// user-interface thread). Call wait_fds() afresh right before every blocking
// wait: the set changes as connections come and go, and the call tells the
// other processes that this one is idle, not hung. service() never blocks
// and costs one poll() when nothing is pending.
std::vector<int> wait_fds();
void service();
// The wait on wait_fds() ended with none of them readable: service() need
// not look at them again until its interval has passed.
void note_quiet_wait();
// Called each time the user-interface thread looks for messages, so that
// other processes can tell a hung program from a busy one (a process that
// has not pumped for 5 seconds and is not waiting counts as hung).
void note_pumped();

} // namespace dw::session

namespace dw::user {

// Called by the session when the local handle of a window changes hands:
// the session publishes these windows to the other processes.
// Local top-level windows in z-order (top first), visible or not.
std::vector<HWND> local_top_level_windows();

} // namespace dw::user
