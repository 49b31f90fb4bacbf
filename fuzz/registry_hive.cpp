// links: dw_win32
// The hive parser on any bytes: it never fails, and what it keeps survives
// being written and read again unchanged and undamaged.
#include "win32/internal/registry_hive.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto first = dw::registry::parse_hive(text, "HKEY_CURRENT_USER");
    const std::string written = dw::registry::serialize_hive(first.hive, "HKEY_CURRENT_USER");
    const auto second = dw::registry::parse_hive(written, "HKEY_CURRENT_USER");
    if (second.damaged || !(second.hive == first.hive))
        std::abort();
    return 0;
}
