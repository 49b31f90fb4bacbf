// The freedesktop base directories, read from the environment as it is now.
// Relative paths in the variables are ignored, as the freedesktop rules for
// them ask; an unset or empty variable gives its default.
#pragma once

#include <string>
#include <vector>

namespace dw::kernel {

// $HOME, or the user's home from the password database.
std::string home_dir();
// $XDG_CONFIG_HOME, default ~/.config.
std::string config_home();
// $XDG_CONFIG_DIRS in order of importance, default /etc/xdg.
std::vector<std::string> config_dirs();
// $XDG_DATA_HOME, default ~/.local/share.
std::string data_home();
// $XDG_DATA_DIRS in order of importance, default /usr/local/share, /usr/share.
std::vector<std::string> data_dirs();

} // namespace dw::kernel
