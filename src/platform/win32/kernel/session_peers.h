// The other processes of the session, as their state pages show them.
#pragma once

#include "session_core.h"

#include <optional>
#include <string>
#include <vector>

namespace dw::session {

struct Peer {
    pid_t pid = 0;
    std::string name; // the stem of its files
    PageSnapshot page;
};

// Live processes other than this one, in the order their windows are
// enumerated: those with an active window first, then the oldest first.
// Files of dead processes met on the way are removed.
std::vector<Peer> live_peers();
std::optional<Peer> find_peer(pid_t pid);
bool is_hung(const PageSnapshot& page);
// The files of a process that is known to be dead.
void remove_peer_files(const Session& s, const std::string& name);

} // namespace dw::session
