/*
 * Reads a leading integer from field text in a single forward pass, without needing a terminated
 * string.
 */
#include "rules/value_text.h"

#include "win32/hex_digits.h"

namespace dw::app {

namespace {
int digit_of(char c, int base) {
    // A non-digit's -1 passes through, and hex letters become -1 in base 10.
    const int d = text::hex_digit_value(c);
    return d < base ? d : -1;
}
bool is_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
} // namespace

std::optional<long> parse_value_text(std::string_view text, bool hexadecimal) {
    const int base = hexadecimal ? 16 : 10;
    size_t i = 0;
    while (i < text.size() && is_space(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // The prefix is skipped only when a digit follows: "0x1F" gives 31, while "0xg" gives 0.
    if (hexadecimal && i + 2 < text.size() && text[i] == '0' &&
        (text[i + 1] == 'x' || text[i + 1] == 'X') && digit_of(text[i + 2], 16) >= 0)
        i += 2;
    long value = 0;
    const size_t start = i;
    // A field holds a handful of characters; stop well before long overflows.
    while (i < text.size() && i - start < 15 && digit_of(text[i], base) >= 0)
        value = value * base + digit_of(text[i++], base);
    if (i == start)
        return std::nullopt;
    return negative ? -value : value;
}

} // namespace dw::app
