// Desktop entries of applications (the freedesktop .desktop files): found by
// their desktop file ID in the applications/ folders of the data
// directories, and read for the command that starts them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dw::kernel {

// The file of an installed desktop file ID: the first data directory (the
// user's own first) whose applications/ folder has it, where "a-b.desktop"
// may also be "a/b.desktop". Nothing for an ID that is no plain file name.
std::optional<std::string> find_desktop_file(std::string_view id);

// The arguments of an Exec value as the entry file has it (its string
// escapes still in), with each file or address field code (%f %F %u %U)
// replaced by target and the others dropped (an argument that was only
// such codes goes with them); "%%" is a percent sign. Nothing when a quote
// is left open or no program remains.
std::optional<std::vector<std::string>> exec_arguments(std::string_view value,
                                                       std::string_view target);

// The Exec line's arguments of an application's entry file. Nothing when
// the entry is hidden, is no application, has no command, or names a
// TryExec program that is not installed.
std::optional<std::vector<std::string>> entry_command(const std::string& path,
                                                      std::string_view target);

// Both: the command of the application an ID names, if it is installed.
std::optional<std::vector<std::string>> application_command(std::string_view id,
                                                            std::string_view target);

} // namespace dw::kernel
