/*
 * Reads text made of [group] headers and key=value lines into a map of groups, and splits
 * semicolon lists. read_key_file loads the file within a size limit and passes the text to
 * parse_key_file. Values are trimmed but not unescaped; that is left to the caller. A file that
 * fails to load looks the same as an empty one.
 */
#include "win32/internal/key_file.h"

#include "regular_file.h"

#include <unistd.h>

#include <cerrno>

namespace dw::kernel {

namespace {

constexpr off_t kMaxKeyFileBytes = 4 << 20;

std::string_view trim(std::string_view s) {
    // The carriage return is included so that files with CRLF line ends parse alike.
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const size_t last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

} // namespace

KeyFile parse_key_file(std::string_view text) {
    KeyFile file;
    std::map<std::string, std::string>* group = nullptr;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            // A header without its bracket leaves no current group, so the keys below it are
            // skipped until the next good header. A repeated header adds to the group already
            // there.
            group = close == std::string_view::npos ? nullptr
                                                    : &file[std::string(line.substr(1, close - 1))];
            continue;
        }
        const size_t eq = line.find('=');
        if (!group || eq == std::string_view::npos)
            continue;
        const std::string_view key = trim(line.substr(0, eq));
        // emplace keeps the first value of a repeated key. The split is at the first equals sign,
        // so a=b=c gives key a and value b=c.
        if (!key.empty())
            group->emplace(std::string(key), std::string(trim(line.substr(eq + 1))));
    }
    return file;
}

KeyFile read_key_file(const std::string& path) {
    // Whatever stands under the name, a FIFO or a device, must not stall
    // the program; a link (a dotfile manager's) is followed.
    const OpenedFile file = open_regular(AT_FDCWD, path.c_str(), O_RDONLY, Links::Follow);
    if (!file || file.st.st_size > kMaxKeyFileBytes)
        return {};
    std::string text;
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(file.fd.get(), buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return {};
        if (n == 0)
            break;
        text.append(buf, static_cast<size_t>(n));
        // Checked again while reading, as the file may have grown since its size was taken.
        if (static_cast<off_t>(text.size()) > kMaxKeyFileBytes)
            return {};
    }
    return parse_key_file(text);
}

// Empty items vanish, so "a;;b;" gives a and b. A backslash does not protect a semicolon here.
std::vector<std::string> split_list(std::string_view value) {
    std::vector<std::string> items;
    while (!value.empty()) {
        const size_t semi = value.find(';');
        const std::string_view item = trim(value.substr(0, semi));
        if (!item.empty())
            items.emplace_back(item);
        value = semi == std::string_view::npos ? std::string_view() : value.substr(semi + 1);
    }
    return items;
}

} // namespace dw::kernel
