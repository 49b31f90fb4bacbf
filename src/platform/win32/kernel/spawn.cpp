/*
 * Starts a program with clean signal state and collects its exit status, either within a time
 * limit or on a background thread. After a successful spawn the caller passes the pid to
 * wait_for_exit or reap_in_background, and wait_for_exit hands it to the latter itself when time
 * runs out.
 */
#include "spawn.h"

#include "unique_fd.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace dw::kernel {

namespace {

uint64_t monotonic_ms() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000;
}

// Kernels without pidfd_open are waited on in short steps.
constexpr int kPollStepMs = 10;

} // namespace

int spawn(const std::vector<std::string>& argv, const SpawnOptions& options, pid_t* pid) {
    if (argv.empty() || argv[0].empty())
        return ENOENT;
    std::vector<char*> args;
    // The pointers lead into argv's own strings, so argv must stay unchanged until posix_spawnp
    // returns.
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    // The child starts with default signal handling and nothing blocked,
    // whatever this process has set up for itself.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    // Without these flags the mask and the default set above would be ignored.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    if (options.null_stdin)
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The change of directory happens in the child; this process keeps its own.
    if (!options.directory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.directory.c_str());
    const int r = posix_spawnp(pid, args[0], &actions, &attr, args.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return r;
}

std::optional<int> wait_for_exit(pid_t pid, unsigned timeout_ms) {
    const uint64_t deadline = monotonic_ms() + timeout_ms;
    // A pidfd turns readable when the process exits, so poll can sleep the whole remaining time;
    // without one the loop wakes every 10 ms.
    UniqueFd pidfd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
    for (;;) {
        int status = 0;
        // Checked before the deadline, so a timeout of 0 still collects a child that has already
        // exited.
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid)
            return status;
        if (r < 0 && errno != EINTR)
            return std::nullopt; // someone else reaped it
        const uint64_t now = monotonic_ms();
        if (now >= deadline)
            break;
        const int left = static_cast<int>(deadline - now);
        if (pidfd) {
            pollfd p{pidfd.get(), POLLIN, 0};
            ::poll(&p, 1, left);
        } else {
            ::poll(nullptr, 0, left < kPollStepMs ? left : kPollStepMs);
        }
    }
    // From here the background thread owns the pid, and the caller must not wait on it again.
    reap_in_background(pid);
    return std::nullopt;
}

void reap_in_background(pid_t pid) {
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

} // namespace dw::kernel
