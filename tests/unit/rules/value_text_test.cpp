/*
 * Runs parse_value_text over a table of texts, each with a base flag and the expected number, or
 * nullopt where no number leads the text. Reading stops at the first character that is no digit of
 * the base, and 256 passes through because channel range is not checked here.
 */
#include "rules/value_text.h"

#include <gtest/gtest.h>

using dw::app::parse_value_text;

TEST(ValueText, ReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        bool hex;
        std::optional<long> value;
    } const cases[] = {
        {"255", false, 255},
        {"256", false, 256},
        {"-5", false, -5},
        {"abc", false, std::nullopt},
        {"12abc", false, 12},
        {"007", false, 7},
        {"  42", false, 42},
        {"+9", false, 9},
        {"", false, std::nullopt},
        {"-", false, std::nullopt},
        {"1234567", false, 1234567},
        {"ff", true, 255},
        {"FF", true, 255},
        {"0x1f", true, 31},
        {"0X1F", true, 31},
        {"7F", true, 127},
        {"07F", true, 127},
        {"g1", true, std::nullopt},
        {"0x", true, 0},
        {"0xg", true, 0},
        {"1f", false, 1},
        {"0x1f", false, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_value_text(c.text, c.hex), c.value) << c.text << (c.hex ? " (hex)" : "");
}
