// Reading a channel value back from what the user typed into a value field.
#pragma once

#include <optional>
#include <string_view>

namespace dw::app {

// The number at the start of text as the field reads it: leading white
// space, an optional sign, in base 16 an optional "0x"/"0X", then the
// longest run of digits of the base (letters in either case); whatever
// follows is ignored. Nothing when no digit was read. As the C library's
// strtol does, "0x" that no hexadecimal digit follows reads as the 0.
// text is at most a few characters (the field reads seven), so the result
// cannot overflow.
std::optional<long> parse_value_text(std::string_view text, bool hexadecimal);

} // namespace dw::app
