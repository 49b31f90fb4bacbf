// UTF-8: the one encoder and the one decoder of the layer, for the display's
// text (titles, the clipboard), hive files and fontconfig's names.
//
// Well-formed means RFC 3629: the shortest form of a character, no
// surrogates, nothing above U+10FFFF. Malformed input has one rule, the
// same for every caller: a byte that does not begin a well-formed sequence
// stands for its own Windows-1252 character, and decoding goes on with the
// next byte. So a stray continuation byte, a sequence cut short, an
// overlong form, an encoded surrogate and the bytes C0, C1 and F5 to FF
// each decode byte by byte, and never as the character that they would
// spell: an overlong '/' is "À¯", not '/'. Text that another program wrote
// in the ANSI code page (an editor saving a hive, an X client that labels
// Latin-1 as UTF-8) thus reads as it was meant, no byte is lost, and the
// same bytes decode the same from the clipboard as from a hive.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dw::utf8 {

// U+FFFD, which append writes for what UTF-8 cannot carry.
inline constexpr char32_t kReplacement = 0xFFFD;

// Appends a character in UTF-8; a surrogate or a value above U+10FFFF,
// which no UTF-8 text may hold, appends U+FFFD.
void append(std::string& out, char32_t cp);

// Decodes the character at text[i] (i < text.size()) and moves i past it,
// by one byte at least. Never returns a surrogate or a value above U+10FFFF.
char32_t next(std::string_view text, size_t& i);

} // namespace dw::utf8
