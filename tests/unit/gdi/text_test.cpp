// Fonts and text: the dialog font's metrics, extents, DrawTextA layout and
// the pixels it touches.
#include "canvas.h"

#include "win32/internal/gdi_support.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Compares what the text calls report with each other, with fixed metrics and with the pixels they
// leave on a small canvas. Most tests share a fixture that selects the font made here into its
// canvas, so a test that selects another font puts the fixture's back before it deletes its own.
// The first test works on a memory DC instead, and afterwards looks for the kept measurements in
// the cache file on disk.
HFONT dialog_font(BYTE underline = 0) {
    LOGFONTA lf{};
    // A negative height asks for an em height: 8 * 96 / 72 is 10.67, which MulDiv rounds to 11, so
    // the font is 11 pixels without its internal leading.
    lf.lfHeight = -MulDiv(8, 96, 72);
    lf.lfWeight = FW_NORMAL;
    lf.lfUnderline = underline;
    std::strcpy(lf.lfFaceName, "MS Sans Serif");
    return CreateFontIndirectA(&lf);
}

// Members are initialised in the order they are declared, and old needs both the canvas and the
// font, so that order has to stay.
class Text : public ::testing::Test {
  protected:
    Canvas c{120, 40};
    HFONT font = dialog_font();
    HGDIOBJ old = SelectObject(c.dc(), font);
    ~Text() override {
        // The font leaves the DC before it is deleted. The canvas is a member, so its DC is still
        // alive while this body runs.
        SelectObject(c.dc(), old);
        DeleteObject(font);
    }
};

// The letters' width is measured once and then kept with the font answers:
// what is kept is what measuring gives, for faces, sizes and simulations
// alike.
TEST(DialogBaseUnits, KeptWidthsAreTheMeasuredOnes) {
    const struct {
        const char* face;
        int height, weight;
        BYTE italic;
    } fonts[] = {{"MS Sans Serif", -11, FW_NORMAL, 0},
                 {"MS Sans Serif", -13, FW_BOLD, 0},
                 {"Times New Roman", -16, FW_NORMAL, 1},
                 {"Courier New", -20, FW_NORMAL, 0}};
    HDC dc = CreateCompatibleDC(nullptr);
    for (const auto& f : fonts) {
        SCOPED_TRACE(testing::Message() << f.face << " " << f.height);
        LOGFONTA lf{};
        lf.lfHeight = f.height;
        lf.lfWeight = f.weight;
        lf.lfItalic = f.italic;
        std::strcpy(lf.lfFaceName, f.face);
        HFONT font = CreateFontIndirectA(&lf);
        HGDIOBJ old = SelectObject(dc, font);
        SIZE letters{};
        ASSERT_TRUE(GetTextExtentPoint32A(
            dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters));
        SIZE first{}, kept{};
        // The same question is asked twice, so that the second answer can come from what the first
        // one kept. Both have to agree with the extent measured directly above.
        ASSERT_TRUE(dw::gdi::dialog_base_units(font, first));
        ASSERT_TRUE(dw::gdi::dialog_base_units(font, kept));
        // The average width of the 52 letters, rounded in two steps: an extent of 290 gives 290 /
        // 26 = 11, then (11 + 1) / 2 = 6.
        EXPECT_EQ(first.cx, (letters.cx / 26 + 1) / 2);
        EXPECT_EQ(kept.cx, first.cx);
        EXPECT_EQ(kept.cy, first.cy);
        SelectObject(dc, old);
        DeleteObject(font);
    }
    DeleteDC(dc);
    // The test reads the cache directory from the environment, so it fails where XDG_CACHE_HOME is
    // not set.
    const char* cache = std::getenv("XDG_CACHE_HOME");
    ASSERT_NE(cache, nullptr);
    std::ifstream file(std::string(cache) + "/dyewell/fonts");
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    // Looks on disk, so measurements held only in memory would not pass. The tab is part of the
    // record's text.
    EXPECT_NE(text.find("measure\tdialog letters"), std::string::npos);
}

