// links: dw_win32
// The session socket's reader on any packet: read through a real socket
// pair, decoded, and, when it is a well-formed message, encoded back to
// the very same bytes.
#include "win32/internal/session_wire.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
int g_pair[2] = {-1, -1};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace dw::session;
    if (g_pair[0] < 0 && ::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, g_pair) != 0)
        std::abort();
    if (size == 0 || size > 4096)
        return 0;
    if (::send(g_pair[1], data, size, 0) != static_cast<ssize_t>(size))
        std::abort();
    Packet packet{};
    const ReadResult r = read_packet(g_pair[0], packet);
    if (r != (size == kWireSize ? ReadResult::Message : ReadResult::Malformed))
        std::abort();
    if (read_packet(g_pair[0], packet) != ReadResult::Empty)
        std::abort();
    if (r != ReadResult::Message)
        return 0;
    if (auto request = decode_request(packet)) {
        const Packet again = encode(*request);
        if (std::memcmp(again.data(), data, kWireSize) != 0)
            std::abort();
    }
    if (auto reply = decode_reply(packet)) {
        const Packet again = encode(*reply);
        if (std::memcmp(again.data(), data, kWireSize) != 0)
            std::abort();
    }
    return 0;
}
