#include "key_file.h"

#include <fstream>
#include <sstream>

namespace dw::kernel {

namespace {

constexpr std::streamoff kMaxKeyFileBytes = 4 << 20;

std::string_view trim(std::string_view s) {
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
            group = close == std::string_view::npos ? nullptr
                                                    : &file[std::string(line.substr(1, close - 1))];
            continue;
        }
        const size_t eq = line.find('=');
        if (!group || eq == std::string_view::npos)
            continue;
        const std::string_view key = trim(line.substr(0, eq));
        if (!key.empty())
            group->emplace(std::string(key), std::string(trim(line.substr(eq + 1))));
    }
    return file;
}

KeyFile read_key_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || size > kMaxKeyFileBytes)
        return {};
    in.seekg(0);
    std::ostringstream text;
    text << in.rdbuf();
    return parse_key_file(text.str());
}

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
