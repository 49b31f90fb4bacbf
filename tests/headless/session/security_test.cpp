// What a process of the session lets in: only its own user, only
// well-formed messages, and not faster than it can answer.
#include "session_test.h"
#include "win32/internal/session_seams.h"

#include <grp.h>
#include <poll.h>

using namespace dw::test;
using namespace dw::session;

namespace {

// Checks which callers and packets get through the socket on which a process of the session serves
// the others. Some tests send window messages between real processes; others connect a raw client
// to this process's own socket, write packets and then call service() themselves, so client and
// server take turns on one thread. After that, drain_replies tells a connection that is still open
// from one the server has closed. The hooks and the clock offset act on the whole process, so a
// test that sets them here puts them back at its end.
constexpr uid_t kNobody = 65534;

std::string own_socket() {
    return socket_of(::getpid());
}

// MSG_NOSIGNAL turns a write to a closed connection into a failed check instead of a SIGPIPE that
// ends the test program. The ASSERT leaves just this helper, not the calling test.
void send_packet(int fd, const void* data, size_t n) {
    ASSERT_EQ(::send(fd, data, n, MSG_NOSIGNAL), static_cast<ssize_t>(n));
}

// Replies waiting on a raw client; -1 once the server has hung up.
int drain_replies(int fd, std::vector<Reply>& out) {
    // Each continue goes on with the next packet; the loop ends when nothing is waiting or the
    // connection is closed. Replies are appended to out, so a caller that wants a fresh count
    // clears it first.
    for (;;) {
        Packet p{};
        switch (read_packet(fd, p)) {
        case ReadResult::Message:
            if (auto r = decode_reply(p))
                out.push_back(*r);
            continue;
        case ReadResult::Malformed:
            continue;
        case ReadResult::Empty:
            return 0;
        case ReadResult::Closed:
            return -1;
        }
    }
}

// Any value other than the real effective uid will do; adding one guarantees a mismatch for
// callers of the same user.
bool seen_as_stranger(int, uid_t* uid) {
    *uid = ::geteuid() + 1;
    return true;
}

// Set by the test before it installs wait_for_hang_up, which has no other way to learn which
// listener to wait for.
pid_t g_refusing = 0;

// Holds a caller of the refusing process back until that has hung up.
void wait_for_hang_up(int fd) {
    // On the connecting side SO_PEERCRED describes the process that listens, so its pid tells the
    // refusing child from the plain one. For the plain one the hook returns at once, since that
    // connection stays open.
    ucred listener{};
    socklen_t len = sizeof listener;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &listener, &len) != 0 ||
        listener.pid != g_refusing)
        return;
    // Asking for POLLRDHUP and not POLLIN means that arriving data does not end the wait, only the
    // other side's closing or an error does.
    pollfd p{fd, POLLRDHUP, 0};
    ::alarm(60);
    ::poll(&p, 1, -1);
    ::alarm(0);
}

} // namespace

