// CString: formatting with checked formats, the string table, the buffer
// that callers write into, and the text operations.
#include "framework/afxwin.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Each entry is an id, its text and the text's length without the terminator. 102, 103 and 200 are
// good formats for ints; 201 to 204 do not fit a single int argument.
const dw::res::StringEntry kStrings[] = {
    {102, "%d", 2}, {103, "%02X", 4}, {200, "%d, %d", 6}, {201, "%s", 2},
    {202, "%n", 2}, {203, "%*d", 3},  {204, "abc", 3},
};
// The 7 is the number of entries in kStrings and must change with the table.
const dw::res::Module kModule = {nullptr, 0, nullptr, 0, kStrings, 7, nullptr, 0};

class FrameworkStrings : public ::testing::Test {
  protected:
    void SetUp() override {
        dw::res::register_module(m_instance, &kModule);
        AfxSetResourceHandle(m_instance);
    }
    // Undoes SetUp in reverse order, so the resource handle never names an instance whose module
    // is already gone.
    void TearDown() override {
        AfxSetResourceHandle(nullptr);
        dw::res::register_module(m_instance, nullptr);
    }
    // Google Test builds a new fixture for each test, so each one registers the module under an
    // instance it allocated itself.
    HINSTANCE m_instance = dw::res::allocate_instance();
};

using dw::afx::ArgKind;

// The check that CString::Format's literal formats pass at compile time:
// a format is accepted exactly when its conversions take these arguments.
constexpr ArgKind kInt[] = {ArgKind::Int};
constexpr ArgKind kTwoInts[] = {ArgKind::Int, ArgKind::Int};
constexpr ArgKind kString[] = {ArgKind::String};
constexpr ArgKind kLong[] = {ArgKind::Long};
// These run in the compiler: a wrong answer from format_matches stops the build instead of failing
// a test.
static_assert(dw::afx::format_matches("%d", kInt, 1));
static_assert(dw::afx::format_matches("%02X", kInt, 1));
// Every flag, a width, a precision and a conversion together still take one int; the bar is plain
// text and %% takes no argument.
static_assert(dw::afx::format_matches("%-+ #05.3x|%%", kInt, 1));
static_assert(dw::afx::format_matches("%d, %d", kTwoInts, 2));
static_assert(dw::afx::format_matches("%s", kString, 1));
static_assert(dw::afx::format_matches("%ld", kLong, 1));
static_assert(dw::afx::format_matches("100%%", nullptr, 0));
static_assert(!dw::afx::format_matches("%d", kString, 1), "a string for %d");
static_assert(!dw::afx::format_matches("%s", kInt, 1), "an int for %s");
// Int and long are kept apart even where a platform gives them the same size.
static_assert(!dw::afx::format_matches("%d", kLong, 1), "a long for %d");
static_assert(!dw::afx::format_matches("%d %d", kInt, 1), "too few arguments");
static_assert(!dw::afx::format_matches("%d", kTwoInts, 2), "too many arguments");
static_assert(!dw::afx::format_matches("%n", kInt, 1), "%n writes through its argument");
// Two ints are what printf would consume here, so the refusal comes from the star itself and not
// from a wrong count.
static_assert(!dw::afx::format_matches("%*d", kTwoInts, 2), "* takes an argument unseen");
static_assert(!dw::afx::format_matches("50%", nullptr, 0), "a conversion cut off");
static_assert(dw::afx::arg_kind<CString>() == ArgKind::String);
static_assert(dw::afx::arg_kind<LONG>() == ArgKind::Int, "LONG is 32 bits, as on Win32");
static_assert(dw::afx::arg_kind<unsigned char>() == ArgKind::Int, "promoted");

} // namespace

TEST_F(FrameworkStrings, FormatWithLiteralFormats) {
    CString s;
    s.Format("%d", 7);
    EXPECT_EQ(s, "7");
    s.Format("%02X", 10);
    EXPECT_EQ(s, "0A");
    s.Format("%d, %d", 640, -480);
    EXPECT_EQ(s, "640, -480");
    const CString name("world");
    // The width of 5 pads "99.5" with one blank, hence the two blanks after the comma. The CString
    // is passed as it is for %s.
    s.Format("hello %s, %5.1f%%", name, 99.5);
    EXPECT_EQ(s, "hello world,  99.5%");
    s.Format("Unknown Error (%d) occurred.", 4);
    EXPECT_EQ(s, "Unknown Error (4) occurred.");
    // A long text is not cut short.
    s.Format("%s%s", CString('x', 300), CString('y', 300));
    EXPECT_EQ(s.GetLength(), 600);
}

