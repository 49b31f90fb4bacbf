// Joining the desktop session: the directory, this process's state page and
// listening socket, and the bookkeeping of the message loop (pumped, idle).
#include "session_core.h"

#include "win32/internal/session.h"
#include "win32/internal/session_dir.h"
#include "win32/internal/session_seams.h"
#include "win32/internal/session_wire.h"
#include "win32/trace.h"
#include "win32/user.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace dw::session {

namespace {

using kernel::UniqueFd;

std::atomic<int64_t> g_clock_offset{0};
std::atomic<seams::PeerUidSource> g_peer_uid_source{nullptr};
std::atomic<seams::ConnectedHook> g_connected_hook{nullptr};

// The message loop looks for messages far more often than anyone reads the
// page; these keep the bookkeeping to a few stores.
constexpr uint64_t kPumpResolutionMs = 50;
// publish_windows() restarts this interval even when it finds nothing changed, so note_pumped()
// also walks the window list at most once in 250 ms. wait_fds() publishes without regard to it.
constexpr uint64_t kPublishIntervalMs = 250;

// Release order lets a reader that acquires the new value also see everything written before it. T
// is deduced from both arguments, so the value must have exactly the field's type, hence 0u and 1u
// in the callers.
template <class T> void store(T& field, T v) {
    __atomic_store_n(&field, v, __ATOMIC_RELEASE);
}

uint64_t random_nonce() {
    uint64_t n = 0;
    // Without random bytes, the pid still separates processes that start in the same millisecond,
    // and the clock separates successive users of one pid.
    if (::getrandom(&n, sizeof n, 0) != sizeof n)
        n = static_cast<uint64_t>(::getpid()) * 0x9E3779B97F4A7C15ull ^ now_ms();
    return n;
}

bool so_peercred_uid(int fd, uid_t* uid) {
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred)
        return false;
    *uid = cred.uid;
    return true;
}

// A child made by fork() shares our descriptors but is not us: it forgets
// them (closing its copies leaves our locks in place) and joins the session
// on its own when it first needs it.
void forget_inherited() {
    // Nothing is unlinked here, because the names on disk still belong to the parent. Clearing
    // attempted is what lets ensure_started() run start() again in the child, which then sets its
    // own pid, name and directory.
    Session& s = state();
    if (s.page)
        ::munmap(s.page, kPageSize);
    s.page = nullptr;
    s.connections.clear();
    s.listen_fd.reset();
    s.state_fd.reset();
    s.dirfd.reset();
    s.active = false;
    s.attempted = false;
    s.published.clear();
    s.published_once = false;
}

// Undoes start() from whichever step failed, so each part may be missing. The directory descriptor
// goes last because both names are removed relative to it.
void drop_partial(Session& s, const std::string& temp_name) {
    if (s.page)
        ::munmap(s.page, kPageSize);
    s.page = nullptr;
    s.listen_fd.reset();
    s.state_fd.reset();
    if (s.dirfd) {
        ::unlinkat(s.dirfd.get(), temp_name.c_str(), 0);
        ::unlinkat(s.dirfd.get(), (s.name + ".sock").c_str(), 0);
    }
    s.dirfd.reset();
}

