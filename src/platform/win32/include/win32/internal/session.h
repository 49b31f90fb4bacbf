// The contract between the window system (user/) and the desktop session
// (kernel/): windows of other processes, and the session's descriptors that
// join the message loop's wait. Only user/ and kernel/ include this header.
#pragma once

#include "win32/types.h"

#include <vector>

namespace dw::session {

// Handles of other processes' top-level windows carry this bit, so that the
// window table never mistakes one for a local window.
inline constexpr uintptr_t kForeignBit = uintptr_t{1} << 62;
inline bool is_foreign(HWND hwnd) {
    return (reinterpret_cast<uintptr_t>(hwnd) & kForeignBit) != 0;
}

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
// user-interface thread). service() never blocks.
std::vector<int> wait_fds();
void service();
// Called each time the user-interface thread looks for messages, so that
// other processes can tell a hung program from a busy one.
void note_pumped();

} // namespace dw::session

namespace dw::user {

// Called by the session when the local handle of a window changes hands:
// the session publishes these windows to the other processes.
// Local top-level windows in z-order (top first), visible or not.
std::vector<HWND> local_top_level_windows();

} // namespace dw::user
