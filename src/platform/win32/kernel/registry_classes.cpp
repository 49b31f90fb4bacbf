/*
 * Answers lookups of class keys from the desktop's installed applications instead of from stored
 * data. A path is split into components and the first one picks the answer: a web page extension
 * leads to the default application's ID, and an application ID leads to its open command. Keys are
 * built afresh for each call, and an empty optional means that there is no such key. IDs and
 * commands are UTF-8 towards the desktop and ANSI towards the registry, so text is converted on
 * the way in and out.
 */
#include "registry_classes.h"

#include "mime_apps.h"
#include "win32/internal/cp1252.h"
#include "win32/internal/desktop_entry.h"
#include "win32/internal/shell.h"
#include "win32/kernel.h"

#include <string_view>
#include <vector>

namespace dw::registry {

namespace {

constexpr std::string_view kDesktopSuffix = ".desktop";
// What the command line of an association holds in place of the document.
constexpr std::string_view kPlaceholder = "%1";

// The parts are views into path, so the string behind it must outlive them.
std::vector<std::string_view> components(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const size_t sep = path.find('\\');
        parts.push_back(path.substr(0, sep));
        path = sep == std::string_view::npos ? std::string_view() : path.substr(sep + 1);
    }
    return parts;
}

// The data includes the terminating zero, so "x.desktop" takes 10 bytes.
Key with_default(const std::string& ansi) {
    Key key;
    Value v{REG_SZ, std::vector<uint8_t>(ansi.begin(), ansi.end())};
    v.data.push_back(0);
    key.values.emplace("", std::move(v));
    return key;
}

// ANSI for what the page can carry; nothing for what it cannot, which
// would name another file or program.
std::optional<std::string> exactly_ansi(const std::string& utf8) {
    bool lost = false;
    std::string ansi = cp1252::from_utf8(utf8, &lost);
    return lost ? std::nullopt : std::optional<std::string>(std::move(ansi));
}

std::optional<std::vector<std::string>> command_of(const std::string& id) {
    return kernel::application_command(id, kPlaceholder);
}

std::optional<Key> web_page_class() {
    const auto id = kernel::default_application("text/html", [](const std::string& candidate) {
        return candidate.ends_with(kDesktopSuffix) && command_of(candidate) &&
               exactly_ansi(candidate);
    });
    if (!id)
        return std::nullopt;
    // The dereference relies on the filter above, which accepts only IDs that convert exactly.
    return with_default(*exactly_ansi(*id));
}

std::optional<Key> application_class(std::string_view id_ansi,
                                     const std::vector<std::string_view>& below) {
    static constexpr std::string_view kVerbPath[] = {"shell", "open", "command"};
    if (below.size() > std::size(kVerbPath))
        return std::nullopt;
    for (size_t i = 0; i < below.size(); ++i)
        if (!cp1252::equal_no_case(below[i], kVerbPath[i]))
            return std::nullopt;
    const auto command = command_of(cp1252::to_utf8(id_ansi));
    if (!command)
        return std::nullopt;
    // With none, one or two components below the ID the key exists but has no values; only the
    // full verb path gets the command line.
    if (below.size() < std::size(kVerbPath))
        return Key{};
    const auto line = shell::join_command_line(*command);
    const auto ansi = line ? exactly_ansi(*line) : std::nullopt;
    if (!ansi)
        return std::nullopt;
    return with_default(*ansi);
}

} // namespace

std::optional<Key> desktop_class_key(const std::string& path) {
    const std::vector<std::string_view> parts = components(path);
    if (parts.empty())
        return std::nullopt;
    if (parts.size() == 1 &&
        (cp1252::equal_no_case(parts[0], ".htm") || cp1252::equal_no_case(parts[0], ".html")))
        return web_page_class();
    // The length test keeps a bare ".desktop", with no name before the suffix, from counting as an
    // ID.
    if (parts[0].size() > kDesktopSuffix.size() && parts[0].ends_with(kDesktopSuffix))
        return application_class(parts[0], {parts.begin() + 1, parts.end()});
    return std::nullopt;
}

} // namespace dw::registry
