/*
 * Expands the user's copy format into text by scanning it once and formatting each channel
 * conversion itself. The scanner finds a percent sign and the channel letter that closes it, and
 * hands what lies between to a strict parser. If that accepts, the channel value is laid out by
 * printf's rules; if not, the piece is copied literally. Text is flushed in segments, so the start
 * of the pending segment must move on after every piece written.
 */
#include "rules/clipboard_text.h"

#include <optional>

namespace dw::app {

namespace {

struct Field {
    bool left = false, plus = false, space = false, alternate = false, zero = false;
    int width = 0;
    // Kept apart from 0, because precision 0 prints no digits for the value 0 and any precision
    // turns off zero padding.
    int precision = -1; // none
};

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Advances i past the digits and gives 0 when there are none. Checking the limit after each digit
// keeps n at 9999 or less, so it can't overflow.
std::optional<int> read_number(std::string_view s, size_t& i) {
    int n = 0;
    const size_t start = i;
    while (i < s.size() && is_digit(s[i])) {
        n = n * 10 + (s[i] - '0');
        if (n > kMaxFieldWidth)
            return std::nullopt;
        ++i;
    }
    return i == start ? 0 : n;
}

// [flags][width][.precision], all of it, or nothing.
std::optional<Field> parse_field(std::string_view s) {
    Field field;
    size_t i = 0;
    for (; i < s.size(); ++i) {
        switch (s[i]) {
        case '-':
            field.left = true;
            continue;
        case '+':
            field.plus = true;
            continue;
        case ' ':
            field.space = true;
            continue;
        case '#':
            field.alternate = true;
            continue;
        case '0':
            field.zero = true;
            continue;
        default:
            break;
        }
        // Reached only from default, since the flag cases continue the loop. In "02" the 0 is
        // taken as a flag and the 2 is left for the width.
        break;
    }
    auto width = read_number(s, i);
    if (!width)
        return std::nullopt;
    field.width = *width;
    if (i < s.size() && s[i] == '.') {
        ++i;
        auto precision = read_number(s, i);
        if (!precision)
            return std::nullopt;
        field.precision = *precision; // "." alone means precision 0, as in printf
    }
    // Leftover characters, such as a length modifier, reject the whole field.
    if (i != s.size())
        return std::nullopt;
    return field;
}

// printf's %d, %x or %X of one non-negative channel value under field.
std::string format_int(unsigned value, const Field& field, char conversion) {
    std::string digits;
    if (conversion == 'd') {
        digits = std::to_string(value);
    } else {
        const char* set = conversion == 'x' ? "0123456789abcdef" : "0123456789ABCDEF";
        // A do loop, so that 0 still yields one digit.
        do {
            digits.insert(digits.begin(), set[value % 16]);
            value /= 16;
        } while (value);
    }
    const bool zero_value = digits == "0";
    if (field.precision == 0 && zero_value)
        digits.clear(); // printf prints no digits for 0 at precision 0
    if (field.precision > static_cast<int>(digits.size()))
        digits.insert(0, field.precision - digits.size(), '0');
    std::string prefix;
    if (conversion == 'd') {
        if (field.plus)
            prefix = "+";
        else if (field.space)
            prefix = " ";
    } else if (field.alternate && !zero_value) {
        prefix = conversion == 'x' ? "0x" : "0X";
    }
    const size_t body = prefix.size() + digits.size();
    const size_t pad = field.width > static_cast<int>(body) ? field.width - body : 0;
    if (field.left)
        return prefix + digits + std::string(pad, ' ');
    // Zeros go between prefix and digits: 10 under "#06" in lower-case hex gives "0x000a". A left
    // flag has already returned, and so overrides zero padding.
    if (field.zero && field.precision < 0)
        return prefix + std::string(pad, '0') + digits;
    return std::string(pad, ' ') + prefix + digits;
}

} // namespace

std::string format_clipboard_text(COLORREF color, std::string_view format, bool hex) {
    // COLORREF holds red in the lowest byte: 0x00C08040 gives red 64, green 128 and blue 192.
    const unsigned red = color & 0xFF, green = (color >> 8) & 0xFF, blue = (color >> 16) & 0xFF;
    std::string out;
    size_t segment = 0; // start of the text not yet output
    size_t percent = 0; // where the open conversion began
    bool in_conversion = false;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (!in_conversion) {
            if (c == '%') {
                in_conversion = true;
                percent = i;
            }
            continue;
        }
        if (c == '%') {
            // "%%", whatever stood between the two signs is dropped.
            out.append(format.substr(segment, percent - segment));
            out.push_back('%');
            segment = i + 1;
            in_conversion = false;
            continue;
        }
        unsigned value;
        switch (c) {
        case 'r':
        case 'R':
            value = red;
            break;
        case 'g':
        case 'G':
            value = green;
            break;
        case 'b':
        case 'B':
            value = blue;
            break;
        default:
            // Continues the outer loop, so value is read only after a channel letter has set it.
            continue; // part of the flags, width and precision
        }
        out.append(format.substr(segment, percent - segment));
        const bool upper = c >= 'A' && c <= 'Z';
        const char conversion = !hex ? 'd' : upper ? 'X' : 'x';
        // The field excludes the percent sign and the letter. In "%dr" it is "d", which does not
        // parse, so "%dr" is copied as it stands.
        if (auto field = parse_field(format.substr(percent + 1, i - percent - 1)))
            out += format_int(value, *field, conversion);
        else
            out.append(format.substr(percent, i + 1 - percent));
        segment = i + 1;
        in_conversion = false;
    }
    // Also covers a conversion never closed: segment still lies at or before its percent sign, so
    // "100%" comes out whole.
    out.append(format.substr(segment));
    return out;
}

} // namespace dw::app
