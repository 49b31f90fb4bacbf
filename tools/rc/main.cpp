// dw_rc: compiles a resource script into a C++ source for the build.
//
//   dw_rc [-I dir]... --symbol name -o out.cpp [-d out.d] script.rc
//
// On an error it prints "file:line: error: message", writes nothing and
// exits with 1, so the build stops at the script's line.
#include "compiler.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

std::optional<std::string> read_file(const std::string& path) {
    std::error_code error;
    // Opening a directory can succeed on some systems, so the kind of file is checked first. The
    // error_code overload reports trouble as false instead of throwing.
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    // An empty file sets the fail bit on text, not on in, so it yields an empty string and not
    // nullopt.
    text << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return text.str();
}

// Replaces the file in one step, so a failed run never leaves half an output.
bool write_file(const std::string& path, const std::string& text) {
    // The temporary file sits beside the target because a rename cannot cross file systems.
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing brings out a write error, such as a full disk, before the test below. The
        // enclosing block then closes the stream ahead of the rename.
        out.flush();
        if (!out) {
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

std::string make_escape(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#' || c == '\\')
            out.push_back('\\');
        if (c == '$')
            out.push_back('$');
        out.push_back(c);
    }
    return out;
}

int usage() {
    std::cerr << "usage: dw_rc [-I dir]... --symbol name -o out.cpp [-d out.d] script.rc\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    rc::CompileOptions options;
    std::string depfile;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Consumes the following argument by moving i. At the end of the list it gives an empty
        // string, which the check after the loop rejects for -o and --symbol.
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (arg == "-I") {
            options.include_dirs.push_back(value());
        } else if (arg.rfind("-I", 0) == 0) {
            // The joined form, as in -Iinclude. The exact "-I" has to be matched before it, or it
            // would add an empty directory.
            options.include_dirs.push_back(arg.substr(2));
        } else if (arg == "-o") {
            options.output_path = value();
        } else if (arg == "-d") {
            depfile = value();
        } else if (arg == "--symbol") {
            options.symbol = value();
        } else if (!arg.empty() && arg[0] == '-') {
            return usage();
        } else if (options.script.empty()) {
            options.script = arg;
        } else {
            return usage();
        }
    }
    if (options.script.empty() || options.output_path.empty() || options.symbol.empty())
        return usage();
    if (!rc::valid_symbol(options.symbol)) {
        std::cerr << "dw_rc: '" << options.symbol << "' is not a C++ name\n";
        return 2;
    }

    rc::CompileResult result;
    try {
        result = rc::compile(options, read_file);
    } catch (const rc::CompileError& e) {
        std::cerr << e.what() << "\n";
        // An output left by an earlier run goes too, so the build cannot take it for this script's
        // result.
        std::remove(options.output_path.c_str());
        return 1;
    }
    if (!write_file(options.output_path, result.cpp)) {
        std::cerr << options.output_path << ": error: cannot write the output\n";
        return 1;
    }
    if (!depfile.empty()) {
        // Forms one rule, "out.cpp:" followed by each dependency on a continued line of its own.
        std::string deps = make_escape(options.output_path) + ":";
        for (const std::string& d : result.dependencies)
            deps += " \\\n  " + make_escape(d);
        if (!write_file(depfile, deps + "\n")) {
            std::cerr << depfile << ": error: cannot write the dependency file\n";
            return 1;
        }
    }
    return 0;
}
