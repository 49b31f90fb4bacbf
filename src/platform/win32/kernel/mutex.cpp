// Mutexes and CloseHandle. A named mutex is marked in the session by a
// lock file, session/mutex/m-<name>: every process that holds a handle to
// it holds a shared flock on that file, which the kernel drops when the
// process ends, however it ends. Creating takes the session's guard lock
// first, so that two processes never both believe they created the name.
#include "session_core.h"
#include "unique_fd.h"
#include "win32/internal/handle_table.h"
#include "win32/internal/session_dir.h"
#include "win32/kernel.h"
#include "win32/trace.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace dw::kernel {

namespace {

// Escaped names longer than this would not fit a file name.
constexpr size_t kMaxEscapedName = 240;

struct MutexObject {
    std::string name; // empty for an unnamed mutex
};

struct NamedMark {
    UniqueFd fd; // holds the shared lock; -1 without a session
    int handles = 0;
};

struct Objects {
    std::mutex lock;
    HandleTable<MutexObject> table{HandleTag::Object};
    std::map<std::string, NamedMark> named; // object names are case-sensitive in Win32
};

Objects& objects() {
    static Objects o;
    return o;
}

// After fork() the child's copies of our descriptors would keep the
// parent's marks alive as long as the child lives; Win32 handles are not
// inherited either.
void forget_inherited() {
    Objects& o = objects();
    o.named.clear();
    o.table.clear();
}

std::string escape(std::string_view name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "m-";
    for (unsigned char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '{' || c == '}' || c == '-' || c == '_';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// The session's Local\ and Global\ namespaces are one here: a session is
// one user on one display.
std::string_view strip_namespace(std::string_view name) {
    for (std::string_view prefix : {"Local\\", "Global\\"})
        if (name.size() >= prefix.size() &&
            strncasecmp(name.data(), prefix.data(), prefix.size()) == 0)
            return name.substr(prefix.size());
    return name;
}

class GuardLock {
  public:
    explicit GuardLock(int dir) {
        OpenedFile file = session::open_session_file(dir, "guard", O_RDWR | O_CREAT);
        if (!file) {
            session::say_single_instance_is_off(
                session::state().dir + "/mutex/guard cannot be used (" + file.problem() + ")");
            return;
        }
        while (::flock(file.fd.get(), LOCK_EX) != 0)
            if (errno != EINTR)
                return;
        m_fd = std::move(file.fd);
    }
    bool ok() const { return static_cast<bool>(m_fd); }

  private:
    UniqueFd m_fd; // closing releases the lock
};

int mutex_dir() {
    const int session = session::directory_fd();
    if (session < 0)
        return -1;
    UniqueFd dir;
    if (::mkdirat(session, "mutex", 0700) == 0 || errno == EEXIST)
        dir.reset(::openat(session, "mutex", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!dir || !session::is_private_dir(dir.get(), ::geteuid())) {
        session::say_single_instance_is_off(session::state().dir +
                                            "/mutex is not a private directory of the user's");
        return -1;
    }
    return dir.release();
}

// Marks the name in the session; sets existed when another process holds it.
bool mark_in_session(const std::string& file, NamedMark& mark, bool& existed) {
    UniqueFd dir(mutex_dir());
    if (!dir) {
        DW_TRACE(kernel, "mutex %s is known to this process only", file.c_str());
        existed = false;
        return true;
    }
    GuardLock guard(dir.get());
    if (!guard.ok())
        return false;
    OpenedFile opened = session::open_session_file(dir.get(), file.c_str(), O_RDWR | O_CREAT);
    if (!opened) {
        session::say_single_instance_is_off(session::state().dir + "/mutex/" + file +
                                            " cannot be used (" + opened.problem() + ")");
        return false;
    }
    UniqueFd fd = std::move(opened.fd);
    // Only creators take the exclusive lock, and only under the guard, so
    // the shared lock below never waits for long.
    existed = ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0;
    while (::flock(fd.get(), LOCK_SH) != 0)
        if (errno != EINTR)
            return false;
    mark.fd = std::move(fd);
    return true;
}

void unmark(const std::string& file, NamedMark& mark) {
    if (!mark.fd)
        return;
    UniqueFd dir(mutex_dir());
    if (!dir)
        return;
    GuardLock guard(dir.get());
    // The last holder in the session removes the file.
    if (guard.ok() && ::flock(mark.fd.get(), LOCK_EX | LOCK_NB) == 0)
        ::unlinkat(dir.get(), file.c_str(), 0);
    mark.fd.reset();
}

} // namespace

} // namespace dw::kernel

using namespace dw::kernel;

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL, LPCSTR name) {
    // Ownership is not tracked: nothing waits on these mutexes.
    static std::once_flag at_fork;
    std::call_once(at_fork, [] { ::pthread_atfork(nullptr, nullptr, forget_inherited); });
    Objects& o = objects();
    std::lock_guard guard(o.lock);
    if (!name || !*name) {
        const uintptr_t h = o.table.add(MutexObject{});
        if (!h) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        SetLastError(ERROR_SUCCESS);
        return reinterpret_cast<HANDLE>(h);
    }
    if (std::strlen(name) > MAX_PATH) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return nullptr;
    }
    const std::string_view bare = strip_namespace(name);
    // Any other backslash names a namespace that does not exist.
    if (bare.empty() || bare.find('\\') != std::string_view::npos) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return nullptr;
    }
    const std::string file = escape(bare);
    if (file.size() > kMaxEscapedName) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return nullptr;
    }
    bool existed = true;
    auto it = o.named.find(file);
    if (it == o.named.end()) {
        NamedMark mark;
        if (!mark_in_session(file, mark, existed)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return nullptr;
        }
        it = o.named.emplace(file, std::move(mark)).first;
    }
    const uintptr_t h = o.table.add(MutexObject{file});
    if (!h) {
        if (it->second.handles == 0)
            o.named.erase(it);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    ++it->second.handles;
    // A new object leaves no stale error behind: callers test GetLastError
    // right after a successful call.
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return reinterpret_cast<HANDLE>(h);
}

BOOL CloseHandle(HANDLE handle) {
    Objects& o = objects();
    std::lock_guard guard(o.lock);
    auto object = o.table.take(reinterpret_cast<uintptr_t>(handle));
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!object->name.empty()) {
        auto it = o.named.find(object->name);
        if (it != o.named.end() && --it->second.handles == 0) {
            unmark(it->first, it->second);
            o.named.erase(it);
        }
    }
    return TRUE;
}
