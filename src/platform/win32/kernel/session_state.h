// The state page: a small file per process in the session directory,
// mapped shared, that other processes read without asking the owner. It
// holds the process's top-level windows and when it last pumped messages,
// so that enumeration and the hung test never wait on a process that hangs.
//
// The owner holds an exclusive flock on the file for its whole life: a file
// that someone else can lock belongs to a dead process.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dw::session {

inline constexpr uint32_t kPageMagic = 0x50535744; // "DWSP"
inline constexpr uint32_t kPageVersion = 1;
inline constexpr int kMaxPublishedWindows = 240;

enum : uint32_t { kWindowVisible = 1, kWindowIconic = 2, kWindowActive = 4 };

struct PublishedWindow {
    uint64_t hwnd; // the owner's local handle
    uint32_t flags;
    uint32_t reserved;
};

// Fields after the header are read and written with atomic operations; the
// window list is guarded by seq, odd while it is being written.
struct StatePage {
    uint32_t magic;
    uint32_t version;
    uint32_t pid;
    uint32_t uid;
    uint64_t started_ms;
    uint64_t last_pumped_ms;
    uint32_t waiting; // 1 while idle in the message loop's wait
    uint32_t seq;
    uint32_t count;
    uint32_t reserved;
    PublishedWindow windows[kMaxPublishedWindows];
};
inline constexpr size_t kPageSize = 4096;
static_assert(sizeof(StatePage) <= kPageSize);

struct PageSnapshot {
    pid_t pid = 0;
    uint64_t started_ms = 0;
    uint64_t last_pumped_ms = 0;
    bool waiting = false;
    std::vector<PublishedWindow> windows;
};

void write_windows(StatePage& page, const std::vector<PublishedWindow>& windows);
// Copies the page of another process; nothing when it is not a valid page
// of that user or keeps changing under the reader.
std::optional<PageSnapshot> read_page(int fd, uid_t uid);

} // namespace dw::session
