// The resource compiler as a library: script text in, C++ source and the
// list of files it depends on out. Errors throw rc::CompileError with the
// script's file and line.
#pragma once

#include "preprocessor.h"

#include <string>
#include <vector>

namespace rc {

struct CompileOptions {
    std::string script;                    // path of the .rc file
    std::vector<std::string> include_dirs; // searched after the including file's folder
    std::string symbol;                    // C++ name of the generated Module
    std::string output_path;               // for the generated file's own #line
};

struct CompileResult {
    std::string cpp;
    std::vector<std::string> dependencies; // the script, its includes and its binary files
};

CompileResult compile(const CompileOptions& options, const FileReader& reader);

// True when name can be the generated Module's C++ name.
bool valid_symbol(const std::string& name);

} // namespace rc
