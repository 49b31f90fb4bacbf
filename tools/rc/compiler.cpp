/*
 * Runs one script through the preprocessor, the parser and the emitter, in that order, and returns
 * the C++ text with the list of files read.
 */
#include "compiler.h"

#include "emitter.h"
#include "parser.h"

#include <cctype>

namespace rc {

bool valid_symbol(const std::string& name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])))
        return false;
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    }
    return true;
}

CompileResult compile(const CompileOptions& options, const FileReader& reader) {
    Preprocessor pp(reader, options.include_dirs);
    pp.open_main(options.script);
    Script script = parse_script(pp);
    EmitOptions emit;
    emit.symbol = options.symbol;
    emit.script = options.script;
    emit.output_path = options.output_path;
    CompileResult result;
    result.cpp = emit_cpp(script, emit);
    // Taken after parse_script has worked through pp, so files opened during parsing are in the
    // list.
    result.dependencies = pp.files_read();
    return result;
}

} // namespace rc
