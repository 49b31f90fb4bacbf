// Hexadecimal digits as the program reads them: the one reading for hive
// files, the session's message table and the value fields. The layer and
// the application both include it; it needs nothing but the language.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace dw::text {

// The value of a hexadecimal digit in either case; -1 for any other character.
constexpr int hex_digit_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The number that s spells when s is 1 to 8 hexadecimal digits and nothing
// else (no sign, prefix or space).
constexpr std::optional<uint32_t> parse_hex(std::string_view s) {
    if (s.empty() || s.size() > 8)
        return std::nullopt;
    uint32_t v = 0;
    for (char c : s) {
        const int d = hex_digit_value(c);
        if (d < 0)
            return std::nullopt;
        v = (v << 4) | static_cast<uint32_t>(d);
    }
    return v;
}

} // namespace dw::text
