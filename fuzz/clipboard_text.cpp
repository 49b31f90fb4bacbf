// links: dw_rules
// Any format and colour: no crash, no undefined behaviour, bounded output,
// and bits outside the three channels change nothing.
#include "rules/clipboard_text.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5)
        return 0;
    uint32_t color;
    std::memcpy(&color, data, 4);
    const bool hex = data[4] & 1;
    std::string_view format(reinterpret_cast<const char*>(data + 5), size - 5);
    const std::string text = dw::app::format_clipboard_text(color, format, hex);
    // Each conversion yields at most the bound plus a two-character prefix.
    if (text.size() > format.size() * (dw::app::kMaxFieldWidth + 2) + 1)
        std::abort();
    if (text != dw::app::format_clipboard_text(color & 0x00FFFFFF, format, hex))
        std::abort();
    return 0;
}
