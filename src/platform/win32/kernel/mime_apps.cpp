/*
 * Chooses the desktop file ID that should open a MIME type. sources() loads the lists and caches
 * into one vector ordered by importance, and default_application walks it twice, first for
 * explicit defaults, then for associations. The caller's usable test decides whether a candidate
 * is accepted, and the files are read anew on each call.
 */
#include "mime_apps.h"

#include "win32/internal/key_file.h"
#include "xdg_dirs.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>
#include <vector>

namespace dw::kernel {

namespace {

// The desktops the session names, lower-case, most specific first.
std::vector<std::string> current_desktops() {
    std::vector<std::string> names;
    const char* v = std::getenv("XDG_CURRENT_DESKTOP");
    std::string_view rest = v ? v : "";
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        // Each name becomes part of a file name, hence the lower case and the refusal of a slash
        // below. "ubuntu:GNOME" leads to ubuntu-mimeapps.list, then gnome-mimeapps.list.
        std::string name(rest.substr(0, colon));
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (!name.empty() && name.find('/') == std::string::npos)
            names.push_back(std::move(name));
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return names;
}

struct Source {
    KeyFile file;
    bool cache = false; // a mimeinfo.cache: what the desktop files say
};

// A list that does not exist still adds a source, but an empty one that matches nothing.
void add_lists(std::vector<Source>& sources, const std::string& dir,
               const std::vector<std::string>& desktops) {
    for (const std::string& desktop : desktops)
        sources.push_back({read_key_file(dir + "/" + desktop + "-mimeapps.list")});
    sources.push_back({read_key_file(dir + "/mimeapps.list")});
}

// Every source in its order of importance.
std::vector<Source> sources() {
    const std::vector<std::string> desktops = current_desktops();
    std::vector<Source> out;
    add_lists(out, config_home(), desktops);
    for (const std::string& dir : config_dirs())
        add_lists(out, dir, desktops);
    std::vector<std::string> data{data_home()};
    for (std::string& dir : data_dirs())
        data.push_back(std::move(dir));
    for (const std::string& dir : data) {
        add_lists(out, dir + "/applications", desktops);
        // The cache follows its own folder's lists, so a removal in those lists already applies to
        // it.
        out.push_back({read_key_file(dir + "/applications/mimeinfo.cache"), true});
    }
    return out;
}

// The type must match the key exactly, including case; a missing group or key gives an empty list.
std::vector<std::string> listed(const KeyFile& file, const char* group, std::string_view type) {
    const auto g = file.find(group);
    if (g == file.end())
        return {};
    const auto it = g->second.find(std::string(type));
    return it == g->second.end() ? std::vector<std::string>() : split_list(it->second);
}

} // namespace

std::optional<std::string>
default_application(std::string_view mime_type,
                    const std::function<bool(const std::string&)>& usable) {
    const std::vector<Source> all = sources();
    // This pass finishes before associations are looked at, so a default in the least important
    // list beats an added association in the first. Removed associations have no effect on it.
    for (const Source& s : all)
        if (!s.cache)
            for (const std::string& id : listed(s.file, "Default Applications", mime_type))
                if (usable(id))
                    return id;
    // Grows as the second pass moves down, so a removal affects less important sources and not
    // those already passed.
    std::set<std::string> removed;
    for (const Source& s : all) {
        const char* group = s.cache ? "MIME Cache" : "Added Associations";
        for (const std::string& id : listed(s.file, group, mime_type))
            if (!removed.count(id) && usable(id))
                return id;
        // Recorded after the list's own additions were tried, so an ID that one list both adds and
        // removes can still be chosen from it.
        if (!s.cache)
            for (std::string& id : listed(s.file, "Removed Associations", mime_type))
                removed.insert(std::move(id));
    }
    return std::nullopt;
}

} // namespace dw::kernel
