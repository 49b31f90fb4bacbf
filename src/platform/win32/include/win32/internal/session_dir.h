// Where the desktop session lives: a directory per user and per display.
//
// With XDG_RUNTIME_DIR (absolute, owned by the user and writable by nobody
// else): $XDG_RUNTIME_DIR/dyewell/<display>/. Otherwise
// /tmp/dyewell-<uid>/<display>/. <display> is the DISPLAY variable without
// its screen number and with every character outside [A-Za-z0-9._-] made
// '_' (":0" gives "_0"), or "headless" when DISPLAY is unset.
//
// Every directory of ours on the way is created with mode 0700 and checked
// before use: a directory (not a link), owned by the user. One of the user's
// own whose mode lets others in is set back to 0700. One that is not the
// user's (another user made /tmp/dyewell-<uid> first, or planted a link or a
// file there) cannot be had: the session then lives in the user's cache
// directory, which nobody else can claim,
// $XDG_CACHE_HOME/dyewell/session-<host>/<display>/ (~/.cache without
// XDG_CACHE_HOME; <host> as <display> is made, since a home directory may be
// shared by several machines). Only when that fails too does the process run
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
    std::string cache_home; // XDG_CACHE_HOME or ~/.cache, may be empty
    std::string host;       // this machine's name
    uid_t uid = 0;          // whose session it is
};

DirRequest dir_request_from_environment();
std::string display_id(std::string_view display);
// Creates what is missing, repairs and checks it. Nothing when there is no
// place for the session; why then says, in a sentence for the user, what
// stood in the way.
std::optional<std::string> prepare_session_dir(const DirRequest& request,
                                               std::string* why = nullptr);
// The check alone, for a directory already open.
bool is_private_dir(int dirfd, uid_t uid);

} // namespace dw::session