bool create_page(Session& s, const std::string& temp_name) {
    s.state_fd.reset(::openat(s.dirfd.get(), temp_name.c_str(),
                              O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    // ftruncate() fills the file with zeros, so seq, count and waiting start at 0, and gives the
    // mapping below real bytes to touch. The lock is taken while the file still has its temporary
    // name, so a page under its final name is never seen unlocked while its owner lives.
    if (!s.state_fd || ::ftruncate(s.state_fd.get(), kPageSize) != 0 ||
        ::flock(s.state_fd.get(), LOCK_EX | LOCK_NB) != 0)
        return false;
    void* map = ::mmap(nullptr, kPageSize, PROT_READ | PROT_WRITE, MAP_SHARED, s.state_fd.get(), 0);
    if (map == MAP_FAILED)
        return false;
    s.page = static_cast<StatePage*>(map);
    s.page->pid = static_cast<uint32_t>(s.pid);
    s.page->uid = static_cast<uint32_t>(s.uid);
    s.page->version = kPageVersion;
    s.page->started_ms = now_ms();
    s.page->last_pumped_ms = now_ms();
    // The magic goes in last, with release order: a reader that acquires it finds the header
    // fields above already filled.
    store(s.page->magic, kPageMagic);
    return true;
}

bool create_socket(Session& s) {
    // SOCK_SEQPACKET keeps packet boundaries, which serve_one() relies on to read one request at a
    // time. Being non-blocking, the socket lets accept_connections() stop when no caller is
    // queued.
    s.listen_fd.reset(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    sockaddr_un addr{};
    return s.listen_fd && make_address(s, s.name + ".sock", addr) &&
           ::bind(s.listen_fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
           ::listen(s.listen_fd.get(), static_cast<int>(kMaxConnections)) == 0;
}

void start(Session& s) {
    static std::once_flag at_fork;
    // A forked child inherits both the handler and the used flag, so when it runs start() for
    // itself the handler is not registered twice.
    std::call_once(at_fork, [] { ::pthread_atfork(nullptr, nullptr, forget_inherited); });

    s.uid = ::geteuid();
    std::string why;
    auto dir = prepare_session_dir(dir_request_from_environment(), &why);
    if (!dir) {
        say_single_instance_is_off("there is no desktop session (" + why + ")");
        return;
    }
    s.dir = *dir;
    s.dirfd.reset(::open(s.dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    // The check is made on the open descriptor, not the path, and later calls relative to dirfd
    // stay in the directory that passed even if the path is replaced.
    if (!s.dirfd || !is_private_dir(s.dirfd.get(), s.uid)) {
        say_single_instance_is_off("there is no desktop session (" + s.dir +
                                   " changed while it was being opened)");
        s.dirfd.reset();
        return;
    }
    s.pid = ::getpid();
    char name[64];
    // Pid 4321 with nonce 0x1f gives "proc-4321-000000000000001f". The nonce keeps a reused pid
    // from meeting files its former holder left behind.
    std::snprintf(name, sizeof name, "proc-%d-%016llx", static_cast<int>(s.pid),
                  static_cast<unsigned long long>(random_nonce()));
    s.name = name;
    clean_dead_files(s);

    // The page appears under its final name only when the socket is ready,
    // so that whoever finds a page can connect.
    const std::string temp_name = ".new-" + s.name;
    if (!create_page(s, temp_name) || !create_socket(s) ||
        ::renameat(s.dirfd.get(), temp_name.c_str(), s.dirfd.get(), (s.name + ".state").c_str()) !=
            0) {
        // The text is built before drop_partial() runs, since its system calls could overwrite
        // errno.
        say_single_instance_is_off("there is no desktop session (cannot set up " + s.dir + "/" +
                                   s.name + ": " + std::strerror(errno) + ")");
        drop_partial(s, temp_name);
        return;
    }
    s.active = true;
    DW_TRACE(session, "joined %s as %s", s.dir.c_str(), s.name.c_str());
}

} // namespace

Session::~Session() {
    // The pid test keeps a child in which the fork handler did not run from deleting its parent's
    // files. The page's name goes before the socket's, and state_fd, with its lock, closes only
    // after this body.
    if (active && pid == ::getpid() && dirfd) {
        ::unlinkat(dirfd.get(), (name + ".state").c_str(), 0);
        ::unlinkat(dirfd.get(), (name + ".sock").c_str(), 0);
    }
    if (page)
        ::munmap(page, kPageSize);
    // Whatever still runs at exit finds no session rather than a stale page.
    page = nullptr;
    active = false;
}

Session& state() {
    static Session s;
    return s;
}

uint64_t now_ms() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    // For example, 12 s and 345678901 ns give 12345 ms; an offset of -345 then makes it 12000.
    const auto ms = static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    return static_cast<uint64_t>(ms + g_clock_offset.load(std::memory_order_relaxed));
}

// The fallback path goes through this process's own descriptor table, so the address is good only
// here and only while dirfd stays open.
bool make_address(const Session& s, const std::string& file, sockaddr_un& addr) {
    addr = {};
    addr.sun_family = AF_UNIX;
    std::string path = s.dir + "/" + file;
    // A deep runtime directory can outgrow sun_path; the descriptor of the
    // directory reaches the same file by a short name.
    if (path.size() >= sizeof addr.sun_path)
        path = "/proc/self/fd/" + std::to_string(s.dirfd.get()) + "/" + file;
    if (path.size() >= sizeof addr.sun_path)
        return false;
    // Both tests above use >=, so there is room for the terminating null copied here: with a
    // 108-byte sun_path, 107 characters are the longest that fit.
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool accepted_peer_uid(int fd, uid_t* uid) {
    if (auto source = g_peer_uid_source.load())
        return source(fd, uid);
    return so_peercred_uid(fd, uid);
}

void say_single_instance_is_off(const std::string& why) {
    static std::atomic<bool> said{false};
    DW_TRACE(session, "single instance is off: %s", why.c_str());
    // exchange() returns the old value, so even with several threads calling, just one prints; the
    // trace above is written each time.
    if (!said.exchange(true))
        std::fprintf(stderr, "%s: single instance is off: %s\n", program_invocation_short_name,
                     why.c_str());
}

void note_connected(int fd) {
    if (auto hook = g_connected_hook.load())
        hook(fd);
}

kernel::OpenedFile open_session_file(int dir, const char* name, int flags) {
    kernel::OpenedFile file = kernel::open_regular(dir, name, flags, kernel::Links::Refuse);
    if (file && file.st.st_uid != ::geteuid()) {
        // A file of another user is closed and reported as EPERM, so callers handle it like a
        // failed open.
        file.fd.reset();
        file.error = EPERM;
    }
    return file;
}

void publish_windows() {
    Session& s = state();
    if (!s.active)
        return;
    std::vector<PublishedWindow> list;
    const HWND active = GetActiveWindow();
    for (HWND h : dw::user::local_top_level_windows()) {
        uint32_t flags = 0;
        if (IsWindowVisible(h))
            flags |= kWindowVisible;
        if (IsIconic(h))
            flags |= kWindowIconic;
        if (h == active)
            flags |= kWindowActive;
        list.push_back({reinterpret_cast<uintptr_t>(h), flags, 0});
    }
    s.published_ms = now_ms();
    auto same = [](const PublishedWindow& a, const PublishedWindow& b) {
        return a.hwnd == b.hwnd && a.flags == b.flags;
    };
    // The first list is written even if empty, since it would otherwise compare equal to the
    // initial empty one. A different length or order also counts as a change.
    if (s.published_once &&
        std::equal(list.begin(), list.end(), s.published.begin(), s.published.end(), same))
        return;
    // This must come before the move below, which gives the list's contents away.
    write_windows(*s.page, list);
    s.published = std::move(list);
    s.published_once = true;
}

void ensure_started() {
    Session& s = state();
    if (!s.attempted) {
        // Set before start(), so a failed start is not retried on each call and a nested call
        // cannot begin a second one.
        s.attempted = true;
        start(s);
    }
}

// The descriptor stays owned by the session; callers must not close it.
int directory_fd() {
    ensure_started();
    const Session& s = state();
    return s.active ? s.dirfd.get() : -1;
}

void note_pumped() {
    Session& s = state();
    if (!s.active)
        return;
    const uint64_t t = now_ms();
    // After a store at 1000, calls up to 1049 skip it and 1050 stores again. Coming out of a wait
    // stores at once, however recent the last one.
    if (s.waiting || t - s.pumped_ms >= kPumpResolutionMs) {
        s.pumped_ms = t;
        store(s.page->last_pumped_ms, t);
    }
    // The pump time is stored before waiting is cleared, so a reader that sees 0 also sees the
    // fresh time and does not count a long idle wait as a hang.
    if (s.waiting) {
        s.waiting = false;
        store(s.page->waiting, 0u);
    }
    if (t - s.published_ms >= kPublishIntervalMs)
        publish_windows();
}

std::vector<int> wait_fds() {
    Session& s = state();
    if (!s.active)
        return {};
    const uint64_t t = now_ms();
    s.pumped_ms = t;
    // The coming wait may end because a socket is readable, so the next service() must look
    // without waiting out its interval.
    s.service_due = true;
    store(s.page->last_pumped_ms, t);
    if (!s.waiting) {
        s.waiting = true;
        store(s.page->waiting, 1u);
    }
    publish_windows();
    std::vector<int> fds{s.listen_fd.get()};
    // A busy connection is still being answered further up the stack and service() skips it too,
    // so watching it could wake a nested loop again and again for a packet it cannot take.
    for (const Connection& c : s.connections)
        if (!c.busy)
            fds.push_back(c.fd.get());
    return fds;
}

namespace seams {
// Storing null brings back the SO_PEERCRED lookup.
void set_peer_uid_source(PeerUidSource source) {
    g_peer_uid_source.store(source);
}
void set_clock_offset_ms(int64_t offset) {
    g_clock_offset.store(offset);
}
void set_connected_hook(ConnectedHook hook) {
    g_connected_hook.store(hook);
}
} // namespace seams

} // namespace dw::session
