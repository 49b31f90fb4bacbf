// Where the desktop session lives: a directory per user and per display.
//
// With XDG_RUNTIME_DIR (absolute, owned by the user and writable by nobody
// else): $XDG_RUNTIME_DIR/dyewell/<display>/. Otherwise
// /tmp/dyewell-<uid>/<display>/. <display> is the DISPLAY variable without
// its screen number and with every character outside [A-Za-z0-9._-] made
// '_' (":0" gives "_0"), or "headless" when DISPLAY is unset.
//
// Every directory of ours on the way is created with mode 0700 and checked
// before use: a directory (not a link), owned by the user, with no group or
// other bits. One that fails the check is refused, and the process then runs
// without a session.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace dw::session {

struct DirRequest {
    std::string runtime_dir; // XDG_RUNTIME_DIR, may be empty
    std::string display;     // DISPLAY, may be empty
    std::string fallback_base = "/tmp";
    uid_t uid = 0; // whose session it is
};

DirRequest dir_request_from_environment();
std::string display_id(std::string_view display);
// Creates what is missing and checks it; nothing when refused (the reason
// goes to the session trace).
std::optional<std::string> prepare_session_dir(const DirRequest& request);
// The check alone, for a directory already open.
bool is_private_dir(int dirfd, uid_t uid);

} // namespace dw::session
