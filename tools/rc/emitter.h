// Writes a parsed script as a C++ source that defines one dw::res::Module.
// Every style, id and name from the script is written as a C++ expression
// under a #line directive that points back at the script, so a misspelt
// style name fails the C++ build at the script's own file and line.
#pragma once

#include "model.h"

namespace rc {

struct EmitOptions {
    std::string symbol;      // the Module's name in namespace dw::res::modules
    std::string script;      // the script's path, for the header comment
    std::string output_path; // where the C++ goes, for the closing #line
};

std::string emit_cpp(const Script& script, const EmitOptions& options);

} // namespace rc
