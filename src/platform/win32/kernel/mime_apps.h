// The desktop's default application for a MIME type, by the freedesktop
// rules for mimeapps.list.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace dw::kernel {

// The desktop file ID of the default application of a MIME type among those
// that usable accepts. The mimeapps.list files are read in their order of
// importance: the user's and the system's configuration directories, then
// the data directories' applications/ folders, each with the lists of the
// current desktops ($XDG_CURRENT_DESKTOP) before the common one. Their
// "Default Applications" come first; then the associations in that order,
// each file's "Added Associations" followed, for a data directory, by its
// desktop files' own (mimeinfo.cache), less what a more important file's
// "Removed Associations" took away.
std::optional<std::string>
default_application(std::string_view mime_type,
                    const std::function<bool(const std::string&)>& usable);

} // namespace dw::kernel
