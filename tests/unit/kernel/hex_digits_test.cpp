/*
 * Compares the digit lookup with a search in two digit strings for all 256 characters, then checks
 * which texts the number parser accepts.
 */
#include "win32/hex_digits.h"

#include <gtest/gtest.h>

using dw::text::hex_digit_value;
using dw::text::parse_hex;

TEST(HexDigits, EveryCharacter) {
    constexpr std::string_view lower = "0123456789abcdef", upper = "0123456789ABCDEF";
    for (int c = 0; c < 256; ++c) {
        const char ch = static_cast<char>(c);
        // npos is the largest size_t, so the smaller result is the one that was found: 'b' gives
        // 11 and npos, hence 11.
        const size_t at = std::min(lower.find(ch), upper.find(ch));
        EXPECT_EQ(hex_digit_value(ch), at == std::string_view::npos ? -1 : static_cast<int>(at))
            << c;
    }
}

TEST(HexDigits, NumbersAreOneToEightDigitsAndNothingElse) {
    const struct {
        // A view carries its own length, which lets the last case hold a zero byte after the
        // digit.
        std::string_view text;
        std::optional<uint32_t> value;
    } cases[] = {
        {"0", 0},
        {"a", 10},
        {"C0A1", 0xC0A1},
        {"c0A1", 0xC0A1},
        {"00000001", 1},
        {"ffffffff", 0xFFFFFFFF},
        {"", std::nullopt},
        {"100000000", std::nullopt}, // nine digits
        {"0x1", std::nullopt},
        {"+1", std::nullopt},
        {"-1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1g", std::nullopt},
        {std::string_view("1\0", 2), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_hex(c.text), c.value) << c.text;
}
