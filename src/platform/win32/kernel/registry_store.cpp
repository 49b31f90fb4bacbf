/*
 * Keeps each hive file in step with this process and with others that write it. A HiveFile holds
 * the content last read, a list of pending changes tagged with the handle that made them, and a
 * view that is the first with the second applied; reads use the view. A save locks a file beside
 * the hive, reads the hive again, applies the changes due, writes a temporary file and renames it
 * over the target, so that readers find either the old or the new content. The class does no
 * locking between threads, so the registry functions hold their own mutex while they use it.
 */
#include "registry_store.h"

#include "regular_file.h"
#include "unique_fd.h"
#include "win32/internal/registry_store.h"
#include "win32/kernel.h"
#include "win32/trace.h"
#include "xdg_dirs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

namespace dw::registry {

namespace {

using kernel::UniqueFd;

// A hive that someone made this large is not ours to rewrite.
constexpr off_t kMaxHiveBytes = 16 << 20;

// Called at each stage of a save when set; null means that no one listens.
std::atomic<SaveHook> g_hook{nullptr};

void step(SaveStep s) {
    if (SaveHook hook = g_hook.load(std::memory_order_relaxed))
        hook(s);
}

long error_from_errno(int e) {
    switch (e) {
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case EACCES:
    case EPERM:
    case EROFS:
        return ERROR_ACCESS_DENIED;
    default:
        return ERROR_REGISTRY_IO_FAILED;
    }
}

// The path must contain a slash. Without one the whole path comes back, which is no directory, and
// remove_stale_temps would cut its prefix from beyond the end.
std::string dir_of(const std::string& path) {
    return path.substr(0, path.rfind('/'));
}

// Creates the missing directories of path with the user's private mode.
bool make_private_dirs(const std::string& path) {
    // Starting at 1 skips the leading slash, so "/a/b" makes "/a" and then "/a/b". A directory
    // that exists is accepted and keeps its mode.
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos != path.size() && path[pos] != '/')
            continue;
        const std::string part = path.substr(0, pos);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

bool write_all(int fd, const char* p, size_t n) {
    while (n > 0) {
        // A write may take fewer bytes than asked for, so the loop goes on from where it stopped;
        // a signal before any byte was written is simply retried.
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// Where the hive's links lead. A save replaces that file, so that the links
// stay; a relative link is taken from the directory it is in, as the system
// does. A hive that is missing, or a link whose target is missing, is the
// file the save creates.
bool resolve_links(std::string path, std::string& out) {
    // The system's own limit of links followed in one lookup.
    constexpr int kMaxLinks = 40;
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        struct stat st {};
        // lstat looks at the link itself, where stat would already have followed it.
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT)
                return false;
            out = path;
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            out = path;
            return true;
        }
        char target[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
        if (n < 0)
            return false;
        // readlink does not report truncation: a result that fills the buffer may have been cut,
        // so it counts as too long.
        if (n == 0 || static_cast<size_t>(n) == sizeof target) {
            errno = n == 0 ? ENOENT : ENAMETOOLONG;
            return false;
        }
        const std::string next(target, static_cast<size_t>(n));
        // A link in /h/r to ../s/X.reg gives /h/r/../s/X.reg, which may be a link again and goes
        // round once more.
        path = next[0] == '/' ? next : dir_of(path) + "/" + next;
    }
    errno = ELOOP;
    return false;
}

// Syncing a file does not cover its name; the directory holds that, so it must be synced for a
// rename to last through a power cut.
bool sync_dir(const std::string& dir) {
    UniqueFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd && ::fsync(fd.get()) == 0;
}

// Keeps the original of a damaged hive under a name of its own; an older
// backup is never overwritten. A hard link keeps the very bytes at no cost;
// a copy serves where links are not possible.
bool back_up(const std::string& path, const std::string& original) {
    for (int n = 1; n < 1000; ++n) {
        const std::string name = path + ".damaged-" + std::to_string(n);
        if (::link(path.c_str(), name.c_str()) == 0)
            return true;
        // The name is taken by an older backup, so the next number is tried, up to 999. Any other
        // failure of the link falls through to the copy, where O_EXCL again refuses an existing
        // name.
        if (errno == EEXIST)
            continue;
        UniqueFd fd(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (!fd) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        if (!write_all(fd.get(), original.data(), original.size()) || ::fsync(fd.get()) != 0) {
            ::unlink(name.c_str());
            return false;
        }
        return true;
    }
    return false;
}

// Temporary files of writers that died: only a lock holder may remove them.
void remove_stale_temps(const std::string& path) {
    // The prefix matches the temporary names that write_locked builds from the same path, with any
    // process ID, and leaves the lock file and the backups alone.
    const std::string dir = dir_of(path);
    const std::string prefix = path.substr(dir.size() + 1) + ".tmp-";
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return;
    while (dirent* e = ::readdir(d))
        if (std::strncmp(e->d_name, prefix.c_str(), prefix.size()) == 0)
            ::unlinkat(::dirfd(d), e->d_name, 0);
    ::closedir(d);
}

// A change without a name only creates the key; one with an empty name sets the default value.
void apply(Hive& hive, const std::string& key, const std::optional<std::string>& name,
           const Value& value) {
    Key& k = hive.make_key(key);
    if (name)
        k.values[*name] = value;
}

} // namespace

void set_save_hook(SaveHook hook) {
    g_hook.store(hook);
}

std::string hive_path(std::string_view root_name) {
    return kernel::config_home() + "/dyewell/registry/" + std::string(root_name) + ".reg";
}

HiveRead read_hive_file(const std::string& path) {
    HiveRead r;
    kernel::OpenedFile file =
        kernel::open_regular(AT_FDCWD, path.c_str(), O_RDONLY, kernel::Links::Follow);
    if (!file) {
        r.status = file.missing() ? HiveReadStatus::Missing : HiveReadStatus::Failed;
        r.problem = file.problem();
        return r;
    }
    const std::string too_large = "it is larger than the 16 MiB a hive may have";
    if (file.st.st_size > kMaxHiveBytes) {
        r.problem = too_large;
        return r;
    }
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(file.fd.get(), buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            r.problem = std::strerror(errno);
            r.text.clear();
            return r;
        }
        if (n == 0)
            break;
        // Appended piece by piece, as the size seen at opening is no promise of how much will be
        // read.
        r.text.append(buf, static_cast<size_t>(n));
        // It may grow while it is read.
        if (static_cast<off_t>(r.text.size()) > kMaxHiveBytes) {
            r.problem = too_large;
            r.text.clear();
            return r;
        }
    }
    // Set only once the end of the file was reached. The failures in the loop clear the text, so
    // no caller can take part of a hive for the whole.
    r.status = HiveReadStatus::Ok;
    return r;
}

HiveFile::HiveFile(std::string root_name, std::string path)
    : m_root(std::move(root_name)), m_path(std::move(path)) {}

// Follows links, so it describes the file that is really read. A save by rename brings in a new
// inode, which shows a change even when size and time happen to match. The time is in nanoseconds:
// 2 s and 5 ns give 2000000005.
std::optional<HiveFile::Stamp> HiveFile::stamp_of_file() const {
    struct stat st {};
    if (::stat(m_path.c_str(), &st) != 0)
        return std::nullopt;
    return Stamp{st.st_dev, st.st_ino, st.st_size,
                 int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec};
}

void HiveFile::refresh() {
    // The stamp is taken before the read. If the file changes in between, the stored stamp is the
    // older one and the next refresh reads again. A file that is still missing compares equal as
    // well, and is not looked for twice.
    const auto now = stamp_of_file();
    if (m_loaded && now == m_stamp)
        return;
    HiveRead read = read_hive_file(m_path);
    switch (read.status) {
    case HiveReadStatus::Missing:
        m_disk = Hive{};
        break;
    case HiveReadStatus::Failed:
        // Keep what was read before; the file is left alone.
        DW_TRACE(registry, "cannot read %s: %s", m_path.c_str(), read.problem.c_str());
        // The stamp is not updated on this path, so the next refresh tries the read again.
        if (m_loaded)
            return;
        m_disk = Hive{};
        break;
    case HiveReadStatus::Ok: {
        ParseResult parsed = parse_hive(read.text, m_root);
        if (parsed.damaged)
            DW_TRACE(registry, "%s: %zu line(s) unreadable, first at line %d", m_path.c_str(),
                     parsed.bad_lines.size(),
                     parsed.bad_lines.empty() ? 0 : parsed.bad_lines.front());
        m_disk = std::move(parsed.hive);
        break;
    }
    }
    m_stamp = now;
    m_loaded = true;
    rebuild_view();
}

void HiveFile::rebuild_view() {
    // The changes are replayed in the order they were made, so that of two values set under one
    // name the later one stays.
    m_view = m_disk;
    for (const Change& c : m_changes)
        apply(m_view, c.key, c.name, c.value);
}

// Changes go to the view at once, so this process sees them before any save. The owner is the
// handle whose close writes them, or 0 for a change that goes with whichever save comes next.
void HiveFile::create_key(uint64_t owner, const std::string& key) {
    m_changes.push_back({owner, key, std::nullopt, {}});
    m_view.make_key(key);
}

void HiveFile::set_value(uint64_t owner, const std::string& key, const std::string& name,
                         Value value) {
    // The view gets its copy first, because the next line moves the value away.
    apply(m_view, key, name, value);
    m_changes.push_back({owner, key, name, std::move(value)});
}

// Compares the owner exactly: waiting changes with owner 0 do not count, so closing a key that
// changed nothing does not start a save.
bool HiveFile::has_changes(uint64_t owner) const {
    for (const Change& c : m_changes)
        if (c.owner == owner)
            return true;
    return false;
}

bool HiveFile::saves(const Change& c, uint64_t owner) const {
    // With changes owned by 5, 0 and 7, a save for 5 writes the first two and leaves the third
    // pending.
    return owner == kEveryOwner || c.owner == owner || c.owner == 0;
}

// A failure leaves the disk content and the view as they were; only the owners of the changes are
// altered, as their handle may be gone by the next save.
long HiveFile::save(uint64_t owner) {
    Hive merged;
    const long status = lock_and_write(owner, merged);
    if (status != ERROR_SUCCESS) {
        // Nothing is lost: the changes wait for the next save of any key.
        for (Change& c : m_changes)
            if (saves(c, owner))
                c.owner = 0;
        DW_TRACE(registry, "saving %s failed (%ld); changes kept", m_path.c_str(), status);
        return status;
    }
    std::erase_if(m_changes, [&](const Change& c) { return saves(c, owner); });
    // The merged hive also holds what other processes had written, so it replaces the older copy;
    // the changes of other handles are then laid over it again.
    m_disk = std::move(merged);
    m_stamp = stamp_of_file();
    m_loaded = true;
    rebuild_view();
    return ERROR_SUCCESS;
}

long HiveFile::lock_and_write(uint64_t owner, Hive& merged) {
    // Must come first, as the lock file needs its directory to exist.
    if (!make_private_dirs(dir_of(m_path)))
        return error_from_errno(errno);
    std::string target;
    if (!resolve_links(m_path, target)) {
        DW_TRACE(registry, "cannot follow the links of %s: %s", m_path.c_str(),
                 std::strerror(errno));
        return error_from_errno(errno);
    }
    // The lock stands beside the file that is replaced, so that writers that
    // reach it by other links still take turns.
    kernel::OpenedFile lock = kernel::open_regular(AT_FDCWD, (target + ".lock").c_str(),
                                                   O_RDWR | O_CREAT, kernel::Links::Refuse);
    if (!lock) {
        DW_TRACE(registry, "cannot use %s.lock: %s", target.c_str(), lock.problem().c_str());
        return lock.error ? error_from_errno(lock.error) : ERROR_REGISTRY_IO_FAILED;
    }
    // Waits until the other writer is done, and starts over when a signal interrupts the wait.
    while (::flock(lock.fd.get(), LOCK_EX) != 0)
        if (errno != EINTR)
            return error_from_errno(errno);
    // The lock descriptor lives until this function returns, which covers the whole read, merge
    // and rename.
    return write_locked(owner, target, merged);
}

// Needs the lock to be held: without it two writers could read the same old content, and the later
// rename would drop the changes of the earlier one.
long HiveFile::write_locked(uint64_t owner, const std::string& target, Hive& merged) {
    step(SaveStep::Locked);
    remove_stale_temps(target);

    // Read again under the lock, since the copy in memory may be older than another process's last
    // save. A missing file has empty text and gives an empty hive.
    const HiveRead read = read_hive_file(target);
    if (read.status == HiveReadStatus::Failed) {
        // Never replace what could not be read.
        DW_TRACE(registry, "not replacing %s: %s", target.c_str(), read.problem.c_str());
        return ERROR_REGISTRY_IO_FAILED;
    }
    ParseResult parsed = parse_hive(read.text, m_root);
    merged = std::move(parsed.hive);
    for (const Change& c : m_changes)
        if (saves(c, owner))
            apply(merged, c.key, c.name, c.value);
    if (read.status == HiveReadStatus::Ok && parsed.damaged) {
        // Done before the rename and fatal if it fails, so the original is not replaced without a
        // backup. A hard link is enough because the old file is never written to: the rename only
        // takes the target name away from it.
        if (!back_up(target, read.text))
            return error_from_errno(errno);
        DW_TRACE(registry, "%s did not parse; the original is kept beside it", target.c_str());
    }

    const std::string text = serialize_hive(merged, m_root);
    // Placed in the target's directory, because rename works only within one file system. O_EXCL
    // below would fail on a leftover from a dead process with the same ID, which is why those were
    // removed first.
    const std::string temp = target + ".tmp-" + std::to_string(::getpid());
    UniqueFd out(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!out)
        return error_from_errno(errno);
    step(SaveStep::TempCreated);
    // Two writes let the hook run while the file is incomplete: 101 bytes are written as 50 and
    // 51.
    const size_t half = text.size() / 2;
    bool ok = write_all(out.get(), text.data(), half);
    if (ok)
        step(SaveStep::HalfWritten);
    ok = ok && write_all(out.get(), text.data() + half, text.size() - half);
    if (ok)
        step(SaveStep::Written);
    // The data must be on disk before the rename, or a power cut could leave the new name on a
    // file without its content.
    ok = ok && ::fsync(out.get()) == 0;
    if (ok)
        step(SaveStep::Synced);
    // Closing the file may change errno, so the cause of a failed write is saved first. If the
    // writes went well, the error reported below is that of the rename.
    const int write_errno = errno;
    out.reset();
    if (!ok || ::rename(temp.c_str(), target.c_str()) != 0) {
        const int e = ok ? errno : write_errno;
        ::unlink(temp.c_str());
        return error_from_errno(e);
    }
    step(SaveStep::Renamed);
    // The rename is the change; a failed directory sync leaves it in place,
    // only less certain to survive a power cut.
    if (!sync_dir(dir_of(target)))
        DW_TRACE(registry, "syncing the directory of %s failed", target.c_str());
    step(SaveStep::DirSynced);
    return ERROR_SUCCESS;
}

} // namespace dw::registry
