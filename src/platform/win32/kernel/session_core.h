// What the parts of the desktop session share: the process's own place in
// the session (directory, state page, listening socket, connections) and
// the session clock.
#pragma once

#include "regular_file.h"
#include "session_state.h"
#include "unique_fd.h"

#include <sys/socket.h>
#include <sys/un.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dw::session {

struct Connection {
    kernel::UniqueFd fd;
    uint64_t id = 0;
    double tokens = 0;
    uint64_t refilled_ms = 0;
    uint64_t heard_ms = 0; // when it was accepted, last sent a packet or was answered
    bool busy = false;     // its request is being handled (handlers may re-enter service())
};

struct Session {
    bool attempted = false;
    bool active = false;
    pid_t pid = 0;
    uid_t uid = 0;
    std::string dir;
    kernel::UniqueFd dirfd;
    std::string name; // "proc-<pid>-<nonce>": the stem of our files
    kernel::UniqueFd state_fd;
    StatePage* page = nullptr;
    kernel::UniqueFd listen_fd;
    std::vector<Connection> connections;
    uint64_t next_connection_id = 1;
    uint32_t next_seq = 1;
    uint64_t published_ms = 0;
    bool published_once = false;
    std::vector<PublishedWindow> published;
    uint64_t pumped_ms = 0;
    bool waiting = false;
    // Whether service() must look at the sockets: after a wait that may
    // have ended because one is readable, and while requests keep coming.
    // Otherwise it looks once per kServiceIntervalMs (counted from its last
    // look or from a wait that watched them), so that a loop that peeks
    // many times between two waits pays one poll, not one a peek.
    bool service_due = true;
    uint64_t serviced_ms = 0;

    ~Session();
};

Session& state();
// The session directory, joining the session first; -1 when there is none.
int directory_fd();
// Milliseconds of CLOCK_MONOTONIC (shared by all processes), plus the seam's offset.
uint64_t now_ms();
// The socket address of a file in the session directory.
bool make_address(const Session& s, const std::string& file, sockaddr_un& addr);
// The user at the other end of an accepted connection (through the seam).
bool accepted_peer_uid(int fd, uid_t* uid);
// A caller's connection is ready for its request (the seam's hook, if set).
void note_connected(int fd);
// Writes this process's window list to its page; unless forced, only when
// it changed.
void publish_windows();

// Without the session (or its mutexes and message table) every start of the
// program opens its own window: the user is told once per process, on the
// one channel a desktop program has for it.
void say_single_instance_is_off(const std::string& why);

// A file of the session directory, opened as kernel::open_regular does with
// links refused, and kept only when it is the user's own.
kernel::OpenedFile open_session_file(int dir, const char* name, int flags);

// Removes the files of processes that died, and of starts that never finished.
void clean_dead_files(Session& s);

} // namespace dw::session
