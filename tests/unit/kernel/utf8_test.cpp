/*
 * Checks both directions of the UTF-8 code, then its use by the Windows-1252 conversion.
 * Well-formed sequences decode to one scalar value, while a byte that starts none becomes the
 * Windows-1252 character of that byte. The last test joins the two: text decoded this way and
 * written back as Windows-1252 gives the original bytes.
 */
#include "win32/internal/cp1252.h"
#include "win32/internal/utf8.h"

#include <gtest/gtest.h>

namespace utf8 = dw::utf8;

namespace {

// next takes i by reference and moves it past what it used, so the loop ends only because it
// consumes at least one byte per call.
std::u32string decode(std::string_view text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();)
        out += utf8::next(text, i);
    return out;
}

std::string encode(char32_t cp) {
    std::string out;
    utf8::append(out, cp);
    return out;
}

} // namespace

// The edges of each length, and the scalar values beside the surrogates.
TEST(Utf8, ScalarValuesBothWays) {
    const struct {
        char32_t cp;
        // A string_view keeps a length, which the row for U+0000 needs: a plain "\0" literal would
        // be measured as empty.
        std::string_view bytes;
    } cases[] = {
        {0x0000, std::string_view("\0", 1)},
        {0x007F, "\x7F"},
        {0x0080, "\xC2\x80"},
        {0x07FF, "\xDF\xBF"},
        {0x0800, "\xE0\xA0\x80"},
        {0xD7FF, "\xED\x9F\xBF"},
        {0xE000, "\xEE\x80\x80"},
        {0xFFFD, "\xEF\xBF\xBD"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.cp));
        EXPECT_EQ(encode(c.cp), c.bytes);
        size_t i = 0;
        EXPECT_EQ(utf8::next(c.bytes, i), c.cp);
        // The position must land right after the sequence, or the next call would start inside it
        // or skip a character.
        EXPECT_EQ(i, c.bytes.size());
    }
}

TEST(Utf8, WhatUtf8CannotCarryIsWrittenAsTheReplacementCharacter) {
    // Surrogates and values above U+10FFFF have no UTF-8 form, so append writes U+FFFD, the bytes
    // EF BF BD, and the output stays well-formed.
    for (char32_t cp :
         {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}, char32_t{0xFFFFFFFF}})
        EXPECT_EQ(encode(cp), "\xEF\xBF\xBD") << static_cast<unsigned>(cp);
}

// Each byte that does not begin a well-formed sequence is its own
// Windows-1252 character, and decoding goes on with the next byte.
TEST(Utf8, MalformedBytesAreWindows1252) {
    // In "\xE2\x82x" the lead byte asks for three bytes but meets an x. E2 alone becomes â,
    // decoding resumes at 82, which becomes ‚, and x follows. Restarting one byte later also saves
    // the good é in "\xC3\xC3\xA9".
    const struct {
        std::string_view bytes;
        std::u32string_view expected;
        const char* what;
    } cases[] = {
        {"caf\xE9", U"café", "ANSI text"},
        {"\x80\x9F", U"€Ÿ", "stray continuation bytes"},
        {"\x81\x8D\x8F\x90\x9D", U"\u0081\u008D\u008F\u0090\u009D", "the undefined bytes"},
        {"\xC3", U"Ã", "cut short at the end"},
        {"\xE2\x82", U"â‚", "cut short at the end, after a continuation byte"},
        {"\xE2\x82x", U"â‚x", "cut short by an ASCII byte"},
        {"\xC3\xC3\xA9", U"Ãé", "cut short by the lead of a good sequence"},
        {"\xC0\xAF", U"À¯", "an overlong '/'"},
        {"\xC1\xBF", U"Á¿", "an overlong DEL"},
        {"\xE0\x80\xAF", U"à€¯", "an overlong '/' in three bytes"},
        {"\xE0\x9F\xBF", U"àŸ¿", "the longest overlong three-byte form"},
        {"\xF0\x80\x80\xAF", U"ð€€¯", "an overlong '/' in four bytes"},
        {"\xF0\x8F\xBF\xBF", U"ð\u008F¿¿", "the longest overlong four-byte form"},
        {"\xED\xA0\x80", U"í\u00A0€", "the first surrogate"},
        {"\xED\xBF\xBF", U"í¿¿", "the last surrogate"},
        {"\xED\xA0\xBD\xED\xB8\x80", U"í\u00A0½í¸€", "a surrogate pair (CESU-8)"},
        {"\xF4\x90\x80\x80", U"ô\u0090€€", "just above U+10FFFF"},
        {"\xF5\x80\x80\x80", U"õ€€€", "a lead byte of no sequence"},
        {"\xF8\x88\x80\x80\x80", U"øˆ€€€", "a five-byte form"},
        {"\xFE\xFF", U"þÿ", "bytes of no sequence"},
        {"\xC3\xA9 \xE8", U"é è", "UTF-8 and ANSI in one text"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decode(c.bytes), c.expected) << c.what;
}

// What the rule gives the layer: ANSI that is not UTF-8 comes through
// unchanged, and well-formed UTF-8 is never read as ANSI.
TEST(Utf8, AnsiTextThatIsNotUtf8SurvivesTheConversion) {
    const std::string_view ansi[] = {"caf\xE9", "\xC0\xAF", "\xE9\x80 ", "\xFF\xFE", "\xC3"};
    for (std::string_view a : ansi) {
        // Reset for each row, so a loss reported for one text cannot carry over to the next.
        bool lost = false;
        EXPECT_EQ(dw::cp1252::from_utf8(a, &lost), a);
        EXPECT_FALSE(lost);
    }
    // The opposite case: two bytes that form valid UTF-8 are read as one character and come out as
    // one byte.
    EXPECT_EQ(dw::cp1252::from_utf8("\xC3\xA9"), "\xE9") << "é in UTF-8 is é";
}
