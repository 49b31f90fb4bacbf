// The parts of ShellExecuteA and WinExec that tests look at directly.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dw::shell {

// Splits a command line as Win32's CommandLineToArgvW does: the program
// name ends at the first blank, or at the closing quote when it starts with
// one; in the arguments, blanks outside quotes separate, 2n backslashes
// before a quote give n backslashes and the quote opens or closes quoting,
// 2n+1 give n backslashes and a literal quote, other backslashes are
// literal, and a quote right after a closing one is literal.
std::vector<std::string> split_command_line(std::string_view line);
// The command line that split_command_line reads back as argv, each element
// quoted only when it has to be; nothing when the program name holds a
// quote, which that rule cannot carry.
std::optional<std::string> join_command_line(const std::vector<std::string>& argv);

// ShellExecuteA waits this long for the opener (xdg-open) to report whether
// anything handles the target; xdg-open exits within a fraction of a
// second with its verdict, except when it runs the handler in the
// foreground, which then counts as success.
inline constexpr unsigned kDefaultOpenerWaitMs = 2000;
void set_opener_wait_ms(unsigned ms); // tests only

} // namespace dw::shell