TEST_F(FrameworkStrings, FormatFromTheStringTableChecksTheLoadedFormat) {
    struct Case {
        UINT id;
        const char* expected;
    };
    CString s("previous");
    s.Format(102u, 255);
    EXPECT_EQ(s, "255");
    s.Format(103u, 7);
    EXPECT_EQ(s, "07");
    s.Format(200u, 3, 4);
    EXPECT_EQ(s, "3, 4");
    // Formats that do not take the arguments given give the empty string:
    // none of them reaches printf.
    for (const Case& c :
         {Case{201, ""}, Case{202, ""}, Case{203, ""}, Case{204, ""}, Case{999, ""}}) {
        // Set again for each case so that a Format that left the string untouched would be
        // noticed. The ids cover a string conversion, %n, a star, a format with no conversion for
        // the argument, and an id that is not in the table.
        s = "previous";
        s.Format(c.id, 5);
        EXPECT_EQ(s, c.expected) << "string " << c.id;
    }
    s.Format(204u);
    EXPECT_EQ(s, "abc") << "a format without conversions and no arguments";
}

TEST_F(FrameworkStrings, LoadString) {
    CString s("x");
    EXPECT_TRUE(s.LoadString(204));
    EXPECT_EQ(s, "abc");
    // 4242 is not in the table, and the failed load also empties the string, which held "abc"
    // until now.
    EXPECT_FALSE(s.LoadString(4242));
    EXPECT_TRUE(s.IsEmpty());
    // The pointer is only the number 204 in disguise, so the constructor must recognise it before
    // reading any characters through it.
    EXPECT_EQ(CString(MAKEINTRESOURCEA(204)), "abc") << "a resource number loads the string";
    EXPECT_EQ(CString(static_cast<LPCSTR>(nullptr)), "");
}

TEST(FrameworkCStringText, BufferAssignmentAndComparison) {
    CString s;
    char* buffer = s.GetBuffer(10);
    std::strcpy(buffer, "abcdef");
    // Without an argument the length is measured up to the terminator that strcpy wrote, giving 6
    // and not the 10 asked for.
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 6);
    // Asking for 3 characters does not shorten the text: "abcdef" becomes "abXdef", and the 4
    // given to ReleaseBuffer then cuts it to "abXd".
    s.GetBuffer(3)[2] = 'X';
    s.ReleaseBuffer(4);
    EXPECT_EQ(s, "abXd") << "an explicit length keeps that many characters";
    // The length is set to 2 but only "q" is written, so ReleaseBuffer has to bring it down to 1.
    std::strcpy(s.GetBufferSetLength(2), "q");
    s.ReleaseBuffer();
    EXPECT_EQ(s, "q");

    CString a("abc");
    // The source points into the string's own buffer, so it must not be freed or overwritten
    // before its characters have been moved.
    a = static_cast<LPCSTR>(a) + 1; // assigning its own characters
    EXPECT_EQ(a, "bc");
    EXPECT_TRUE(CString("abc") == CString("abc"));
    EXPECT_TRUE("abc" == CString("abc"));
    EXPECT_TRUE(CString("abc") != "abd");
    EXPECT_TRUE(CString("abc") < "abd");
    EXPECT_EQ(CString("ABC").CompareNoCase("abc"), 0);
    EXPECT_EQ(CString("a") + "b" + 'c' + CString("d"), "abcd");
    EXPECT_STREQ(static_cast<LPCSTR>(CString()), "");
}

TEST(FrameworkCStringText, PartsClampToTheText) {
    const CString s("Hello");
    EXPECT_EQ(s.Left(2), "He");
    EXPECT_EQ(s.Left(99), "Hello");
    EXPECT_EQ(s.Right(3), "llo");
    EXPECT_EQ(s.Right(-1), "");
    EXPECT_EQ(s.Mid(1, 3), "ell");
    // Only one character is left from index 4, so a count of 10 is cut to 1; a start past the end
    // gives the empty string.
    EXPECT_EQ(s.Mid(4, 10), "o");
    EXPECT_EQ(s.Mid(9), "");
    EXPECT_EQ(s.Find('l'), 2);
    // The start index is itself searched: index 3 holds the second 'l'.
    EXPECT_EQ(s.Find('l', 3), 3);
    EXPECT_EQ(s.Find("lo"), 3);
    EXPECT_EQ(s.Find('z'), -1);
    EXPECT_EQ(s.ReverseFind('l'), 3);
    CString t("  mixed Case \t");
    // The trims take blanks and the tab off the ends only; the blank between the words stays.
    t.TrimLeft();
    t.TrimRight();
    t.MakeUpper();
    EXPECT_EQ(t, "MIXED CASE");
}
