/*
 * Checks the session protocol inside one process: how a foreign handle packs a process and a local
 * handle, how requests and replies encode to 64-byte packets and back, and how read_packet sorts
 * what arrives on a socket. One valid request is the base for the rest. The refusal table
 * overwrites one field of its encoded bytes per row, so a refusal can be put down to that field.
 */
#include "win32/internal/session.h"
#include "win32/internal/session_wire.h"
#include "win32/user.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

using namespace dw::session;

namespace {

// The wide values have their top bits set, so a field cut to 32 bits anywhere on the way would
// fail the round trip.
Request sample() {
    Request r;
    r.op = Op::Send;
    r.seq = 9;
    r.flags = 3;
    r.hwnd = reinterpret_cast<uintptr_t>(make_foreign_handle(4321, 0x0012345678));
    r.msg = 0xC123;
    r.wparam = ~uint64_t{0};
    r.lparam = 0x8000000000000001ull;
    return r;
}

// Works on its own copy, so the base packet stays valid for the next row. memcpy takes the first
// width bytes of value, which are the low ones on a little-endian machine.
Packet with(Packet p, size_t offset, uint64_t value, size_t width) {
    std::memcpy(p.data() + offset, &value, width);
    return p;
}

} // namespace

TEST(SessionWire, ForeignHandlesCarryTheProcessAndTheLocalHandle) {
    // 4194303 is 2^22 - 1, the highest process number 64-bit Linux gives out, paired with a local
    // handle just under 2^40.
    const HWND h = make_foreign_handle(4194303, (uint64_t{1} << 40) - 4);
    EXPECT_TRUE(is_foreign(h));
    EXPECT_EQ(foreign_pid(h), 4194303);
    EXPECT_EQ(foreign_local(h), (uint64_t{1} << 40) - 4);
}

TEST(SessionWire, MessagesRoundTripAndMalformedOnesAreRejected) {
    const Request r = sample();
    auto back = decode_request(encode(r));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->seq, 9u);
    EXPECT_EQ(back->hwnd, r.hwnd);
    EXPECT_EQ(back->msg, 0xC123u);
    EXPECT_EQ(back->wparam, r.wparam);
    EXPECT_EQ(back->lparam, r.lparam);
    auto reply = decode_reply(encode(Reply{9, 0, -5}));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result, -5);

    const Packet good = encode(r);
    // Offsets follow the encoded layout: magic 0, op 4, flags 6, status 12, window 16, message 24,
    // result 48, reserved 56. If the layout moves, these must move too, or a row is refused for
    // another reason than its label says.
    struct Case {
        const char* what;
        Packet packet;
    } cases[] = {
        {"magic", with(good, 0, 0x12345678, 4)},
        {"unknown op", with(good, 4, 77, 2)},
        {"reply as a request", with(good, 4, 0x80, 2)},
        {"flags beyond SMTO", with(good, 6, 0x10, 2)},
        {"status in a request", with(good, 12, 1, 4)},
        {"not a foreign window", with(good, 16, 0x1234, 8)},
        {"message above 0xFFFF", with(good, 24, 0x10000, 8)},
        {"result in a request", with(good, 48, 1, 8)},
        {"reserved", with(good, 56, 1, 8)},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(decode_request(c.packet)) << c.what;
    // A show request carries its command in msg. SW_RESTORE is 9 and the highest Win32 command is
    // 11, so 12 is refused.
    Request show = r;
    show.op = Op::Show;
    show.flags = 0;
    show.wparam = show.lparam = 0;
    show.msg = SW_RESTORE;
    EXPECT_TRUE(decode_request(encode(show)));
    show.msg = 12;
    EXPECT_FALSE(decode_request(encode(show))) << "no such show command";
    // SetForegroundWindow carries the caller's user time, a 32-bit server time.
    Request foreground = show;
    foreground.op = Op::SetForeground;
    foreground.msg = 0;
    foreground.wparam = 0xFFFFFFFF;
    auto time = decode_request(encode(foreground));
    ASSERT_TRUE(time);
    EXPECT_EQ(time->wparam, 0xFFFFFFFFu);
    foreground.wparam = uint64_t{1} << 32;
    EXPECT_FALSE(decode_request(encode(foreground))) << "no time is that large";
    EXPECT_FALSE(decode_request(std::span<const uint8_t>(good.data(), 63)));
    EXPECT_FALSE(decode_reply(good)) << "a request is no reply";
}

TEST(SessionWire, PacketsOfTheWrongSizeAreReadAndThrownAway) {
    int fds[2];
    // SOCK_SEQPACKET keeps packet boundaries, so the surplus byte of the 65-byte packet cannot
    // spill into the next read.
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds), 0);
    const Packet good = encode(sample());
    std::vector<uint8_t> longer(good.begin(), good.end());
    longer.push_back(0);
    ASSERT_EQ(::send(fds[1], longer.data(), longer.size(), 0), 65);
    ASSERT_EQ(::send(fds[1], good.data(), 63, 0), 63);
    ASSERT_EQ(::send(fds[1], good.data(), good.size(), 0), 64);
    Packet in{};
    EXPECT_EQ(read_packet(fds[0], in), ReadResult::Malformed);
    EXPECT_EQ(read_packet(fds[0], in), ReadResult::Malformed);
    EXPECT_EQ(read_packet(fds[0], in), ReadResult::Message);
    EXPECT_EQ(in, good);
    // The peer is still open and the socket is a blocking one, so read_packet itself has to return
    // instead of waiting.
    EXPECT_EQ(read_packet(fds[0], in), ReadResult::Empty);
    ::close(fds[1]);
    EXPECT_EQ(read_packet(fds[0], in), ReadResult::Closed);
    ::close(fds[0]);
}
