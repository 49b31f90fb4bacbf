// Windows-1252, the layer's text encoding, to and from what X clients speak.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dw::display::x11 {

// The Unicode code point of a Windows-1252 byte. The five bytes the code page
// leaves undefined map to the C1 control of the same value, as Windows does.
char32_t cp1252_to_unicode(unsigned char c);
// The Windows-1252 byte of a code point, or 0 when the code page lacks it.
unsigned char unicode_to_cp1252(char32_t u);

std::string cp1252_to_utf8(std::string_view text);
// Characters the code page lacks become '?', as a best-fit conversion does.
std::string utf8_to_cp1252(std::string_view text);
// ISO 8859-1 (the X STRING type): bytes 0x80-0x9F of Windows-1252 that are
// printable characters have no Latin-1 form and become '?'.
std::string cp1252_to_latin1(std::string_view text);
std::string latin1_to_cp1252(std::string_view text);
// True when every character has the same byte in Latin-1.
bool is_latin1_compatible(std::string_view text);

} // namespace dw::display::x11
