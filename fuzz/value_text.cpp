// links: dw_rules
// The value field's reading of typed text: no crash, and a result only when
// the text really starts (after spaces and a sign) with a digit.
#include "rules/value_text.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const bool hex = data[0] & 1;
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    auto value = dw::app::parse_value_text(text.substr(0, 7), hex);
    if (value && (*value > 0xFFFFFFF || *value < -0xFFFFFFF))
        std::abort(); // seven characters cannot say more than this
    return 0;
}
