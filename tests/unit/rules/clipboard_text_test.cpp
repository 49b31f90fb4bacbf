#include "rules/clipboard_text.h"

#include <gtest/gtest.h>

using dw::app::format_clipboard_text;

namespace {
constexpr COLORREF kOrange = RGB(255, 128, 0);

struct Case {
    bool hex;
    const char* format;
    const char* text;
};
} // namespace

TEST(ClipboardText, FormatsTheWorkedExamples) {
    const Case cases[] = {
        {false, "%r, %g, %b", "255, 128, 0"},
        {true, "%02R%02G%02B", "FF8000"},
        {true, "%02r%02g%02b", "ff8000"},
        {true, "#%02R%02G%02B", "#FF8000"},
        {true, "%r, %g, %b", "ff, 80, 0"},
        {false, "%02R%02G%02B", "25512800"},
        {false, "RGB(%r,%g,%b)", "RGB(255,128,0)"},
        {false, "%5r|", "  255|"},
        {false, "%r%%", "255%"},
        {false, "100%% %r", "100% 255"},
        {false, "50%", "50%"},
        {false, "r, g, b", "r, g, b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(format_clipboard_text(kOrange, c.format, c.hex), c.text) << c.format;
}

TEST(ClipboardText, EdgesOfTheGrammar) {
    const Case cases[] = {
        {false, "", ""},
        {false, "%", "%"},       // a trailing percent is copied
        {false, "%5", "%5"},     // so is an unfinished conversion
        {false, "a%x%r", "a%r"}, // "%x%" is a doubled percent: what stood between is dropped
        {false, "%xr", "%xr"},   // 'x' is no flag: the conversion is copied as it stands
        {true, "%B", "0"},       // one digit below 16
        {true, "%02B", "00"},
        {false, "%-5r|", "255  |"},
        {false, "%+r", "+255"},
        {false, "% g", " 128"},
        {false, "%05.1b", "    0"}, // precision cancels the zero flag
        {false, "%.0b", ""},        // printf prints no digit for 0 at precision 0
        {false, "%.4r", "0255"},
        {true, "%#r %#B", "0xff 0"}, // the alternate form, and none for 0
        {false, "%lr", "%lr"},       // a length modifier is not a conversion here
        {false, "%*r", "%*r"},
        {false, "%1000r", "%1000r"}, // beyond the bound: copied as it stands
        {false, "%.1000r", "%.1000r"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(format_clipboard_text(kOrange, c.format, c.hex), c.text) << c.format;
}

TEST(ClipboardText, WidthIsBounded) {
    EXPECT_EQ(format_clipboard_text(kOrange, "%999r", false), std::string(996, ' ') + "255");
    EXPECT_EQ(format_clipboard_text(kOrange, "%0999r", false).size(), 999u);
}

TEST(ClipboardText, UsesOnlyTheThreeChannels) {
    EXPECT_EQ(format_clipboard_text(0xFF000000 | kOrange, "%r %g %b", false), "255 128 0");
    EXPECT_EQ(format_clipboard_text(RGB(1, 2, 3), "%b%g%r", false), "321");
}