TEST(SessionSecurity, AConnectionFromAnotherUserIsRefused) {
    Child stranger_check([](ChildLink& l) {
        // This child sees every caller as another user.
        seams::set_peer_uid_source(seen_as_stranger);
        const UINT q = RegisterWindowMessageA("dyewell-test-security");
        make_window("Guarded",
                    [q](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT { return msg == q ? 1 : 0; });
        announce_ready(l);
        run_message_loop();
    });
    Child plain([](ChildLink& l) {
        const UINT q = RegisterWindowMessageA("dyewell-test-security");
        make_window("Open",
                    [q](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT { return msg == q ? 1 : 0; });
        announce_ready(l);
        run_message_loop();
    });
    ASSERT_EQ(stranger_check.wait(), 'r');
    ASSERT_EQ(plain.wait(), 'r');
    // Has to be known before the second round, in which the hook compares it with the listener's
    // pid.
    g_refusing = stranger_check.pid();
    const UINT q = RegisterWindowMessageA("dyewell-test-security");
    // The refusing listener hangs up as soon as it accepts, which may come
    // after the request is sent or, as the hook makes sure, before it.
    for (seams::ConnectedHook hook : {seams::ConnectedHook{}, wait_for_hang_up}) {
        SCOPED_TRACE(hook ? "hung up before the request was sent" : "as the processes ran");
        seams::set_connected_hook(hook);
        // Each child shows one top-level window, so a round must end with exactly one answer and
        // one refusal.
        int answered = 0, refused = 0;
        for (HWND w : foreign_top_levels()) {
            DWORD_PTR r = 0;
            if (SendMessageTimeoutA(w, q, 0, 0, SMTO_BLOCK, 2000, &r)) {
                ++answered;
                EXPECT_EQ(foreign_pid(w), plain.pid());
                continue;
            }
            ++refused;
            EXPECT_EQ(foreign_pid(w), stranger_check.pid());
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
            // Showing and activating a foreign window must be refused with the same error as
            // sending to it.
            EXPECT_FALSE(ShowWindow(w, SW_RESTORE));
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
            EXPECT_FALSE(SetForegroundWindow(w));
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        }
        // The hook would otherwise stay in place for the later tests of this program.
        seams::set_connected_hook(nullptr);
        EXPECT_EQ(answered, 1);
        EXPECT_EQ(refused, 1);
    }
}

TEST(SessionSecurity, ARealProcessOfAnotherUidGetsNoAnswer) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a helper under another uid";
    TempDir theirs;
    // The child gives up root before it creates its session directory in here, so the directory
    // must belong to the new uid.
    ASSERT_EQ(::chown(theirs.path().c_str(), kNobody, kNobody), 0);
    Child server([&](ChildLink& l) {
        // The order matters: once setuid has dropped root, the process may no longer change its
        // groups or gid.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(3);
        ::setenv("XDG_RUNTIME_DIR", theirs.path().c_str(), 1);
        ensure_started();
        // Sent after the start, so that the socket file can be found when the parent looks for it.
        l.send(::getpid());
        // Serves without a message loop: waits on the session's descriptors and lets service()
        // handle what arrived, until the parent kills it.
        for (;;) {
            std::vector<pollfd> fds;
            for (int fd : wait_fds())
                fds.push_back({fd, POLLIN, 0});
            ::poll(fds.data(), fds.size(), -1);
            service();
        }
    });
    const pid_t pid = server.receive<pid_t>();
    std::string path;
    const std::string dir = theirs.path() + "/dyewell/headless";
    DIR* d = ::opendir(dir.c_str());
    // If the directory could not be opened, the loop is skipped and path stays empty, which the
    // ASSERT below reports.
    while (dirent* e = d ? ::readdir(d) : nullptr)
        if (std::string(e->d_name).find(".sock") != std::string::npos)
            path = dir + "/" + e->d_name;
    if (d)
        ::closedir(d);
    ASSERT_FALSE(path.empty());

    // Root reaches the file, but the server sees uid 0 and hangs up unread
    // (maybe before the request is even sent).
    Fd fd = connect_raw(path);
    const Packet p = encode(request_to(pid, 1));
    ::send(fd.get(), p.data(), p.size(), MSG_NOSIGNAL);
    // A closed connection also counts as readable, so this wait ends at the hang-up.
    pollfd pfd{fd.get(), POLLIN, 0};
    ::alarm(60);
    ASSERT_EQ(::poll(&pfd, 1, -1), 1);
    ::alarm(0);
    std::vector<Reply> replies;
    EXPECT_EQ(drain_replies(fd.get(), replies), -1);
    EXPECT_TRUE(replies.empty());
}

TEST(SessionSecurity, MalformedMessagesAreDroppedAndTheConnectionGoesOn) {
    Fd fd = connect_raw(own_socket());
    // The request names a window that does not exist, so its error reply proves that the packet
    // was read and decoded.
    const Packet good = encode(request_to(::getpid(), 7));
    const std::string short_one(10, 'x');
    Packet bad_magic = good;
    bad_magic[0] ^= 0xFF;
    Request system_message = request_to(::getpid(), 8);
    system_message.msg = WM_SETTEXT; // its lParam would be a pointer of the sender
    send_packet(fd.get(), short_one.data(), short_one.size());
    send_packet(fd.get(), bad_magic.data(), bad_magic.size());
    send_packet(fd.get(), good.data(), good.size());
    service();

    std::vector<Reply> replies;
    EXPECT_EQ(drain_replies(fd.get(), replies), 0) << "still connected";
    // Three packets went in and one reply came out: the short one and the one with the wrong first
    // byte were dropped without an answer, and seq 7 shows that the good one behind them was still
    // served.
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].seq, 7u);
    EXPECT_EQ(replies[0].status, static_cast<uint32_t>(ERROR_INVALID_WINDOW_HANDLE));

    // A window of ours refuses a system message whose parameters may be pointers.
    HWND w = make_window("Mine", [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
    // Replaces the made-up window by a real one of this process; otherwise the reply would be
    // about the window handle and the message check would not be reached.
    system_message.hwnd = reinterpret_cast<uintptr_t>(
        make_foreign_handle(::getpid(), reinterpret_cast<uintptr_t>(w)));
    const Packet sys = encode(system_message);
    send_packet(fd.get(), sys.data(), sys.size());
    service();
    // drain_replies appends, so the earlier reply has to go before counting again.
    replies.clear();
    drain_replies(fd.get(), replies);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].status, static_cast<uint32_t>(ERROR_ACCESS_DENIED));
    DestroyWindow(w);
}

