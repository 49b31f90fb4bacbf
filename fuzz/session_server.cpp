// links: dw_win32 dw_display_headless_factory
// The session's listening side as other processes meet it: callers connect
// to this process's real socket and send packets (requests, short, long and
// cut ones), hang up, go quiet while time passes, and the message loop's
// service() answers them, re-entered from a window procedure as a modal
// loop would. Every reply is well-formed, answers a request sent on that
// connection exactly once with the right result, and after any of it a new
// caller is still answered.
#include "win32/internal/session.h"
#include "win32/internal/session_dir.h"
#include "win32/internal/session_seams.h"
#include "win32/internal/session_wire.h"
#include "win32/user.h"

#include <dirent.h>
#include <ftw.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace dw::session;

void check(bool ok) {
    if (!ok)
        std::abort();
}

// Messages the window answers: kEcho with wParam + lParam, kNested the same
// after running the session's service from inside its handler.
constexpr UINT kEcho = WM_USER + 1;
constexpr UINT kNested = WM_USER + 2;
constexpr size_t kMaxClients = 24; // more than the server keeps open

void serve();

LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == kEcho)
        return static_cast<LRESULT>(wp + static_cast<WPARAM>(lp));
    if (msg == kNested) {
        serve();
        return static_cast<LRESULT>(wp + static_cast<WPARAM>(lp));
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

struct World {
    std::string runtime;
    HWND window = nullptr;
    uint64_t foreign = 0; // the window's handle as callers know it
    std::string socket;
    int64_t clock = 0;

    World() {
        char name[] = "/tmp/dw-fuzz-session-XXXXXX";
        const char* made = ::mkdtemp(name);
        check(made != nullptr);
        runtime = made;
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        ::unsetenv("DISPLAY");
        WNDCLASSA wc{};
        wc.lpfnWndProc = window_proc;
        wc.lpszClassName = "FuzzSessionWindow";
        check(RegisterClassA(&wc) != 0);
        window = CreateWindowExA(0, "FuzzSessionWindow", "Fuzz", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 10, 10, 200, 100, nullptr, nullptr, nullptr, nullptr);
        check(window != nullptr);
        foreign = reinterpret_cast<uintptr_t>(
            make_foreign_handle(::getpid(), reinterpret_cast<uintptr_t>(window)));
        socket = find_socket();
        check(!socket.empty());
    }
    ~World() {
        ::nftw(
            runtime.c_str(),
            [](const char* p, const struct stat*, int, FTW*) { return ::remove(p); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }

    std::string find_socket() const {
        ensure_started();
        const auto dir = prepare_session_dir(dir_request_from_environment());
        check(dir.has_value());
        const std::string prefix = "proc-" + std::to_string(::getpid()) + "-";
        std::string found;
        DIR* d = ::opendir(dir->c_str());
        check(d != nullptr);
        while (dirent* e = ::readdir(d)) {
            const std::string n = e->d_name;
            if (n.rfind(prefix, 0) == 0 && n.ends_with(".sock"))
                found = *dir + "/" + n;
        }
        ::closedir(d);
        return found;
    }

    void advance(int64_t ms) {
        clock += ms;
        seams::set_clock_offset_ms(clock);
    }
};

World& world() {
    static World w;
    return w;
}

// One pass of the message loop's service: a loop that does not wait looks at
// the sockets once per interval, so each pass comes an interval later.
void serve() {
    world().advance(static_cast<int64_t>(kServiceIntervalMs));
    service();
}

// What a request is owed: its status, and its result when that is known.
struct Owed {
    uint32_t status = ERROR_SUCCESS;
    std::optional<int64_t> result;
    bool any = false; // a request made of raw bytes: any answer will do
};

struct Client {
    int fd = -1;
    std::map<uint32_t, Owed> expected; // by seq, until answered
    bool hung_up = false;              // by the server
};

int connect_client(const World& w) {
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    check(fd >= 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    check(w.socket.size() < sizeof addr.sun_path);
    std::memcpy(addr.sun_path, w.socket.c_str(), w.socket.size() + 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        // A full backlog turns a caller away; nothing else may.
        check(errno == EAGAIN);
        ::close(fd);
        return -1;
    }
    return fd;
}

// Takes every reply waiting on the client and checks it against what it asked.
void drain(Client& c) {
    if (c.fd < 0 || c.hung_up)
        return;
    for (;;) {
        Packet p{};
        const ReadResult r = read_packet(c.fd, p);
        if (r == ReadResult::Empty)
            return;
        if (r == ReadResult::Closed) {
            c.hung_up = true;
            return;
        }
        check(r == ReadResult::Message);
        const auto reply = decode_reply(p);
        check(reply.has_value());
        const auto it = c.expected.find(reply->seq);
        check(it != c.expected.end());
        const Owed& owed = it->second;
        if (!owed.any)
            check(reply->status == owed.status && (!owed.result || reply->result == *owed.result));
        c.expected.erase(it);
    }
}

// Reads the input a field at a time; zeros once it runs out.
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
    bool more() const { return pos < size; }
    uint8_t byte() { return pos < size ? data[pos++] : 0; }
    uint64_t number(int bytes) {
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v = v << 8 | byte();
        return v;
    }
};

uint32_t g_seq = 1;

// A request built from the input, and the reply the server owes it.
std::pair<Request, Owed> make_request(Reader& in, const World& w) {
    Request r;
    const uint8_t kind = in.byte();
    r.seq = g_seq++;
    const auto flags = static_cast<uint16_t>(in.byte() & 0x03); // the SMTO flags
    switch (kind % 4) {
    case 0:
        r.hwnd = w.foreign;
        break;
    case 1: // another window of this process, or of another one
        r.hwnd = reinterpret_cast<uintptr_t>(
            make_foreign_handle((kind & 4) ? ::getpid() : ::getpid() + 1, in.number(2)));
        break;
    default:
        r.hwnd = w.foreign;
        break;
    }
    const uint8_t what = in.byte();
    const uint64_t wparam = in.number(2), lparam = in.number(2);
    Owed owed;
    switch (what % 5) {
    case 0:
    case 1:
        r.op = Op::Send;
        r.flags = flags;
        r.msg = what % 5 == 0 ? kEcho : kNested;
        r.wparam = wparam;
        r.lparam = lparam;
        owed.result = static_cast<int64_t>(wparam + lparam);
        break;
    case 2:
        r.op = Op::Send;
        r.flags = flags;
        r.msg = what >> 3; // a system message: refused, since it may carry a pointer
        owed.status = r.msg == WM_NULL ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
        if (r.msg == WM_NULL)
            owed.result = 0;
        break;
    case 3:
        r.op = Op::Show;
        r.msg = (what >> 3) % 12;
        break;
    default:
        r.op = Op::SetForeground;
        r.wparam = wparam;
        break;
    }
    if (r.hwnd != w.foreign)
        owed = {ERROR_INVALID_WINDOW_HANDLE, std::nullopt, false};
    return {r, owed};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& w = world();
    Reader in{data, size};
    std::vector<Client> clients;
    auto pick = [&](uint8_t b) -> Client* {
        return clients.empty() ? nullptr : &clients[b % clients.size()];
    };

    for (int steps = 0; in.more() && steps < 64; ++steps) {
        const uint8_t command = in.byte();
        Client* c = pick(in.byte());
        switch (command % 8) {
        case 0:
            if (clients.size() < kMaxClients)
                clients.push_back({connect_client(w), {}, false});
            break;
        case 1:
        case 2: { // a well-formed request
            auto [request, expect] = make_request(in, w);
            if (!c || c->fd < 0)
                break;
            const Packet p = encode(request);
            if (::send(c->fd, p.data(), p.size(), MSG_DONTWAIT | MSG_NOSIGNAL) ==
                static_cast<ssize_t>(p.size()))
                c->expected[request.seq] = expect;
            break;
        }
        case 3: { // a packet of any length: short, long, or a request's head
            const size_t length = in.byte() + (in.byte() & 1 ? 0 : kWireSize / 2);
            std::vector<uint8_t> bytes(length);
            for (uint8_t& b : bytes)
                b = in.byte();
            if (length >= 4) {
                const uint32_t magic = kWireMagic;
                std::memcpy(bytes.data(), &magic, sizeof magic);
            }
            if (!c || c->fd < 0 || length == 0)
                break;
            // A packet of the message's size that reads as a request is owed
            // an answer; any other is dropped unanswered.
            const auto request = decode_request(bytes);
            if (request && c->expected.contains(request->seq))
                break;
            if (::send(c->fd, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL) ==
                    static_cast<ssize_t>(length) &&
                request)
                c->expected[request->seq] = {ERROR_SUCCESS, std::nullopt, true};
            break;
        }
        case 4: // the caller hangs up, with or without waiting for replies
            if (c && c->fd >= 0) {
                ::close(c->fd);
                c->fd = -1;
            }
            break;
        case 5:
            if (c && c->fd >= 0)
                ::shutdown(c->fd, SHUT_WR);
            break;
        case 6:
            w.advance(in.byte() * 25);
            break;
        default:
            serve();
            for (Client& each : clients)
                drain(each);
            break;
        }
    }
    for (int i = 0; i < 4; ++i) {
        serve();
        for (Client& each : clients)
            drain(each);
    }
    // A connection may be cut (too fast, too quiet, made room for a newer
    // one), and then its requests go unanswered; one that is still open has
    // had them all answered within the passes above, unless it sent more
    // than they read.
    for (Client& each : clients)
        if (each.fd >= 0)
            ::close(each.fd);

    // Whatever came before, the next caller is answered, once time has
    // passed enough for every old connection to count as idle.
    w.advance(static_cast<int64_t>(kConnectionIdleMs) + 1);
    for (int i = 0; i < 4; ++i)
        serve();
    Client fresh{connect_client(w), {}, false};
    check(fresh.fd >= 0);
    Request probe;
    probe.op = Op::Send;
    probe.seq = g_seq++;
    probe.hwnd = w.foreign;
    probe.msg = kEcho;
    probe.wparam = 40;
    probe.lparam = 2;
    const Packet p = encode(probe);
    check(::send(fresh.fd, p.data(), p.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(p.size()));
    fresh.expected[probe.seq] = {ERROR_SUCCESS, 42, false};
    for (int i = 0; i < 8 && !fresh.expected.empty(); ++i) {
        serve();
        drain(fresh);
    }
    check(fresh.expected.empty() && !fresh.hung_up);
    ::close(fresh.fd);
    serve();
    return 0;
}
