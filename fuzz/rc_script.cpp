// Feeds arbitrary text to the resource compiler as a script. It may include
// "ids.h" and name "pic.bmp" and "app.ico"; every other file is missing.
// Whatever the text, the compiler returns C++ or a CompileError.
// links: dw_rc_core
#include "compiler.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string script(reinterpret_cast<const char*>(data), size);
    rc::FileReader reader = [&](const std::string& path) -> std::optional<std::string> {
        if (path == "fuzz.rc")
            return script;
        if (path == "ids.h")
            return std::string("#pragma once\n#define IDD_MAIN 100\n#define IDC_OK 1\n");
        if (path == "pic.bmp")
            return std::string("BM") + std::string(12, '\0') + std::string(40, '\x28');
        if (path == "app.ico")
            return std::string("\0\0\1\0\1\0", 6) + std::string(16, '\0');
        return std::nullopt;
    };
    rc::CompileOptions options;
    options.script = "fuzz.rc";
    options.symbol = "fuzz";
    options.output_path = "fuzz.cpp";
    try {
        rc::compile(options, reader);
    } catch (const rc::CompileError&) {
    }
    return 0;
}
