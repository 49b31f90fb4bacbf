/*
 * Looks up the home, configuration and data directories in the environment on each call, with
 * fixed defaults beneath them.
 */
#include "xdg_dirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace dw::kernel {

namespace {

std::string absolute_or(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v == '/' ? std::string(v) : fallback;
}

// Keeps the absolute entries in their order: "/a::b:/c" gives /a and /c. The fallback applies only
// to an unset or empty variable, so a list of relative entries alone comes back empty.
std::vector<std::string> list_or(const char* name, std::vector<std::string> fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v)
        return fallback;
    std::vector<std::string> dirs;
    std::string_view rest = v;
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        if (!dir.empty() && dir.front() == '/')
            dirs.emplace_back(dir);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return dirs;
}

} // namespace

// HOME counts only when absolute; next comes the password entry, and "/" is the last resort, so
// the result is not left empty for want of an entry.
std::string home_dir() {
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return "/";
}

std::string config_home() {
    return absolute_or("XDG_CONFIG_HOME", home_dir() + "/.config");
}

std::vector<std::string> config_dirs() {
    return list_or("XDG_CONFIG_DIRS", {"/etc/xdg"});
}

std::string data_home() {
    return absolute_or("XDG_DATA_HOME", home_dir() + "/.local/share");
}

std::vector<std::string> data_dirs() {
    return list_or("XDG_DATA_DIRS", {"/usr/local/share", "/usr/share"});
}

} // namespace dw::kernel
