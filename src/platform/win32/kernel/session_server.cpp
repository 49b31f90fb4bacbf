// Answering the other processes of the session: service() accepts their
// connections, checks who they are, reads their requests at a bounded rate
// and runs them on this process's own windows, on the user-interface thread.
#include "session_core.h"

#include "display/display.h"
#include "win32/internal/session.h"
#include "win32/internal/session_wire.h"
#include "win32/trace.h"
#include "win32/user.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>

namespace dw::session {

namespace {

using kernel::UniqueFd;

Connection* find_connection(Session& s, uint64_t id) {
    for (Connection& c : s.connections)
        if (c.id == id)
            return &c;
    return nullptr;
}

void close_connection(Session& s, uint64_t id) {
    std::erase_if(s.connections, [id](const Connection& c) { return c.id == id; });
}

void close_idle(Session& s) {
    if (s.connections.empty())
        return;
    const uint64_t now = now_ms();
    std::erase_if(s.connections, [now](const Connection& c) {
        return !c.busy && now > c.heard_ms && now - c.heard_ms >= kConnectionIdleMs;
    });
}

// Closes the connection that has been quiet longest, so that a new caller
// is never turned away by callers that connect and say nothing.
bool make_room(Session& s) {
    auto quietest = s.connections.end();
    for (auto it = s.connections.begin(); it != s.connections.end(); ++it)
        if (!it->busy && (quietest == s.connections.end() || it->heard_ms < quietest->heard_ms))
            quietest = it;
    if (quietest == s.connections.end())
        return false;
    DW_TRACE(session, "closing the quietest of %zu connections for a new one",
             s.connections.size());
    s.connections.erase(quietest);
    return true;
}

void accept_connections(Session& s) {
    for (int i = 0; i < kMaxAcceptsPerService; ++i) {
        UniqueFd fd(::accept4(s.listen_fd.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!fd)
            return;
        uid_t uid = 0;
        if (!accepted_peer_uid(fd.get(), &uid) || uid != s.uid) {
            DW_TRACE(session, "refused a connection from uid %u", static_cast<unsigned>(uid));
            continue;
        }
        if (s.connections.size() >= kMaxConnections && !make_room(s)) {
            DW_TRACE(session, "refused a connection: all %zu are being answered",
                     s.connections.size());
            continue;
        }
        const uint64_t now = now_ms();
        s.connections.push_back(
            {std::move(fd), s.next_connection_id++, kConnectionBurst, now, now});
    }
}

// Takes one packet's worth from the connection's allowance.
bool within_rate(Connection& c) {
    const uint64_t now = now_ms();
    c.tokens += static_cast<double>(now - c.refilled_ms) * kConnectionRatePerSecond / 1000.0;
    if (c.tokens > kConnectionBurst)
        c.tokens = kConnectionBurst;
    c.refilled_ms = now;
    if (c.tokens < 1)
        return false;
    c.tokens -= 1;
    return true;
}

// Only messages whose parameters are plain numbers cross processes: the
// system messages below WM_USER may carry pointers, which would mean
// nothing here (Win32 marshals a few of them; none is needed).
bool message_may_cross(uint64_t msg) {
    return msg == WM_NULL || msg >= WM_USER;
}

HWND local_window(const Session& s, uint64_t foreign) {
    const HWND h = reinterpret_cast<HWND>(static_cast<uintptr_t>(foreign));
    if (foreign_pid(h) != s.pid)
        return nullptr;
    const HWND local = reinterpret_cast<HWND>(static_cast<uintptr_t>(foreign_local(h)));
    const std::vector<HWND> mine = dw::user::local_top_level_windows();
    return std::find(mine.begin(), mine.end(), local) != mine.end() ? local : nullptr;
}

Reply run(Session& s, const Request& r) {
    Reply reply{r.seq, ERROR_SUCCESS, 0};
    const HWND target = local_window(s, r.hwnd);
    if (!target) {
        reply.status = ERROR_INVALID_WINDOW_HANDLE;
        return reply;
    }
    switch (r.op) {
    case Op::Send:
        if (!message_may_cross(r.msg)) {
            reply.status = ERROR_ACCESS_DENIED;
            break;
        }
        reply.result = SendMessageA(target, static_cast<UINT>(r.msg), static_cast<WPARAM>(r.wparam),
                                    static_cast<LPARAM>(r.lparam));
        break;
    case Op::Show:
        reply.result = ShowWindow(target, static_cast<int>(r.msg));
        publish_windows();
        break;
    case Op::SetForeground:
        // The caller's user time is ours too: the user asked for this
        // window (a second start's launch), and the desktop judges the
        // activation by when.
        if (r.wparam)
            display::current().note_user_time(static_cast<uint32_t>(r.wparam));
        reply.result = SetForegroundWindow(target);
        publish_windows();
        break;
    default:
        reply.status = ERROR_INVALID_PARAMETER;
        break;
    }
    return reply;
}

// Reads and answers one packet of a connection; false when it has nothing.
bool serve_one(Session& s, uint64_t id) {
    Connection* c = find_connection(s, id);
    if (!c || c->busy)
        return false;
    Packet in{};
    const ReadResult read = read_packet(c->fd.get(), in);
    switch (read) {
    case ReadResult::Empty:
        return false;
    case ReadResult::Closed:
        close_connection(s, id);
        return false;
    case ReadResult::Malformed:
    case ReadResult::Message:
        break;
    }
    c->heard_ms = now_ms();
    if (!within_rate(*c)) {
        DW_TRACE(session, "closing a connection that sends too fast");
        close_connection(s, id);
        return false;
    }
    auto request = read == ReadResult::Message ? decode_request(in) : std::nullopt;
    if (!request) {
        DW_TRACE(session, "dropped a malformed request");
        return true;
    }
    c->busy = true;
    // The handler may run a modal loop that calls service() again; the
    // connection is looked up afresh afterwards.
    const Reply reply = run(s, *request);
    c = find_connection(s, id);
    if (!c)
        return true;
    c->busy = false;
    c->heard_ms = now_ms();
    const Packet out = encode(reply);
    if (::send(c->fd.get(), out.data(), out.size(), MSG_DONTWAIT | MSG_NOSIGNAL) !=
        static_cast<ssize_t>(out.size()))
        close_connection(s, id);
    return true;
}

} // namespace

void note_quiet_wait() {
    Session& s = state();
    s.service_due = false;
    s.serviced_ms = now_ms();
}

void service() {
    Session& s = state();
    if (!s.active)
        return;
    const uint64_t t = now_ms();
    if (!s.service_due && t < s.serviced_ms + kServiceIntervalMs)
        return;
    s.serviced_ms = t;
    close_idle(s);
    std::vector<pollfd> fds{{s.listen_fd.get(), POLLIN, 0}};
    std::vector<uint64_t> ids;
    for (const Connection& c : s.connections)
        if (!c.busy) {
            fds.push_back({c.fd.get(), POLLIN, 0});
            ids.push_back(c.id);
        }
    if (::poll(fds.data(), fds.size(), 0) <= 0) {
        s.service_due = false;
        return;
    }
    s.service_due = true;
    std::vector<uint64_t> ready;
    for (size_t i = 1; i < fds.size(); ++i)
        if (fds[i].revents)
            ready.push_back(ids[i - 1]);
    if (fds[0].revents) {
        accept_connections(s);
        // A new connection's request is usually there already.
        for (const Connection& c : s.connections)
            if (std::find(ids.begin(), ids.end(), c.id) == ids.end())
                ready.push_back(c.id);
    }
    // Round robin over the ready connections, one packet each per pass.
    int budget = kMaxReadsPerService;
    while (budget > 0 && !ready.empty()) {
        std::vector<uint64_t> again;
        for (uint64_t id : ready) {
            if (budget == 0)
                break;
            if (serve_one(s, id)) {
                --budget;
                again.push_back(id);
            }
        }
        ready = std::move(again);
    }
}

} // namespace dw::session
