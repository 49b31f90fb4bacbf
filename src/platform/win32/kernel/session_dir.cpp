/*
 * Settles which directory the processes of one display meet in, and says why when there is none.
 * prepare_session_dir() works from the request alone, which dir_request_from_environment() can
 * fill. It tries the runtime directory if usable_base() accepts it, otherwise a per-user directory
 * under the fallback base, and turns to the cache directory only when that chain fails. Every
 * directory below the chosen base goes through ensure_private_dir(), outermost first.
 */
#include "win32/internal/session_dir.h"

#include "unique_fd.h"
#include "win32/trace.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace dw::session {

namespace {

using kernel::UniqueFd;

// A name that is safe as one component of a path.
std::string file_name_of(std::string_view text) {
    std::string name;
    for (char c : text) {
        // Everything else becomes an underscore, so "my host/1" gives "my_host_1" and no slash can
        // start a further component.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        name += plain ? c : '_';
    }
    // These pass the character test, yet they would name the parent directory, the directory
    // itself or nothing.
    if (name.empty() || name == "." || name == "..")
        name = "_";
    return name;
}

// Creates dir if missing, then opens it without following a link, makes it
// private if it is the user's own, and checks it.
bool ensure_private_dir(const std::string& dir, uid_t uid, std::string& why) {
    // EEXIST is no failure, since another start may have made it first; the checks below judge
    // whatever is there.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        why = "cannot create " + dir + " (" + std::strerror(errno) + ")";
        return false;
    }
    // The later checks and the chmod go through this descriptor, so they all concern one directory
    // even if the name is changed meanwhile.
    UniqueFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd) {
        // Kept because lstat() may overwrite errno. The link is tested before ENOTDIR, which
        // opening a link with these flags can also give.
        const int e = errno;
        struct stat st {};
        if (::lstat(dir.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            why = dir + " is a symbolic link";
        else if (e == ENOTDIR)
            why = dir + " is not a directory";
        else
            why = dir + " cannot be opened (" + std::strerror(e) + ")";
        return false;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        why = dir + " cannot be examined (" + std::strerror(errno) + ")";
        return false;
    }
    // Ownership is settled before the mode, because a process running as root could otherwise
    // change another user's directory.
    if (st.st_uid != uid) {
        why = dir + " belongs to another user";
        return false;
    }
    // The user's own directory with a wider mode (made by hand or under
    // another umask): what is ours we may close again.
    if ((st.st_mode & 07777) != 0700) {
        if (::fchmod(fd.get(), 0700) != 0) {
            why = "cannot make " + dir + " private (" + std::strerror(errno) + ")";
            return false;
        }
        DW_TRACE(session, "%s had mode %04o; it is 0700 again", dir.c_str(),
                 static_cast<unsigned>(st.st_mode & 07777));
    }
    // The mode is read back, so a file system that accepts the change without keeping it is
    // noticed.
    if (!is_private_dir(fd.get(), uid)) {
        why = dir + " is not a private directory";
        return false;
    }
    return true;
}

// A directory the user's session may be kept in: absolute, the user's own,
// and nobody else may rename in it. create makes it when it is missing.
bool usable_base(const std::string& dir, uid_t uid, bool create, std::string& why) {
    if (dir.empty() || dir[0] != '/') {
        why = "there is no absolute directory for it";
        return false;
    }
    // Makes the last component only; a missing parent is reported as an error.
    if (create && ::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        why = "cannot create " + dir + " (" + std::strerror(errno) + ")";
        return false;
    }
    struct stat st {};
    // Unlike ensure_private_dir(), this follows links: the base may be one, and its target is what
    // gets judged.
    if (::stat(dir.c_str(), &st) != 0) {
        why = dir + " cannot be examined (" + std::strerror(errno) + ")";
        return false;
    }
    if (!S_ISDIR(st.st_mode))
        why = dir + " is not a directory";
    else if (st.st_uid != uid)
        why = dir + " belongs to another user";
    else if (st.st_mode & 022)
        why = dir + " may be changed by other users";
    else
        return true;
    return false;
    return true;
}

// Every directory of the chain in turn, then the display's inside the last.
std::optional<std::string> prepare_chain(const std::vector<std::string>& chain,
                                         const std::string& display, uid_t uid, std::string& why) {
    // The chain must not be empty and must run from the outside in, as mkdir() makes one level at
    // a time.
    for (const std::string& dir : chain)
        if (!ensure_private_dir(dir, uid, why))
            return std::nullopt;
    const std::string dir = chain.back() + "/" + display;
    if (!ensure_private_dir(dir, uid, why))
        return std::nullopt;
    return dir;
}

std::string home_dir() {
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return home;
    // The password database is asked only when HOME is unset or relative; an empty result means no
    // home was found.
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_dir && *pw->pw_dir == '/')
        return pw->pw_dir;
    return "";
}

} // namespace

