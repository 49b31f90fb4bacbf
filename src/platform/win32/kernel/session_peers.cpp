// Finding the other processes of the session, and the windows they publish.
#include "session_peers.h"

#include "win32/internal/session.h"
#include "win32/internal/session_wire.h"
#include "win32/trace.h"
#include "win32/user.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace dw::session {

namespace {

using kernel::UniqueFd;

// One process's files share a stem: "proc-42-x.state" is its page, "proc-42-x.sock" its socket,
// and ".new-proc-42-x" its page while it is still starting.
constexpr std::string_view kPrefix = "proc-";
constexpr std::string_view kStateSuffix = ".state";
constexpr std::string_view kSocketSuffix = ".sock";
constexpr std::string_view kNewPrefix = ".new-";

std::vector<std::string> list_dir(const Session& s) {
    std::vector<std::string> names;
    // Opened anew rather than duplicated, because a duplicate would share its read position with
    // dirfd and a second listing would start at the end.
    const int fd = ::openat(s.dirfd.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return names;
    DIR* d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return names;
    }
    // The names are copied out before any caller acts on them, so files removed later do not
    // disturb the reading.
    while (dirent* e = ::readdir(d))
        names.emplace_back(e->d_name);
    ::closedir(d);
    return names;
}

// Gone means there is no such file, Dead that the file is there but unlocked. clean_dead_files()
// treats the two differently.
enum class Owner { Gone, Dead, Alive };

// Whether the file is there, and whether its owner still holds its lock.
Owner owner_of(const Session& s, const std::string& file, UniqueFd* keep = nullptr) {
    kernel::OpenedFile opened = open_session_file(s.dirfd.get(), file.c_str(), O_RDONLY);
    if (!opened)
        return opened.missing() ? Owner::Gone : Owner::Alive; // what is not ours is left alone
    // A shared lock is enough to test for the owner's exclusive one, and two processes testing at
    // once do not take each other for the owner. Any failure counts as Alive, so doubt never leads
    // to a removal.
    if (::flock(opened.fd.get(), LOCK_SH | LOCK_NB) == 0)
        return Owner::Dead;
    // Hands over the very file that was tested, so the caller need not open the name again and
    // perhaps get another file.
    if (keep)
        *keep = std::move(opened.fd);
    return Owner::Alive;
}

// True when the file's owner process is gone: only the owner holds its lock.
bool owner_dead(const Session& s, const std::string& file, UniqueFd* keep = nullptr) {
    // A missing file counts as dead here too.
    return owner_of(s, file, keep) != Owner::Alive;
}

// "proc-4321-ab" gives 4321. Zero means no usable pid: a wrong prefix, a non-digit, no digits or
// no closing dash.
pid_t pid_of_name(std::string_view stem) {
    if (!stem.starts_with(kPrefix))
        return 0;
    stem.remove_prefix(kPrefix.size());
    pid_t pid = 0;
    for (char c : stem) {
        if (c == '-')
            return pid;
        // Checked before multiplying, so the value stays below about 100 million and cannot
        // overflow.
        if (c < '0' || c > '9' || pid > 10000000)
            return 0;
        pid = pid * 10 + (c - '0');
    }
    return 0;
}

// Besides reading, this removes the files of a peer found dead, so listing peers also tidies the
// directory.
std::optional<Peer> read_peer(const Session& s, const std::string& stem) {
    UniqueFd fd;
    if (owner_dead(s, stem + std::string(kStateSuffix), &fd)) {
        DW_TRACE(session, "removing the files of %s, which has ended", stem.c_str());
        remove_peer_files(s, stem);
        return std::nullopt;
    }
    auto page = read_page(fd.get(), s.uid);
    // The pid in the name and the one in the page must agree, or the peer is ignored; its files
    // stay.
    const pid_t pid = pid_of_name(stem);
    if (!page || pid == 0 || page->pid != pid)
        return std::nullopt;
    return Peer{pid, stem, std::move(*page)};
}

bool has_active_window(const Peer& p) {
    return std::any_of(p.page.windows.begin(), p.page.windows.end(),
                       [](const PublishedWindow& w) { return w.flags & kWindowActive; });
}

} // namespace

// Failures are ignored, since another process may be removing the same files.
void remove_peer_files(const Session& s, const std::string& name) {
    ::unlinkat(s.dirfd.get(), (name + std::string(kSocketSuffix)).c_str(), 0);
    ::unlinkat(s.dirfd.get(), (name + std::string(kStateSuffix)).c_str(), 0);
}

