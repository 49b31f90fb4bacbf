/*
 * Passes a process's window list to others through a mapped page, without a lock between writer
 * and readers. write_windows() makes seq odd, changes the list and makes seq even again;
 * read_page() keeps its copy only if seq was even and the same before and after. The counter is
 * not raised atomically, so a page must have one writer at a time.
 */
#include "session_state.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include <atomic>

namespace dw::session {

namespace {

template <class T> T load(const T& field) {
    return __atomic_load_n(&field, __ATOMIC_ACQUIRE);
}
template <class T> void store(T& field, T v) {
    __atomic_store_n(&field, v, __ATOMIC_RELEASE);
}

// A writer that keeps the list busy for this many tries is not waited for.
constexpr int kReadTries = 64;

} // namespace

void write_windows(StatePage& page, const std::vector<PublishedWindow>& windows) {
    const uint32_t seq = load(page.seq);
    store(page.seq, seq + 1);
    std::atomic_thread_fence(std::memory_order_release);
    // Windows beyond the page's capacity are left out.
    const size_t n = windows.size() < kMaxPublishedWindows ? windows.size() : kMaxPublishedWindows;
    for (size_t i = 0; i < n; ++i) {
        store(page.windows[i].hwnd, windows[i].hwnd);
        store(page.windows[i].flags, windows[i].flags);
    }
    store(page.count, static_cast<uint32_t>(n));
    store(page.seq, seq + 2);
}

std::optional<PageSnapshot> read_page(int fd, uid_t uid) {
    struct stat st {};
    // The size is checked before mapping, because touching pages past the end of the file would
    // raise SIGBUS.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != uid ||
        st.st_size < static_cast<off_t>(kPageSize))
        return std::nullopt;
    void* map = ::mmap(nullptr, kPageSize, PROT_READ, MAP_SHARED, fd, 0);
    if (map == MAP_FAILED)
        return std::nullopt;
    const auto& page = *static_cast<const StatePage*>(map);
    std::optional<PageSnapshot> out;
    if (page.magic == kPageMagic && page.version == kPageVersion && page.uid == uid) {
        for (int attempt = 0; attempt < kReadTries && !out; ++attempt) {
            const uint32_t before = load(page.seq);
            if (before & 1)
                continue;
            PageSnapshot s;
            s.pid = static_cast<pid_t>(page.pid);
            s.started_ms = load(page.started_ms);
            s.last_pumped_ms = load(page.last_pumped_ms);
            s.waiting = load(page.waiting) != 0;
            // The count comes from another process, so it is capped before it is used as an index
            // bound.
            uint32_t n = load(page.count);
            if (n > kMaxPublishedWindows)
                n = kMaxPublishedWindows;
            for (uint32_t i = 0; i < n; ++i)
                s.windows.push_back({load(page.windows[i].hwnd), load(page.windows[i].flags), 0});
            std::atomic_thread_fence(std::memory_order_acquire);
            if (load(page.seq) == before)
                out = std::move(s);
        }
    }
    ::munmap(map, kPageSize);
    // Empty when the header does not match or no try gave a steady copy.
    return out;
}

} // namespace dw::session
