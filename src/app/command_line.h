// The program's options, as a desktop expects of any program: --help and
// --version answer without opening a window or touching the running copy;
// an unknown option is an error. Every other argument is ignored, as the
// program has no command line.
#pragma once

#include <cstdio>
#include <optional>

namespace dw::app {

inline constexpr const char* kVersionText = "Dyewell 1.0 (beta)";

// The exit code when the arguments end the program (0 after --help or
// --version, written to out; 2 for an unknown option, told on err), or
// nothing when it runs.
std::optional<int> run_command_line(int argc, const char* const* argv, std::FILE* out,
                                    std::FILE* err);

} // namespace dw::app
