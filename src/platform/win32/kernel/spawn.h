// Starting programs without a shell, and waiting for them within a bound.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace dw::kernel {

struct SpawnOptions {
    std::string directory; // empty: the current one
    bool null_stdin = false;
};

// posix_spawnp with argv as given; returns 0 or the errno of the failure
// (a missing program is reported here, not by the child).
int spawn(const std::vector<std::string>& argv, const SpawnOptions& options, pid_t* pid);
// The child's wait status when it exits within timeout_ms; nothing when it
// is still running (it is then reaped in the background).
std::optional<int> wait_for_exit(pid_t pid, unsigned timeout_ms);
// Collects the child's exit status whenever it comes, so that it never
// lingers as a zombie.
void reap_in_background(pid_t pid);

} // namespace dw::kernel
