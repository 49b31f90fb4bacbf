// Windows-1252, the ANSI code page of the layer: the Unicode character of
// each byte and back, ANSI text to and from UTF-8, and the case folding that
// Win32 uses for names that compare without regard to case (registry keys
// and values, registered window messages).
//
// The layer's text is ANSI; the display, files and fontconfig speak Unicode.
// Every place where the two meet (WM_CHAR, window titles, the clipboard, font
// names, hive files) converts here, so that the page has one table.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dw::cp1252 {

namespace detail {
// The characters of 0x80..0x9F; the rest of the page is Latin-1.
inline constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
} // namespace detail

// What a conversion writes for a character that the page lacks, as Win32's
// default character for this page.
inline constexpr char kDefaultChar = '?';

// The character of a byte. The five bytes that the page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 controls of the same
// number, as Win32's conversion has them, so that every ANSI string survives
// a round trip through Unicode.
constexpr char32_t to_unicode(unsigned char c) {
    return c >= 0x80 && c < 0xA0 ? detail::kHigh[c - 0x80] : c;
}

// The byte of a character; nothing when the page lacks it.
std::optional<unsigned char> from_unicode(char32_t cp);

// ANSI text in UTF-8; always well-formed.
std::string to_utf8(std::string_view ansi);

// UTF-8 text in ANSI. Bytes that are not well-formed UTF-8 follow the
// decoder's one rule (utf8.h): each stands for its own Windows-1252
// character, and so comes through unchanged. A character that the page
// lacks becomes '?' and sets *lost.
std::string from_utf8(std::string_view utf8, bool* lost = nullptr);

// True for the five bytes that have no character of their own.
bool is_undefined(unsigned char c);

// Upper case of one ANSI character (ASCII and the Latin letters of the page).
unsigned char to_upper(unsigned char c);

// Case-insensitive comparison: <0, 0 or >0.
int compare_no_case(std::string_view a, std::string_view b);
inline bool equal_no_case(std::string_view a, std::string_view b) {
    return compare_no_case(a, b) == 0;
}

} // namespace dw::cp1252
