#include "win32/internal/cp1252.h"
#include "win32/internal/utf8.h"

#include <gtest/gtest.h>

#include <iconv.h>

namespace cp = dw::cp1252;

namespace {

// 0x80..0x9F as the code page's published table has them, written as
// characters; the five undefined bytes are the C1 controls of their number.
constexpr char32_t kHighBytes[32] = {
    U'€', 0x81, U'‚', U'ƒ', U'„', U'…', U'†', U'‡', U'ˆ', U'‰', U'Š', U'‹', U'Œ', 0x8D, U'Ž', 0x8F,
    0x90, U'‘', U'’', U'“', U'”', U'•', U'–', U'—', U'˜', U'™', U'š', U'›', U'œ', 0x9D, U'ž', U'Ÿ',
};

char32_t character_of(int byte) {
    return byte >= 0x80 && byte < 0xA0 ? kHighBytes[byte - 0x80] : static_cast<char32_t>(byte);
}

std::string utf8_of(char32_t cp) {
    std::string out;
    dw::utf8::append(out, cp);
    return out;
}

} // namespace

TEST(Cp1252, EveryByteBothWays) {
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const auto byte = static_cast<unsigned char>(b);
        const std::string ansi(1, static_cast<char>(b));
        const char32_t u = character_of(b);
        EXPECT_EQ(cp::to_unicode(byte), u);
        EXPECT_EQ(cp::from_unicode(u), byte);
        EXPECT_EQ(cp::to_utf8(ansi), utf8_of(u));
        bool lost = false;
        EXPECT_EQ(cp::from_utf8(utf8_of(u), &lost), ansi);
        EXPECT_FALSE(lost);
        EXPECT_EQ(cp::is_undefined(byte), b >= 0x80 && b < 0xA0 && u == static_cast<char32_t>(b));
    }
}

// The C library's own table, a witness of its own (it refuses the five
// undefined bytes, which have no character to compare).
TEST(Cp1252, AgreesWithTheCLibrary) {
    iconv_t cd = iconv_open("UTF-8", "CP1252");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    for (int b = 1; b < 256; ++b) {
        if (cp::is_undefined(static_cast<unsigned char>(b)))
            continue;
        char in[1] = {static_cast<char>(b)};
        char out[8];
        char* inp = in;
        char* outp = out;
        size_t in_left = 1, out_left = sizeof out;
        ASSERT_NE(iconv(cd, &inp, &in_left, &outp, &out_left), static_cast<size_t>(-1)) << b;
        EXPECT_EQ(cp::to_utf8(std::string(in, 1)), std::string(out, outp)) << b;
    }
    iconv_close(cd);
}

TEST(Cp1252, CharactersThePageLacksBecomeTheDefaultCharacter) {
    // U+0080 is a C1 control whose byte holds the euro sign.
    for (char32_t u : {U'\u0080', U'\u0100', U'中', U'\uFFFD', U'😀'})
        EXPECT_EQ(cp::from_unicode(u), std::nullopt) << static_cast<unsigned>(u);
    bool lost = false;
    EXPECT_EQ(cp::from_utf8("a中b😀", &lost), "a?b?");
    EXPECT_TRUE(lost);
    lost = false;
    EXPECT_EQ(cp::from_utf8("naïve €", &lost), "na\xefve \x80");
    EXPECT_FALSE(lost);
}

TEST(Cp1252, CaseFoldingCoversTheLatinLetters) {
    EXPECT_TRUE(cp::equal_no_case("Software\\Quillmoor", "SOFTWARE\\quillmoor"));
    EXPECT_TRUE(cp::equal_no_case("\xe9t\xe9", "\xc9T\xc9")); // été
    EXPECT_TRUE(cp::equal_no_case("\x9a\xff", "\x8a\x9f"));   // š ÿ
    EXPECT_FALSE(cp::equal_no_case("\xf7", "\xd7"));          // ÷ is not ×
    EXPECT_LT(cp::compare_no_case("abc", "ABCD"), 0);
}
