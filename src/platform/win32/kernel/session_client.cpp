// Asking another process of the session to act on one of its windows:
// connect, check who listens, send one request, wait for the reply within
// the caller's time-out.
#include "session_peers.h"

#include "display/display.h"
#include "win32/internal/session.h"
#include "win32/internal/session_wire.h"
#include "win32/trace.h"
#include "win32/user.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace dw::session {

namespace {

using kernel::UniqueFd;

// A listener whose queue is full is tried again this often until the time-out.
constexpr int kConnectRetryMs = 5;

struct CallResult {
    DWORD status = ERROR_SUCCESS;
    int64_t result = 0;
};

HWND local_handle(HWND hwnd) {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(foreign_local(hwnd)));
}

int remaining_ms(uint64_t deadline) {
    const uint64_t now = now_ms();
    if (now >= deadline)
        return 0;
    const uint64_t left = deadline - now;
    return left > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(left);
}

// Connects without blocking; a full queue is retried until the deadline.
DWORD connect_to(const Peer& peer, uint64_t deadline, UniqueFd& out) {
    Session& s = state();
    sockaddr_un addr{};
    if (!make_address(s, peer.name + ".sock", addr))
        return ERROR_INVALID_WINDOW_HANDLE;
    for (;;) {
        UniqueFd fd(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        if (!fd)
            return ERROR_NOT_ENOUGH_MEMORY;
        if (::connect(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
            out = std::move(fd);
            return ERROR_SUCCESS;
        }
        if (errno == ECONNREFUSED || errno == ENOENT) {
            // Nobody listens: the process has just ended. Looking for it
            // again removes its files once its lock is free.
            find_peer(peer.pid);
            return ERROR_INVALID_WINDOW_HANDLE;
        }
        if (errno != EAGAIN && errno != EINTR)
            return ERROR_INVALID_WINDOW_HANDLE;
        const int left = remaining_ms(deadline);
        if (left == 0)
            return ERROR_TIMEOUT;
        ::poll(nullptr, 0, left < kConnectRetryMs ? left : kConnectRetryMs);
    }
}

bool listener_is_ours(int fd) {
    ucred cred{};
    socklen_t len = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && len == sizeof cred &&
           cred.uid == state().uid;
}

// Sends one request and waits for its reply. Unless block is set, requests
// that reach this process meanwhile are answered, as Win32 lets a sender
// handle incoming sent messages while it waits (SMTO_BLOCK forbids it).
CallResult call(const Peer& peer, Request request, unsigned timeout_ms, bool block) {
    Session& s = state();
    const uint64_t deadline = now_ms() + timeout_ms;
    UniqueFd fd;
    if (DWORD e = connect_to(peer, deadline, fd); e != ERROR_SUCCESS)
        return {e};
    if (!listener_is_ours(fd.get())) {
        DW_TRACE(session, "refusing %s: it runs as another user", peer.name.c_str());
        return {ERROR_ACCESS_DENIED};
    }
    note_connected(fd.get());
    request.seq = s.next_seq++;
    const Packet out = encode(request);
    if (::send(fd.get(), out.data(), out.size(), MSG_DONTWAIT | MSG_NOSIGNAL) !=
        static_cast<ssize_t>(out.size())) {
        // A listener checks who we are as soon as it accepts, so its refusal
        // may come before our request is even sent: the same hang-up as one
        // after it, and the same answer.
        if (errno == EPIPE || errno == ECONNRESET)
            return {ERROR_ACCESS_DENIED};
        return {ERROR_INVALID_WINDOW_HANDLE};
    }
    for (;;) {
        const int left = remaining_ms(deadline);
        if (left == 0)
            return {ERROR_TIMEOUT};
        std::vector<pollfd> fds{{fd.get(), POLLIN, 0}};
        if (!block)
            for (int served : wait_fds())
                fds.push_back({served, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), left) < 0 && errno != EINTR)
            return {ERROR_INVALID_WINDOW_HANDLE};
        if (fds[0].revents) {
            Packet in;
            switch (read_packet(fd.get(), in)) {
            case ReadResult::Message:
                if (auto reply = decode_reply(in); reply && reply->seq == request.seq)
                    return {reply->status, reply->result};
                DW_TRACE(session, "dropping a malformed reply from %s", peer.name.c_str());
                break;
            case ReadResult::Malformed:
                DW_TRACE(session, "dropping a malformed reply from %s", peer.name.c_str());
                break;
            case ReadResult::Empty:
                break;
            case ReadResult::Closed:
                // The other side hung up without answering: it refused us,
                // or its window went away with its process.
                return {ERROR_ACCESS_DENIED};
            }
        }
        if (!block) {
            note_pumped();
            service();
        }
    }
}

// ShowWindow and SetForegroundWindow on another process's window: a hung
// process is not waited for.
CallResult window_call(HWND hwnd, Op op, uint64_t arg, uint64_t wparam = 0) {
    auto peer = find_peer(foreign_pid(hwnd));
    if (!peer)
        return {ERROR_INVALID_WINDOW_HANDLE};
    if (is_hung(peer->page))
        return {ERROR_TIMEOUT};
    Request r;
    r.op = op;
    r.hwnd = reinterpret_cast<uintptr_t>(hwnd);
    r.msg = arg;
    r.wparam = wparam;
    return call(*peer, r, kForeignCallTimeoutMs, true);
}

} // namespace

bool foreign_show_window(HWND hwnd, int cmd) {
    if (foreign_pid(hwnd) == ::getpid())
        return ShowWindow(local_handle(hwnd), cmd);
    // The range of the ShowWindow commands, SW_HIDE to SW_FORCEMINIMIZE.
    if (cmd < 0 || cmd > 11) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    CallResult r = window_call(hwnd, Op::Show, static_cast<uint64_t>(cmd));
    if (r.status != ERROR_SUCCESS) {
        SetLastError(r.status);
        return false;
    }
    return r.result != 0;
}

bool foreign_set_foreground(HWND hwnd) {
    if (foreign_pid(hwnd) == ::getpid())
        return SetForegroundWindow(local_handle(hwnd));
    // The user's time goes along: a second start brings its launch's, which
    // is what lets the running copy take the focus from the launcher.
    CallResult r = window_call(hwnd, Op::SetForeground, 0, display::current().user_time());
    if (r.status != ERROR_SUCCESS) {
        SetLastError(r.status);
        return false;
    }
    return r.result != 0;
}

LRESULT foreign_send_timeout(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT flags, UINT timeout_ms,
                             DWORD_PTR* result) {
    if (foreign_pid(hwnd) == ::getpid())
        return SendMessageTimeoutA(local_handle(hwnd), msg, wp, lp, flags, timeout_ms, result);
    auto peer = find_peer(foreign_pid(hwnd));
    if (!peer) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if ((flags & SMTO_ABORTIFHUNG) && is_hung(peer->page)) {
        SetLastError(ERROR_TIMEOUT);
        return 0;
    }
    Request r;
    r.op = Op::Send;
    r.flags = static_cast<uint16_t>(flags & (SMTO_BLOCK | SMTO_ABORTIFHUNG));
    r.hwnd = reinterpret_cast<uintptr_t>(hwnd);
    r.msg = msg;
    r.wparam = wp;
    r.lparam = static_cast<uint64_t>(lp);
    CallResult c = call(*peer, r, timeout_ms, (flags & SMTO_BLOCK) != 0);
    if (c.status != ERROR_SUCCESS) {
        SetLastError(c.status);
        return 0;
    }
    if (result)
        *result = static_cast<DWORD_PTR>(c.result);
    return 1;
}

} // namespace dw::session
