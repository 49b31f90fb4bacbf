#include "win32/internal/cp1252.h"

#include <gtest/gtest.h>

namespace cp = dw::cp1252;

TEST(Cp1252, EveryByteSurvivesUtf8) {
    std::string all;
    for (int c = 1; c < 256; ++c)
        all += static_cast<char>(c);
    const std::string utf8 = cp::to_utf8(all);
    EXPECT_TRUE(cp::is_valid_utf8(utf8));
    EXPECT_EQ(cp::from_utf8(utf8), all);
    EXPECT_EQ(cp::to_utf8("\x80\x9f\xfc"), "\u20ac\u0178\u00fc");
}

TEST(Cp1252, CharactersOutsideThePageAreRefusedOrReplaced) {
    EXPECT_EQ(cp::from_utf8("\u4e2d"), std::nullopt);
    EXPECT_EQ(cp::from_utf8_lossy("a\u4e2db"), "a?b");
    EXPECT_EQ(cp::from_utf8("\xc3"), std::nullopt);         // cut short
    EXPECT_EQ(cp::from_utf8("\xc0\xaf"), std::nullopt);     // overlong '/'
    EXPECT_EQ(cp::from_utf8("\xed\xa0\x80"), std::nullopt); // a surrogate
}

TEST(Cp1252, CaseFoldingCoversTheLatinLetters) {
    EXPECT_TRUE(cp::equal_no_case("Software\\Quillmoor", "SOFTWARE\\quillmoor"));
    EXPECT_TRUE(cp::equal_no_case("\xe9t\xe9", "\xc9T\xc9")); // été
    EXPECT_TRUE(cp::equal_no_case("\x9a\xff", "\x8a\x9f"));   // š ÿ
    EXPECT_FALSE(cp::equal_no_case("\xf7", "\xd7"));          // ÷ is not ×
    EXPECT_LT(cp::compare_no_case("abc", "ABCD"), 0);
}