TEST(SessionSecurity, ReadingIsBoundedAndAFloodIsCutOff) {
    Fd fd = connect_raw(own_socket());
    constexpr int kSent = 100;
    // All 100 requests are queued before the first service() call, so the amount read is the
    // server's choice and not a matter of timing.
    for (int i = 0; i < kSent; ++i) {
        const Packet p = encode(request_to(::getpid(), static_cast<uint32_t>(i)));
        send_packet(fd.get(), p.data(), p.size());
    }
    std::vector<Reply> replies;
    service();
    EXPECT_EQ(drain_replies(fd.get(), replies), 0);
    EXPECT_EQ(replies.size(), static_cast<size_t>(kMaxReadsPerService))
        << "one call reads a bounded number";

    int state = 0;
    // replies keeps growing across the calls, so the sizes checked below include the first batch.
    // Ten calls are the limit, so a server that never hangs up fails the test instead of looping
    // forever.
    for (int call = 0; call < 10 && state == 0; ++call) {
        service();
        state = drain_replies(fd.get(), replies);
    }
    EXPECT_EQ(state, -1) << "a client that sends faster than the rate is disconnected";
    // The burst allowance is answered in full before the cut-off, and some of the 100 requests
    // stay unanswered.
    EXPECT_GE(replies.size(), static_cast<size_t>(kConnectionBurst));
    EXPECT_LT(replies.size(), static_cast<size_t>(kSent));
}

TEST(SessionSecurity, AConnectionThatSaysNothingIsClosedAfterAFewSeconds) {
    const auto idle = static_cast<int64_t>(kConnectionIdleMs);
    Fd quiet = connect_raw(own_socket());
    Fd talking = connect_raw(own_socket());
    // Accepts both connections, which starts their idle time at offset 0.
    service();
    std::vector<Reply> replies;
    // Half-way to the time-out, one of them asks something.
    seams::set_clock_offset_ms(idle / 2);
    const Packet p = encode(request_to(::getpid(), 1));
    send_packet(talking.get(), p.data(), p.size());
    service();
    EXPECT_EQ(drain_replies(quiet.get(), replies), 0);
    EXPECT_EQ(drain_replies(talking.get(), replies), 0);
    // Both drains share this vector; the one reply belongs to the talking client.
    EXPECT_EQ(replies.size(), 1u);

    // At this offset the quiet client has been idle for the full time-out, the talking one for
    // just half of it. The later offset of one and a half time-outs brings the talking one to its
    // limit too.
    seams::set_clock_offset_ms(idle);
    service();
    EXPECT_EQ(drain_replies(quiet.get(), replies), -1) << "quiet since it was accepted";
    EXPECT_EQ(drain_replies(talking.get(), replies), 0) << "heard from since";
    seams::set_clock_offset_ms(idle / 2 + idle);
    service();
    EXPECT_EQ(drain_replies(talking.get(), replies), -1);
    seams::set_clock_offset_ms(0);
}

// The message loop looks for work many times between two waits; after a
// wait that watched the sockets and found them quiet, a look does not poll
// them again until the interval has passed (a busy loop still answers), and
// after a wait that may have ended for them it polls at once.
TEST(SessionService, AfterAQuietWaitARequestWaitsNoLongerThanTheInterval) {
    Fd fd = connect_raw(own_socket());
    service();
    std::vector<Reply> replies;
    const auto ask = [&](uint32_t seq) {
        const Packet p = encode(request_to(::getpid(), seq));
        send_packet(fd.get(), p.data(), p.size());
    };

    note_quiet_wait();
    ask(1);
    seams::set_clock_offset_ms(-1000); // however long the test is held up here
    service();
    EXPECT_EQ(drain_replies(fd.get(), replies), 0);
    EXPECT_TRUE(replies.empty()) << "looked again at once";
    seams::set_clock_offset_ms(static_cast<int64_t>(kServiceIntervalMs));
    service();
    EXPECT_EQ(drain_replies(fd.get(), replies), 0);
    ASSERT_EQ(replies.size(), 1u) << "not answered after the interval";
    EXPECT_EQ(replies[0].seq, 1u);

    note_quiet_wait();
    ask(2);
    wait_fds(); // the start of a wait that then ends for the sockets
    service();
    EXPECT_EQ(drain_replies(fd.get(), replies), 0);
    ASSERT_EQ(replies.size(), 2u) << "not answered after the wait";
    EXPECT_EQ(replies[1].seq, 2u);
    seams::set_clock_offset_ms(0);
}
