#include "registry_store.h"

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
#include <cstring>

namespace dw::registry {

namespace {

using kernel::UniqueFd;

// A hive that someone made this large is not ours to rewrite.
constexpr off_t kMaxHiveBytes = 16 << 20;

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

std::string dir_of(const std::string& path) {
    return path.substr(0, path.rfind('/'));
}

// Creates the missing directories of path with the user's private mode.
bool make_private_dirs(const std::string& path) {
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

enum class ReadStatus { Ok, Missing, Failed };

ReadStatus read_file(const std::string& path, std::string& out) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd)
        return errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxHiveBytes)
        return ReadStatus::Failed;
    out.clear();
    char buf[65536];
    for (;;) {
        ssize_t r = ::read(fd.get(), buf, sizeof buf);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return ReadStatus::Failed;
        if (r == 0)
            return ReadStatus::Ok;
        out.append(buf, static_cast<size_t>(r));
        if (static_cast<off_t>(out.size()) > kMaxHiveBytes)
            return ReadStatus::Failed;
    }
}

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

HiveFile::HiveFile(std::string root_name, std::string path)
    : m_root(std::move(root_name)), m_path(std::move(path)) {}

std::optional<HiveFile::Stamp> HiveFile::stamp_of_file() const {
    struct stat st {};
    if (::stat(m_path.c_str(), &st) != 0)
        return std::nullopt;
    return Stamp{st.st_dev, st.st_ino, st.st_size,
                 int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec};
}

void HiveFile::refresh() {
    const auto now = stamp_of_file();
    if (m_loaded && now == m_stamp)
        return;
    std::string text;
    switch (read_file(m_path, text)) {
    case ReadStatus::Missing:
        m_disk = Hive{};
        break;
    case ReadStatus::Failed:
        // Keep what was read before; the file is left alone.
        DW_TRACE(registry, "cannot read %s: %s", m_path.c_str(), std::strerror(errno));
        if (m_loaded)
            return;
        m_disk = Hive{};
        break;
    case ReadStatus::Ok: {
        ParseResult parsed = parse_hive(text, m_root);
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
    m_view = m_disk;
    for (const Change& c : m_changes)
        apply(m_view, c.key, c.name, c.value);
}

void HiveFile::create_key(uint64_t owner, const std::string& key) {
    m_changes.push_back({owner, key, std::nullopt, {}});
    m_view.make_key(key);
}

void HiveFile::set_value(uint64_t owner, const std::string& key, const std::string& name,
                         Value value) {
    apply(m_view, key, name, value);
    m_changes.push_back({owner, key, name, std::move(value)});
}

bool HiveFile::has_changes(uint64_t owner) const {
    for (const Change& c : m_changes)
        if (c.owner == owner)
            return true;
    return false;
}

bool HiveFile::saves(const Change& c, uint64_t owner) const {
    return owner == kEveryOwner || c.owner == owner || c.owner == 0;
}

long HiveFile::save(uint64_t owner) {
    const std::string dir = dir_of(m_path);
    if (!make_private_dirs(dir))
        return error_from_errno(errno);
    UniqueFd lock(::open((m_path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!lock)
        return error_from_errno(errno);
    while (::flock(lock.get(), LOCK_EX) != 0)
        if (errno != EINTR)
            return error_from_errno(errno);

    Hive merged;
    const long status = write_locked(owner, merged);
    if (status != ERROR_SUCCESS) {
        // Nothing is lost: the changes wait for the next save of any key.
        for (Change& c : m_changes)
            if (saves(c, owner))
                c.owner = 0;
        DW_TRACE(registry, "saving %s failed (%ld); changes kept", m_path.c_str(), status);
        return status;
    }
    std::erase_if(m_changes, [&](const Change& c) { return saves(c, owner); });
    m_disk = std::move(merged);
    m_stamp = stamp_of_file();
    m_loaded = true;
    rebuild_view();
    return ERROR_SUCCESS;
}

long HiveFile::write_locked(uint64_t owner, Hive& merged) {
    step(SaveStep::Locked);
    remove_stale_temps(m_path);

    std::string original;
    const ReadStatus read = read_file(m_path, original);
    if (read == ReadStatus::Failed)
        return ERROR_REGISTRY_IO_FAILED; // never replace what could not be read
    ParseResult parsed = parse_hive(read == ReadStatus::Ok ? original : "", m_root);
    merged = std::move(parsed.hive);
    for (const Change& c : m_changes)
        if (saves(c, owner))
            apply(merged, c.key, c.name, c.value);
    if (read == ReadStatus::Ok && parsed.damaged) {
        if (!back_up(m_path, original))
            return error_from_errno(errno);
        DW_TRACE(registry, "%s did not parse; the original is kept beside it", m_path.c_str());
    }

    const std::string text = serialize_hive(merged, m_root);
    const std::string temp = m_path + ".tmp-" + std::to_string(::getpid());
    UniqueFd out(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!out)
        return error_from_errno(errno);
    step(SaveStep::TempCreated);
    const size_t half = text.size() / 2;
    bool ok = write_all(out.get(), text.data(), half);
    if (ok)
        step(SaveStep::HalfWritten);
    ok = ok && write_all(out.get(), text.data() + half, text.size() - half);
    if (ok)
        step(SaveStep::Written);
    ok = ok && ::fsync(out.get()) == 0;
    if (ok)
        step(SaveStep::Synced);
    const int write_errno = errno;
    out.reset();
    if (!ok || ::rename(temp.c_str(), m_path.c_str()) != 0) {
        const int e = ok ? errno : write_errno;
        ::unlink(temp.c_str());
        return error_from_errno(e);
    }
    step(SaveStep::Renamed);
    // The rename is the change; a failed directory sync leaves it in place,
    // only less certain to survive a power cut.
    if (!sync_dir(dir_of(m_path)))
        DW_TRACE(registry, "syncing the directory of %s failed", m_path.c_str());
    step(SaveStep::DirSynced);
    return ERROR_SUCCESS;
}

} // namespace dw::registry
