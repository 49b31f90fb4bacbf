// The text that Copy puts on the clipboard: the user's format with %r, %g
// and %b (any case) standing for the channels of a colour.
#pragma once

#include "win32/types.h"

#include <string>
#include <string_view>

namespace dw::app {

// Widths and precisions above this are not a conversion: the text is copied
// as it stands, so that no format can ask for unbounded output.
inline constexpr int kMaxFieldWidth = 999;

// Formats color (COLORREF) with format. hex selects hexadecimal conversions
// (lower-case letters give lower-case digits); otherwise decimal.
//
// Between "%" and the channel letter a conversion may hold printf flags
// ("-", "+", " ", "#", "0"), a field width and a precision ("." digits), in
// that order, each number at most kMaxFieldWidth. Anything else there (a
// length modifier, another letter, "*") makes the conversion text that is
// copied unchanged. Each conversion formats its own channel's value and
// nothing else; the format never reaches printf.
std::string format_clipboard_text(COLORREF color, std::string_view format, bool hex);

} // namespace dw::app
