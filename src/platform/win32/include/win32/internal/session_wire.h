// The desktop session's socket protocol, and the limits that keep one
// process from overwhelming another.
//
// Each process listens on a Unix SOCK_SEQPACKET socket in the session
// directory. A caller connects, checks the listener's user (SO_PEERCRED),
// sends one request and waits for the one reply; the listener checks the
// caller's user the same way before reading anything. Every message is one
// packet of exactly kWireSize bytes in the host's byte order (both ends are
// on one machine); a packet of any other size, or with a field out of range,
// is dropped unanswered.
#pragma once

#include "win32/types.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <sys/types.h>

namespace dw::session {

inline constexpr uint32_t kWireMagic = 0x31535744; // "DWS1"
inline constexpr size_t kWireSize = 64;

enum class Op : uint16_t {
    Send = 1,          // SendMessageTimeoutA: msg, wparam, lparam; flags = SMTO flags
    Show = 2,          // ShowWindow: msg = the show command
    SetForeground = 3, // SetForegroundWindow: wparam = the caller's user time, 0 when unknown
    Reply = 0x80,      // status = Win32 error (0: done), result = the LRESULT or BOOL
};

struct WireMessage {
    uint32_t magic;
    uint16_t op;
    uint16_t flags;
    uint32_t seq;
    uint32_t status;
    uint64_t hwnd;
    uint64_t msg;
    uint64_t wparam;
    uint64_t lparam;
    int64_t result;
    uint64_t reserved;
};
static_assert(sizeof(WireMessage) == kWireSize);

struct Request {
    Op op = Op::Send;
    uint32_t seq = 0;
    uint16_t flags = 0;
    uint64_t hwnd = 0; // the foreign handle, as the caller knows it
    uint64_t msg = 0;
    uint64_t wparam = 0;
    uint64_t lparam = 0;
};

struct Reply {
    uint32_t seq = 0;
    uint32_t status = 0;
    int64_t result = 0;
};

using Packet = std::array<uint8_t, kWireSize>;

Packet encode(const Request& r);
Packet encode(const Reply& r);
// Nothing for a packet that is not a well-formed message of that kind.
std::optional<Request> decode_request(std::span<const uint8_t> bytes);
std::optional<Reply> decode_reply(std::span<const uint8_t> bytes);

enum class ReadResult { Message, Malformed, Empty, Closed };
// Reads one packet without blocking. Malformed: a packet of the wrong size
// was read and thrown away. Empty: nothing to read. Closed: the peer is gone
// (or sent an empty packet, which no peer of ours does).
ReadResult read_packet(int fd, Packet& out);

// Foreign window handles: the process id and the window's handle there.
HWND make_foreign_handle(pid_t pid, uint64_t local);
pid_t foreign_pid(HWND hwnd);
uint64_t foreign_local(HWND hwnd);

// ---- Limits ----
// A process that has not pumped messages for this long, and is not idle in
// its message wait, counts as hung (SMTO_ABORTIFHUNG).
inline constexpr uint64_t kHungAfterMs = 5000;
// How long ShowWindow and SetForegroundWindow wait for another process.
inline constexpr unsigned kForeignCallTimeoutMs = 1000;
// Per service(): connections accepted, and packets read over all connections.
inline constexpr int kMaxAcceptsPerService = 8;
inline constexpr int kMaxReadsPerService = 16;
// Between two waits of the message loop, service() looks at the sockets at
// most this often: a busy loop answers within this time, an idle one at once.
inline constexpr uint64_t kServiceIntervalMs = 10;
// Open connections a process serves at once. A new caller always gets a
// slot: when all are taken, the connection that has been quiet longest is
// closed to make room.
inline constexpr size_t kMaxConnections = 16;
// A connection that sends nothing for this long is closed: callers send
// their request as soon as they are connected and hang up after the reply.
inline constexpr uint64_t kConnectionIdleMs = 3000;
// Each connection may send a burst of kConnectionBurst packets, then
// kConnectionRatePerSecond; one that sends faster is disconnected.
inline constexpr int kConnectionBurst = 32;
inline constexpr int kConnectionRatePerSecond = 32;

} // namespace dw::session