TEST_F(Text, DialogFontGivesTheClassicBaseUnits) {
    // 8-point MS Sans Serif at 96 DPI: 6 x 13, so that a 173 x 50 dialog-unit
    // control with a client edge has a 256 x 77 client area.
    SIZE units;
    ASSERT_TRUE(dw::gdi::dialog_base_units(font, units));
    EXPECT_EQ(units.cx, 6);
    EXPECT_EQ(units.cy, 13);
    // 173 * 6 / 4 is 259.5, rounded to 260, and 50 * 13 / 8 is 81.25, rounded to 81. The 4 is a
    // client edge of two pixels on both sides.
    EXPECT_EQ(MulDiv(173, units.cx, 4) - 4, 256);
    EXPECT_EQ(MulDiv(50, units.cy, 8) - 4, 77);

    TEXTMETRICA tm;
    ASSERT_TRUE(GetTextMetricsA(c.dc(), &tm));
    EXPECT_EQ(tm.tmHeight, 13);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    // Cell height less internal leading is the em height, the 11 that dialog_font asked for; the
    // leading is therefore 2.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 11);
    EXPECT_EQ(tm.tmWeight, FW_NORMAL);
    // Win32's inverted name: the bit means variable pitch.
    EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_FIXED_PITCH);

    SIZE ext;
    ASSERT_TRUE(GetTextExtentPoint32A(
        c.dc(), "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &ext));
    EXPECT_EQ((ext.cx / 26 + 1) / 2, 6);
    EXPECT_EQ(ext.cy, 13);
    char face[64];
    // The count returned includes the terminating null: 13 characters and one more.
    EXPECT_EQ(GetTextFaceA(c.dc(), sizeof face, face), 14);
    EXPECT_STREQ(face, "MS Sans Serif");
}

TEST_F(Text, ExtentsAddUpAndMatchWhatIsDrawn) {
    SIZE a, b, ab, empty;
    ASSERT_TRUE(GetTextExtentPoint32A(c.dc(), "AaBb", 4, &a));
    ASSERT_TRUE(GetTextExtentPoint32A(c.dc(), "YyZz", 4, &b));
    ASSERT_TRUE(GetTextExtentPoint32A(c.dc(), "AaBbYyZz", 8, &ab));
    // Holds only while no kerning or rounding is applied where the two halves meet.
    EXPECT_EQ(ab.cx, a.cx + b.cx);
    ASSERT_TRUE(GetTextExtentPoint32A(c.dc(), "", 0, &empty));
    // An empty string has no width but still the height of a line.
    EXPECT_EQ(empty.cx, 0);
    EXPECT_EQ(empty.cy, 13);
    EXPECT_FALSE(GetTextExtentPoint32A(c.dc(), nullptr, 3, &a));
    EXPECT_FALSE(GetTextExtentPoint32A(c.dc(), "x", -1, &a));

    // Opaque text fills exactly its extent with the background colour.
    SetBkColor(c.dc(), kRed);
    SetTextColor(c.dc(), kBlack);
    ASSERT_TRUE(TextOutA(c.dc(), 10, 5, "AaBbYyZz", 8));
    const RECT drawn = c.bounds_not(kWhite);
    EXPECT_EQ(drawn, (RECT{10, 5, 10 + ab.cx, 5 + 13}));
    // Small text is monochrome: only the two colours appear.
    EXPECT_EQ(c.count(kRed) + c.count(kBlack), ab.cx * 13);
    // Without this, a box of plain background with no glyphs in it would pass the checks above.
    EXPECT_GT(c.count(kBlack), 20);
}

TEST_F(Text, TransparentTextKeepsTheBackgroundAndAlignsToTheBaseline) {
    SetBkMode(c.dc(), TRANSPARENT);
    SetTextColor(c.dc(), kBlue);
    SetTextAlign(c.dc(), TA_BASELINE);
    TextOutA(c.dc(), 5, 20, "H", 1);
    const RECT ink = c.bounds_not(kWhite);
    // A capital sits on the baseline: its last row is the one above y.
    EXPECT_EQ(ink.bottom, 20);
    EXPECT_GE(ink.top, 20 - 11);
    // Each of the 4800 pixels is either untouched or pure text colour, so neither a background box
    // nor a blended shade was drawn.
    EXPECT_EQ(c.count(kWhite) + c.count(kBlue), 120 * 40);
}

TEST_F(Text, DrawTextCentresMeasuresAndUnderlinesMnemonics) {
    RECT calc{0, 0, 0, 0};
    // DT_CALCRECT only measures: it sets the rectangle and returns the height. The ampersand marks
    // the mnemonic and takes no width, so the result equals that of "Copy".
    EXPECT_EQ(DrawTextA(c.dc(), "&Copy", -1, &calc, DT_SINGLELINE | DT_CALCRECT), 13);
    SIZE copy;
    GetTextExtentPoint32A(c.dc(), "Copy", 4, &copy);
    EXPECT_EQ(calc, (RECT{0, 0, copy.cx, 13}));
    RECT calc2{0, 0, 0, 0};
    DrawTextA(c.dc(), "&Copy", -1, &calc2, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    // With DT_NOPREFIX the ampersand is an ordinary character and makes the text wider.
    EXPECT_GT(calc2.right, calc.right);
    RECT lit{0, 0, 0, 0};
    SIZE amp;
    GetTextExtentPoint32A(c.dc(), "a&b", 3, &amp);
    // A doubled ampersand stands for one literal ampersand, hence the width of "a&b".
    DrawTextA(c.dc(), "a&&b", -1, &lit, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(lit.right, amp.cx);

    SetTextColor(c.dc(), kBlack);
    SetBkColor(c.dc(), kRed);
    RECT box{0, 0, 120, 40};
    const int h = DrawTextA(c.dc(), "&Copy", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    const int x0 = (120 - copy.cx) / 2, y0 = (40 - 13) / 2;
    // With DT_VCENTER the result runs from the top of the box to the bottom of the text: y0 is 27
    // / 2 = 13, so 26 and not 13.
    EXPECT_EQ(h, y0 + 13);
    const RECT bg = c.bounds_not(kWhite);
    EXPECT_EQ(bg, (RECT{x0, y0, x0 + copy.cx, y0 + 13}));
    // The underline of 'C': one row below the baseline row, its advance less one.
    TEXTMETRICA tm;
    GetTextMetricsA(c.dc(), &tm);
    SIZE c_ext;
    GetTextExtentPoint32A(c.dc(), "C", 1, &c_ext);
    const int uy = y0 + tm.tmAscent + 1;
    for (int x = x0; x < x0 + c_ext.cx - 1; ++x)
        EXPECT_EQ(c.at(x, uy), kBlack) << x;
    // The pixel just past the underline still has the background colour, which pins its length
    // from the other side.
    EXPECT_EQ(c.at(x0 + c_ext.cx - 1, uy), kRed);
}

TEST_F(Text, DrawTextBreaksWordsAndClips) {
    SIZE word;
    GetTextExtentPoint32A(c.dc(), "Hello", 5, &word);
    // Two spare pixels leave room for one word but not for a second, so each of the three words
    // gets its own line.
    RECT calc{0, 0, word.cx + 2, 0};
    EXPECT_EQ(DrawTextA(c.dc(), "Hello Hello Hello", -1, &calc, DT_WORDBREAK | DT_CALCRECT),
              3 * 13);
    // The rectangle shrinks to the widest line, and the space at a break is not counted.
    EXPECT_EQ(calc.right, word.cx);
    RECT two{0, 0, 0, 0};
    // A carriage return with its line feed is one break, and the final line feed does not open a
    // third line.
    EXPECT_EQ(DrawTextA(c.dc(), "a\r\nb\n", -1, &two, DT_CALCRECT), 2 * 13);

    // Clipped to the rectangle unless DT_NOCLIP.
    SetBkMode(c.dc(), OPAQUE);
    SetBkColor(c.dc(), kRed);
    // Four pixels square is less than the text needs both ways, so the background is cut to
    // exactly this box.
    RECT small{10, 10, 14, 14};
    DrawTextA(c.dc(), "WWWW", -1, &small, DT_SINGLELINE);
    EXPECT_EQ(c.bounds_not(kWhite), small);
    EXPECT_EQ(DrawTextA(c.dc(), "x", -1, nullptr, 0), 0);
    EXPECT_EQ(DrawTextA(nullptr, "x", -1, &small, 0), 0);
}

TEST_F(Text, EndEllipsisFitsTheBox) {
    SIZE full;
    GetTextExtentPoint32A(c.dc(), "Sample display", 14, &full);
    RECT box{0, 0, full.cx / 2, 13};
    RECT calc = box;
    DrawTextA(c.dc(), "Sample display", -1, &calc, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
    EXPECT_LE(calc.right, box.right);
    // Rules out meeting the limit above by dropping the text altogether.
    EXPECT_GT(calc.right, 0);
}

TEST_F(Text, FillSolidRectIsOpaqueExtTextOut) {
    // ETO_OPAQUE fills the rectangle whatever the background mode is; transparent mode is set here
    // to show that.
    SetBkMode(c.dc(), TRANSPARENT);
    SetBkColor(c.dc(), kGreen);
    RECT r{3, 4, 50, 30};
    ASSERT_TRUE(ExtTextOutA(c.dc(), 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr));
    EXPECT_EQ(c.bounds_not(kWhite), r);
    // The right and bottom edges are exclusive: 50 - 3 by 30 - 4.
    EXPECT_EQ(c.count(kGreen), 47 * 26);
    // ETO_CLIPPED keeps the glyphs inside the rectangle.
    c.clear(kWhite);
    SetTextColor(c.dc(), kBlack);
    RECT clip{0, 0, 4, 40};
    ExtTextOutA(c.dc(), 0, 0, ETO_CLIPPED, &clip, "WWW", 3, nullptr);
    EXPECT_LE(c.bounds_not(kWhite).right, 4);
}

TEST_F(Text, Windows1252BytesMapToTheirGlyphs) {
    // 0x80 is the euro sign and 0x93/0x94 curly quotes: real glyphs, not the
    // missing-glyph box that 0x81 (unassigned) shows.
    SIZE euro, quote, c_cedilla;
    GetTextExtentPoint32A(c.dc(), "\x80", 1, &euro);
    GetTextExtentPoint32A(c.dc(), "\x93", 1, &quote);
    GetTextExtentPoint32A(c.dc(), "\xE7", 1, &c_cedilla);
    EXPECT_GT(euro.cx, 0);
    EXPECT_GT(quote.cx, 0);
    EXPECT_GT(c_cedilla.cx, 0);
    SetTextColor(c.dc(), kBlack);
    TextOutA(c.dc(), 0, 0, "\x80", 1);
    // A second blank canvas, so that the two glyphs can be compared at the same position.
    Canvas other(120, 40);
    SelectObject(other.dc(), font);
    TextOutA(other.dc(), 0, 0, "\x81", 1);
    EXPECT_NE(c.picture(0, 0, 12, 13, {{kWhite, '.'}, {kBlack, '#'}}),
              other.picture(0, 0, 12, 13, {{kWhite, '.'}, {kBlack, '#'}}));
    // The fixture deletes its font later, so this DC must let go of it first.
    SelectObject(other.dc(), GetStockObject(SYSTEM_FONT));
}

TEST_F(Text, HeightsFollowWin32Conventions) {
    // A positive height is the cell height, a negative one the em height.
    HFONT cell = CreateFontA(20, 0, 0, 0, FW_BOLD, 1, 1, 0, 0, 0, 0, 0, 0, "Arial");
    SelectObject(c.dc(), cell);
    TEXTMETRICA tm;
    ASSERT_TRUE(GetTextMetricsA(c.dc(), &tm));
    EXPECT_EQ(tm.tmHeight, 20);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    // Set flags are reported as 0xFF, not as the 1 that was passed in.
    EXPECT_EQ(tm.tmItalic, 0xFF);
    EXPECT_EQ(tm.tmUnderlined, 0xFF);
    HFONT em = CreateFontA(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Times New Roman");
    SelectObject(c.dc(), em);
    ASSERT_TRUE(GetTextMetricsA(c.dc(), &tm));
    // For a negative height the internal leading comes on top of the 20, so it is taken off before
    // comparing.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 20);
    SelectObject(c.dc(), font);
    DeleteObject(cell);
    DeleteObject(em);
}

TEST_F(Text, StockFontsAreUsable) {
    for (int i : {DEFAULT_GUI_FONT, ANSI_VAR_FONT, SYSTEM_FONT, ANSI_FIXED_FONT, OEM_FIXED_FONT}) {
        // Stock fonts belong to the system, so nothing here is deleted.
        SelectObject(c.dc(), GetStockObject(i));
        TEXTMETRICA tm;
        ASSERT_TRUE(GetTextMetricsA(c.dc(), &tm)) << i;
        EXPECT_GT(tm.tmHeight, 10) << i;
    }
    SelectObject(c.dc(), GetStockObject(ANSI_FIXED_FONT));
    SIZE i_ext, w_ext;
    GetTextExtentPoint32A(c.dc(), "i", 1, &i_ext);
    GetTextExtentPoint32A(c.dc(), "W", 1, &w_ext);
    // The narrowest and widest letters show a fixed pitch best.
    EXPECT_EQ(i_ext.cx, w_ext.cx) << "the fixed font has one advance";
    SIZE sys;
    ASSERT_TRUE(dw::gdi::system_dialog_base_units(sys));
    EXPECT_GT(sys.cx, 0);
    SelectObject(c.dc(), font);
}

} // namespace
