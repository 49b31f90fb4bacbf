// links: dw_win32
// The freedesktop files the browser lookup reads (mimeapps.list, desktop
// entries) on any bytes: the key-file parser and the Exec-line reader never
// fail, and the command line made from an Exec line's arguments splits back
// into exactly those arguments.
#include "win32/internal/desktop_entry.h"
#include "win32/internal/key_file.h"
#include "win32/internal/shell.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void check_exec(std::string_view value) {
    const auto args = dw::kernel::exec_arguments(value, "%1");
    if (!args)
        return;
    if (args->empty() || (*args)[0].empty())
        std::abort();
    if (const auto line = dw::shell::join_command_line(*args))
        if (dw::shell::split_command_line(*line) != *args)
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const auto& [group, keys] : dw::kernel::parse_key_file(text))
        for (const auto& [key, value] : keys) {
            for (const std::string& item : dw::kernel::split_list(value))
                if (item.empty() || item.find(';') != std::string::npos)
                    std::abort();
            check_exec(value);
        }
    // The whole input as one Exec value too, newlines and all.
    check_exec(text);
    return 0;
}
