/*
 * Converts requests and replies to fixed-size packets and back, and packs a process id with a
 * local window handle into one foreign handle. Encoders start from a zeroed message and fill only
 * the fields their kind uses; decoders refuse a packet whose unused fields are not zero.
 * read_packet sorts packets by length alone, so a received one still has to pass through
 * decode_request or decode_reply.
 */
#include "win32/internal/session_wire.h"

#include "win32/internal/session.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace dw::session {

namespace {

constexpr int kPidShift = 40;
constexpr uint64_t kLocalMask = (uint64_t{1} << kPidShift) - 1;
// Linux process ids stay below 4194304, which is 2 to the 22nd, so the pid fills bits 40 to 61 of
// a handle.
constexpr uint64_t kPidMask = (uint64_t{1} << 22) - 1;
// The SMTO flags a request may carry.
constexpr uint16_t kSendFlags = 0x0003;
// ShowWindow commands run from SW_HIDE to SW_FORCEMINIMIZE.
constexpr uint64_t kMaxShowCommand = 11;
// Message numbers above 0xFFFF are reserved by Win32.
constexpr uint64_t kMaxMessage = 0xFFFF;

Packet to_packet(const WireMessage& m) {
    Packet p;
    std::memcpy(p.data(), &m, sizeof m);
    return p;
}

std::optional<WireMessage> from_bytes(std::span<const uint8_t> bytes) {
    if (bytes.size() != kWireSize)
        return std::nullopt;
    WireMessage m;
    // Copied rather than cast, since the bytes come with no promise of alignment.
    std::memcpy(&m, bytes.data(), sizeof m);
    if (m.magic != kWireMagic || m.reserved != 0)
        return std::nullopt;
    return m;
}

} // namespace

Packet encode(const Request& r) {
    WireMessage m{};
    m.magic = kWireMagic;
    m.op = static_cast<uint16_t>(r.op);
    m.flags = r.flags;
    m.seq = r.seq;
    m.hwnd = r.hwnd;
    m.msg = r.msg;
    m.wparam = r.wparam;
    m.lparam = r.lparam;
    return to_packet(m);
}

Packet encode(const Reply& r) {
    WireMessage m{};
    m.magic = kWireMagic;
    m.op = static_cast<uint16_t>(Op::Reply);
    m.seq = r.seq;
    m.status = r.status;
    m.result = r.result;
    return to_packet(m);
}

std::optional<Request> decode_request(std::span<const uint8_t> bytes) {
    auto m = from_bytes(bytes);
    if (!m || m->status != 0 || m->result != 0 ||
        !is_foreign(reinterpret_cast<HWND>(static_cast<uintptr_t>(m->hwnd))))
        return std::nullopt;
    // The op is still an unchecked number here; the switch below admits three values, and its
    // default refuses the rest, a reply included.
    Request r{static_cast<Op>(m->op), m->seq, m->flags, m->hwnd, m->msg, m->wparam, m->lparam};
    switch (r.op) {
    case Op::Send:
        if ((m->flags & ~kSendFlags) || m->msg > kMaxMessage)
            return std::nullopt;
        return r;
    case Op::Show:
        // The show command travels in msg, so 11 passes and 12 is refused.
        if (m->flags || m->msg > kMaxShowCommand || m->wparam || m->lparam)
            return std::nullopt;
        return r;
    case Op::SetForeground:
        if (m->flags || m->msg || m->wparam > 0xFFFFFFFF || m->lparam)
            return std::nullopt;
        return r;
    default:
        return std::nullopt;
    }
}

std::optional<Reply> decode_reply(std::span<const uint8_t> bytes) {
    auto m = from_bytes(bytes);
    if (!m || m->op != static_cast<uint16_t>(Op::Reply) || m->flags || m->hwnd || m->msg ||
        m->wparam || m->lparam)
        return std::nullopt;
    return Reply{m->seq, m->status, m->result};
}

ReadResult read_packet(int fd, Packet& out) {
    // One byte more than a message, so that a longer packet shows as one.
    uint8_t buf[kWireSize + 1];
    for (;;) {
        // MSG_TRUNC makes recv return the packet's real length even when it exceeds the buffer,
        // and MSG_DONTWAIT turns an empty queue into EAGAIN instead of a wait.
        const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT | MSG_TRUNC);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return (errno == EAGAIN || errno == EWOULDBLOCK) ? ReadResult::Empty
                                                             : ReadResult::Closed;
        if (n == 0)
            return ReadResult::Closed;
        if (static_cast<size_t>(n) != kWireSize)
            return ReadResult::Malformed;
        std::memcpy(out.data(), buf, kWireSize);
        return ReadResult::Message;
    }
}

// Pid 5 and local handle 0x1234 give 0x50000001234 plus kForeignBit; foreign_pid and foreign_local
// undo this with the same shift and masks. Local bits from 40 up are cut off.
HWND make_foreign_handle(pid_t pid, uint64_t local) {
    const uint64_t v =
        kForeignBit | ((static_cast<uint64_t>(pid) & kPidMask) << kPidShift) | (local & kLocalMask);
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(v));
}

pid_t foreign_pid(HWND hwnd) {
    return static_cast<pid_t>((reinterpret_cast<uintptr_t>(hwnd) >> kPidShift) & kPidMask);
}

uint64_t foreign_local(HWND hwnd) {
    return reinterpret_cast<uintptr_t>(hwnd) & kLocalMask;
}

} // namespace dw::session
