/*
 * Scans the arguments from left to right and stops at the first one that settles the outcome, so
 * an unknown option before --help still gives 2. An empty result lets the program go on. The
 * framework's program_arguments passes in the standard streams; the scan itself works on whichever
 * streams it is given.
 */
#include "app/command_line.h"

#include "framework/app.h"

#include <cstring>

namespace dw::app {

namespace {

constexpr const char* kUsage =
    "Usage: dyewell [--help | --version]\n"
    "Edits a pair of colours, picks colours from the screen and copies them as\n"
    "text. Started again while it runs, it brings the running copy to the front.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n";

// What was written must have reached its reader, or the answer failed.
int written(std::FILE* out) {
    // Buffered output may fail only when flushed, while ferror also catches an earlier failed
    // write; either one turns the exit code into 1.
    return std::fflush(out) == 0 && !std::ferror(out) ? 0 : 1;
}

} // namespace

std::optional<int> run_command_line(int argc, const char* const* argv, std::FILE* out,
                                    std::FILE* err) {
    for (int i = 1; i < argc && argv[i]; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--") == 0)
            break; // the rest are no options
        // A lone "-" and an empty argument are no options either.
        if (arg[0] != '-' || arg[1] == 0)
            continue;
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            std::fputs(kUsage, out);
            return written(out);
        }
        if (std::strcmp(arg, "--version") == 0) {
            std::fputs(kVersionText, out);
            std::fputc('\n', out);
            return written(out);
        }
        std::fputs("dyewell: unrecognized option '", err);
        std::fputs(arg, err);
        std::fputs("'\nTry 'dyewell --help' for more information.\n", err);
        return 2;
    }
    return std::nullopt;
}

} // namespace dw::app

std::optional<int> dw::afx::program_arguments(int argc, char** argv) {
    return dw::app::run_command_line(argc, argv, stdout, stderr);
}