namespace {

// Signal 0 only tests for existence, and EPERM still means the process exists. Zero and negative
// numbers are kept out because kill() takes them for process groups.
bool process_runs(pid_t pid) {
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

// A start keeps its page under the name ".new-<stem>" until its socket is
// ready. Its owner locks the page only after creating it, so an unlocked one
// is left behind only when its process no longer runs.
Owner starting_owner(const Session& s, const std::string& stem) {
    const Owner owner = owner_of(s, std::string(kNewPrefix) + stem);
    // The lock is free but the process runs: it may be between creating the page and locking it.
    if (owner == Owner::Dead && process_runs(pid_of_name(stem)))
        return Owner::Alive;
    return owner;
}

} // namespace

void clean_dead_files(Session& s) {
    for (const std::string& n : list_dir(s)) {
        if (n.starts_with(kNewPrefix)) {
            const std::string stem = n.substr(kNewPrefix.size());
            if (starting_owner(s, stem) == Owner::Dead) {
                DW_TRACE(session, "removing %s, left by a start that died", n.c_str());
                ::unlinkat(s.dirfd.get(), n.c_str(), 0);
            }
        } else if (n.starts_with(kPrefix) && n.ends_with(kSocketSuffix)) {
            const std::string stem = n.substr(0, n.size() - kSocketSuffix.size());
            // The starting page first: a start that renames it in between is
            // then found under its final name, never taken for a death.
            if (starting_owner(s, stem) == Owner::Alive)
                continue;
            switch (owner_of(s, stem + std::string(kStateSuffix))) {
            case Owner::Alive:
                break;
            case Owner::Dead:
                remove_peer_files(s, stem);
                break;
            // A socket with neither a starting page nor a final one has no owner left; only the
            // socket needs removing.
            case Owner::Gone:
                ::unlinkat(s.dirfd.get(), n.c_str(), 0);
                break;
            }
        } else if (n.starts_with(kPrefix) && n.ends_with(kStateSuffix) &&
                   owner_of(s, n) == Owner::Dead) {
            // Takes the socket along, whichever of the two names the listing gave first.
            remove_peer_files(s, n.substr(0, n.size() - kStateSuffix.size()));
        }
    }
}

std::vector<Peer> live_peers() {
    ensure_started();
    Session& s = state();
    std::vector<Peer> peers;
    if (!s.active)
        return peers;
    for (const std::string& n : list_dir(s)) {
        if (!n.starts_with(kPrefix) || !n.ends_with(kStateSuffix))
            continue;
        const std::string stem = n.substr(0, n.size() - kStateSuffix.size());
        if (stem == s.name)
            continue;
        if (auto p = read_peer(s, stem))
            peers.push_back(std::move(*p));
    }
    // With idle A started at 100, active B at 300 and idle C at 50, the order is B, C, A.
    std::stable_sort(peers.begin(), peers.end(), [](const Peer& a, const Peer& b) {
        const bool aa = has_active_window(a), ba = has_active_window(b);
        if (aa != ba)
            return aa;
        return a.page.started_ms < b.page.started_ms;
    });
    return peers;
}

std::optional<Peer> find_peer(pid_t pid) {
    ensure_started();
    Session& s = state();
    if (!s.active)
        return std::nullopt;
    // The closing dash keeps pid 42 from matching "proc-421-".
    const std::string prefix = std::string(kPrefix) + std::to_string(pid) + "-";
    for (const std::string& n : list_dir(s)) {
        if (!n.starts_with(prefix) || !n.ends_with(kStateSuffix))
            continue;
        // A dead process may have left files under the same pid, so the search goes on after a
        // failed read.
        if (auto p = read_peer(s, n.substr(0, n.size() - kStateSuffix.size())))
            return p;
    }
    return std::nullopt;
}

bool is_hung(const PageSnapshot& page) {
    // A process that says it is waiting is not expected to pump, however old its last time is.
    if (page.waiting)
        return false;
    const uint64_t now = now_ms();
    // The first test keeps the unsigned subtraction from wrapping when the page's time is ahead of
    // ours.
    return now > page.last_pumped_ms && now - page.last_pumped_ms >= kHungAfterMs;
}

std::vector<HWND> foreign_windows() {
    std::vector<HWND> out;
    for (const Peer& p : live_peers())
        for (const PublishedWindow& w : p.page.windows)
            out.push_back(make_foreign_handle(p.pid, w.hwnd));
    return out;
}

namespace {
// The published entry of a foreign window, if its process still lists it.
std::optional<PublishedWindow> published_entry(HWND hwnd) {
    // The peer's page is read afresh on each call, so a window that has since closed is no longer
    // found.
    auto peer = find_peer(foreign_pid(hwnd));
    if (!peer)
        return std::nullopt;
    for (const PublishedWindow& w : peer->page.windows)
        if (w.hwnd == foreign_local(hwnd))
            return w;
    return std::nullopt;
}

HWND local_handle(HWND hwnd) {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(foreign_local(hwnd)));
}
} // namespace

bool foreign_is_window(HWND hwnd) {
    // Another process may hand us a handle of our own window.
    if (foreign_pid(hwnd) == ::getpid())
        return IsWindow(local_handle(hwnd));
    return published_entry(hwnd).has_value();
}

bool foreign_is_iconic(HWND hwnd) {
    if (foreign_pid(hwnd) == ::getpid())
        return IsIconic(local_handle(hwnd));
    // A window that is no longer listed counts as not iconic.
    auto w = published_entry(hwnd);
    return w && (w->flags & kWindowIconic);
}

} // namespace dw::session