// Looks only at the bits for group and others, so 0700 passes and 0750 does not.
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
    // A relative XDG_CACHE_HOME is passed over in favour of .cache in the home directory; without
    // a home the field keeps its default.
    if (const char* v = std::getenv("XDG_CACHE_HOME"); v && *v == '/')
        r.cache_home = v;
    else if (const std::string home = home_dir(); !home.empty())
        r.cache_home = home + "/.cache";
    // Zeroed and offered one byte short, so the name is terminated even when it is cut.
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) == 0)
        r.host = host;
    r.uid = ::geteuid();
    return r;
}

std::string display_id(std::string_view display) {
    // The dot is sought after the last colon, so dots in a host name stay: "a.b:1.0" becomes
    // "a.b:1" and then "a.b_1".
    if (display.empty())
        return "headless";
    // ":0" and ":0.0" are one display: the screen number does not matter.
    if (size_t colon = display.rfind(':'); colon != std::string_view::npos)
        if (size_t dot = display.find('.', colon); dot != std::string_view::npos)
            display = display.substr(0, dot);
    return file_name_of(display);
}

std::optional<std::string> prepare_session_dir(const DirRequest& request, std::string* why) {
    const std::string display = display_id(request.display);
    const uid_t uid = request.uid;
    std::string shared_why;
    std::vector<std::string> shared;
    // The runtime directory is never created here; if it is missing, the fallback base is used.
    if (usable_base(request.runtime_dir, uid, false, shared_why)) {
        shared = {request.runtime_dir + "/dyewell"};
    } else {
        if (!request.runtime_dir.empty())
            DW_TRACE(session, "XDG_RUNTIME_DIR %s is not the user's own; using %s",
                     request.runtime_dir.c_str(), request.fallback_base.c_str());
        shared = {request.fallback_base + "/dyewell-" + std::to_string(uid)};
    }
    // A failure here replaces shared_why, so the final message tells what went wrong with the
    // chain actually tried.
    if (auto dir = prepare_chain(shared, display, uid, shared_why))
        return dir;

    DW_TRACE(session, "%s; the session goes to the cache directory", shared_why.c_str());
    std::string private_why;
    if (usable_base(request.cache_home, uid, true, private_why)) {
        const std::string ours = request.cache_home + "/dyewell";
        // A home directory may be shared by several machines, whose process ids and locks need not
        // be visible to each other, so each host gets its own directory.
        const std::string host = file_name_of(request.host.empty() ? "localhost" : request.host);
        if (auto dir = prepare_chain({ours, ours + "/session-" + host}, display, uid, private_why))
            return dir;
    } else if (request.cache_home.empty()) {
        private_why = "there is no home directory for a private one";
    }
    // Written only when both places failed; on success the caller's string is left untouched.
    if (why)
        *why = shared_why + ", and " + private_why;
    DW_TRACE(session, "no session directory: %s, and %s", shared_why.c_str(), private_why.c_str());
    return std::nullopt;
}

} // namespace dw::session
