// Seams of the desktop session that only tests use: they let a test play
// another user, make another process look hung or a connection idle, and
// put the two ends of a connection in a chosen order, without root rights
// or real waiting.
#pragma once

#include <cstdint>
#include <sys/types.h>

namespace dw::session::seams {

// Where an accepted connection's user comes from; SO_PEERCRED unless set.
// Returns false when the user cannot be told (the connection is refused).
using PeerUidSource = bool (*)(int fd, uid_t* uid);
void set_peer_uid_source(PeerUidSource source); // nullptr: SO_PEERCRED again

// Added to this process's session clock (CLOCK_MONOTONIC), on which the
// published "last pumped" times of all processes are compared and this
// process's connections count as idle.
void set_clock_offset_ms(int64_t offset);

// Called with the caller's end of a connection once the listener is known
// to run as our user, right before the request is sent (nullptr: nothing).
using ConnectedHook = void (*)(int fd);
void set_connected_hook(ConnectedHook hook);

} // namespace dw::session::seams
