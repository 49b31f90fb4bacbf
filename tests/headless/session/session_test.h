// Helpers of the multi-process session tests: child processes that talk to
// the test over pipes, and windows whose procedure is a lambda.
#pragma once

#include "../../unit/kernel/kernel_test.h"
#include "win32/internal/session.h"
#include "win32/internal/session_dir.h"
#include "win32/internal/session_wire.h"
#include "win32/kernel.h"

#include <dirent.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <chrono>
#include <cstring>
#include <map>

namespace dw::test {

using Proc = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

// A descriptor that closes itself.
class Fd {
  public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    Fd(Fd&& o) noexcept : m_fd(o.m_fd) { o.m_fd = -1; }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }

  private:
    int m_fd;
};

// A top-level window whose messages go to proc (DefWindowProcA when it
// returns nothing of its own: proc sees every message first).
HWND make_window(const char* title, Proc proc);

// Runs the message loop until WM_QUIT.
void run_message_loop();

// The child's end of its pipes.
struct ChildLink {
    int in = -1, out = -1;
    void signal(char c = 'r') const {
        if (::write(out, &c, 1) != 1)
            ::_exit(90);
    }
    char wait() const {
        char c = 0;
        return ::read(in, &c, 1) == 1 ? c : 0;
    }
    template <class T> void send(const T& v) const {
        if (::write(out, &v, sizeof v) != static_cast<ssize_t>(sizeof v))
            ::_exit(91);
    }
};

// Makes this process's windows visible to the others before it says it is
// ready: a message loop publishes them when it goes idle, which a child
// reaches only after it has signalled.
inline void announce_ready(const ChildLink& link) {
    dw::session::wait_fds();
    link.signal();
}

// A child process running body; killed and reaped when the object goes.
class Child {
  public:
    explicit Child(std::function<void(ChildLink&)> body) {
        int down[2], up[2];
        EXPECT_EQ(::pipe(down), 0);
        EXPECT_EQ(::pipe(up), 0);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(down[1]);
            ::close(up[0]);
            ChildLink link{down[0], up[1]};
            // Whatever happens, the child never returns into the test program.
            try {
                body(link);
            } catch (...) {
                ::_exit(92);
            }
            ::_exit(::testing::Test::HasFailure() ? 93 : 0);
        }
        ::close(down[0]);
        ::close(up[1]);
        m_to = down[1];
        m_from = up[0];
    }
    ~Child() {
        kill();
        ::close(m_to);
        ::close(m_from);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return m_pid; }
    // Waits for the child's next byte (0 when it has gone).
    char wait() const {
        ::alarm(60); // a child that never answers fails the test instead of hanging it
        char c = 0;
        const bool got = ::read(m_from, &c, 1) == 1;
        ::alarm(0);
        return got ? c : 0;
    }
    template <class T> T receive() const {
        T v{};
        ::alarm(60);
        EXPECT_EQ(::read(m_from, &v, sizeof v), static_cast<ssize_t>(sizeof v));
        ::alarm(0);
        return v;
    }
    void signal(char c = 'g') const { EXPECT_EQ(::write(m_to, &c, 1), 1); }
    void kill() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            wait_child(m_pid);
            m_pid = -1;
        }
    }

  private:
    pid_t m_pid = -1;
    int m_to = -1, m_from = -1;
};

// Every top-level window EnumWindows reports that belongs to another process.
inline std::vector<HWND> foreign_top_levels() {
    std::vector<HWND> out;
    EnumWindows(
        [](HWND h, LPARAM p) {
            if (dw::session::is_foreign(h))
                reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&out));
    return out;
}

// The socket on which a process of this session serves.
inline std::string socket_of(pid_t pid) {
    dw::session::ensure_started();
    auto dir = dw::session::prepare_session_dir(dw::session::dir_request_from_environment());
    const std::string prefix = "proc-" + std::to_string(pid) + "-";
    DIR* d = dir ? ::opendir(dir->c_str()) : nullptr;
    std::string found;
    while (dirent* e = d ? ::readdir(d) : nullptr) {
        const std::string n = e->d_name;
        if (n.rfind(prefix, 0) == 0 && n.size() > 5 && n.substr(n.size() - 5) == ".sock")
            found = *dir + "/" + n;
    }
    if (d)
        ::closedir(d);
    return found;
}

// A raw client connected to a socket file.
inline Fd connect_raw(const std::string& path) {
    Fd fd(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    EXPECT_EQ(::connect(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << path;
    return fd;
}

// A well-formed request for a window that process pid does not have.
inline dw::session::Request request_to(pid_t pid, uint32_t seq) {
    dw::session::Request r;
    r.op = dw::session::Op::Send;
    r.seq = seq;
    r.hwnd = reinterpret_cast<uintptr_t>(dw::session::make_foreign_handle(pid, 0x44));
    return r;
}

inline double elapsed_ms(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since)
        .count();
}

} // namespace dw::test
