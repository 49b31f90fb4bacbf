#include "win32/internal/session_dir.h"

#include "unique_fd.h"
#include "win32/trace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace dw::session {

namespace {

using kernel::UniqueFd;

// Creates dir if missing, then opens it without following a link and checks it.
bool ensure_private_dir(const std::string& dir, uid_t uid) {
    const bool created = ::mkdir(dir.c_str(), 0700) == 0;
    if (!created && errno != EEXIST) {
        DW_TRACE(session, "cannot create %s: %s", dir.c_str(), std::strerror(errno));
        return false;
    }
    UniqueFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd) {
        DW_TRACE(session, "cannot open %s: %s", dir.c_str(), std::strerror(errno));
        return false;
    }
    // The umask may have taken bits we need; it can only have removed some.
    if (created)
        ::fchmod(fd.get(), 0700);
    if (!is_private_dir(fd.get(), uid)) {
        DW_TRACE(session, "refusing %s: not a private directory of uid %u", dir.c_str(),
                 static_cast<unsigned>(uid));
        return false;
    }
    return true;
}

// The runtime directory may hold ours only if nobody else can rename in it.
bool usable_runtime_dir(const std::string& dir, uid_t uid) {
    if (dir.empty() || dir[0] != '/')
        return false;
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != uid ||
        (st.st_mode & 022)) {
        DW_TRACE(session, "XDG_RUNTIME_DIR %s is not the user's own; using /tmp", dir.c_str());
        return false;
    }
    return true;
}

} // namespace

bool is_private_dir(int dirfd, uid_t uid) {
    struct stat st {};
    return ::fstat(dirfd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid &&
           (st.st_mode & 077) == 0;
}

DirRequest dir_request_from_environment() {
    DirRequest r;
    if (const char* v = std::getenv("XDG_RUNTIME_DIR"))
        r.runtime_dir = v;
    if (const char* v = std::getenv("DISPLAY"))
        r.display = v;
    r.uid = ::geteuid();
    return r;
}

std::string display_id(std::string_view display) {
    if (display.empty())
        return "headless";
    // ":0" and ":0.0" are one display: the screen number does not matter.
    if (size_t colon = display.rfind(':'); colon != std::string_view::npos)
        if (size_t dot = display.find('.', colon); dot != std::string_view::npos)
            display = display.substr(0, dot);
    std::string id;
    for (char c : display) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        id += plain ? c : '_';
    }
    if (id == "." || id == "..")
        id = "_";
    return id;
}

std::optional<std::string> prepare_session_dir(const DirRequest& request) {
    std::string base;
    if (usable_runtime_dir(request.runtime_dir, request.uid))
        base = request.runtime_dir + "/dyewell";
    else
        base = request.fallback_base + "/dyewell-" + std::to_string(request.uid);
    if (!ensure_private_dir(base, request.uid))
        return std::nullopt;
    std::string dir = base + "/" + display_id(request.display);
    if (!ensure_private_dir(dir, request.uid))
        return std::nullopt;
    return dir;
}

} // namespace dw::session
