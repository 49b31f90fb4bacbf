// RegisterWindowMessageA: one number per name for every process of the
// session. The table is the text file session/messages, one "C0A1 name"
// line per name, appended under an flock; names compare without regard to
// case, as Win32's atoms do.
#include "session_core.h"
#include "unique_fd.h"
#include "win32/hex_digits.h"
#include "win32/internal/cp1252.h"
#include "win32/internal/registry_hive.h"
#include "win32/trace.h"
#include "win32/user.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace dw::kernel {

namespace {

constexpr UINT kFirst = 0xC000, kLast = 0xFFFF;
// Win32 atom names end at 255 characters.
constexpr size_t kMaxName = 255;

struct Table {
    std::mutex lock;
    std::map<std::string, UINT, registry::NameLess> known;
    UINT next_local = kFirst; // without a session
};

Table& table() {
    static Table t;
    return t;
}

// Names may hold any byte; the file keeps one name per line.
std::string escape(std::string_view name) {
    std::string out;
    for (unsigned char c : name) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::optional<std::string> unescape(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
        } else if (i + 1 < s.size() && s[i + 1] == '\\') {
            out += '\\';
            ++i;
        } else if (i + 3 < s.size() && s[i + 1] == 'x') {
            const auto v = text::parse_hex(s.substr(i + 2, 2));
            if (!v)
                return std::nullopt;
            out += static_cast<char>(*v);
            i += 3;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

// "C0A1 " at the start of a line.
std::optional<UINT> parse_number(std::string_view line) {
    if (line.size() < 6 || line[4] != ' ')
        return std::nullopt;
    const auto v = text::parse_hex(line.substr(0, 4));
    if (!v || *v < kFirst || *v > kLast)
        return std::nullopt;
    return static_cast<UINT>(*v);
}

std::string read_all(int fd) {
    std::string text;
    char buf[4096];
    ::lseek(fd, 0, SEEK_SET);
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return text;
        text.append(buf, static_cast<size_t>(n));
    }
}

// Looks the name up in the session's table, adding it when it is new.
// Lines that do not parse, or that reuse a number, are passed over; a last
// line without its newline was cut short by a writer that died.
UINT register_in_session(int dir, const std::string& name) {
    kernel::OpenedFile file =
        session::open_session_file(dir, "messages", O_RDWR | O_CREAT | O_APPEND);
    if (!file) {
        session::say_single_instance_is_off(session::state().dir + "/messages cannot be used (" +
                                            file.problem() + ")");
        return 0;
    }
    const UniqueFd fd = std::move(file.fd);
    while (::flock(fd.get(), LOCK_EX) != 0)
        if (errno != EINTR)
            return 0;
    const std::string text = read_all(fd.get());
    std::set<UINT> used;
    size_t start = 0;
    while (start < text.size()) {
        const size_t nl = text.find('\n', start);
        if (nl == std::string::npos)
            break;
        const std::string line = text.substr(start, nl - start);
        start = nl + 1;
        const auto number = parse_number(line);
        if (!number || used.count(*number))
            continue;
        auto entry = unescape(std::string_view(line).substr(5));
        if (!entry)
            continue;
        used.insert(*number);
        if (cp1252::equal_no_case(*entry, name))
            return *number;
    }
    const UINT number = used.empty() ? kFirst : *used.rbegin() + 1;
    if (number > kLast)
        return 0;
    char head[8];
    std::snprintf(head, sizeof head, "%04X ", number);
    std::string line = (!text.empty() && text.back() != '\n') ? "\n" : "";
    line += head + escape(name) + "\n";
    if (::write(fd.get(), line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        return 0;
    return number;
}

} // namespace

} // namespace dw::kernel

using namespace dw::kernel;

UINT RegisterWindowMessageA(LPCSTR name) {
    if (!name || !*name || std::strlen(name) > kMaxName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Table& t = table();
    std::lock_guard guard(t.lock);
    if (auto it = t.known.find(name); it != t.known.end())
        return it->second;
    UINT number = 0;
    if (const int dir = dw::session::directory_fd(); dir >= 0) {
        number = register_in_session(dir, name);
    } else if (t.next_local <= kLast) {
        DW_TRACE(kernel, "message \"%s\" is registered for this process only", name);
        number = t.next_local++;
    }
    if (number == 0) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    t.known.emplace(name, number);
    return number;
}
