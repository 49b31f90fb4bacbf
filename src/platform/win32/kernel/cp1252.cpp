/*
 * Converts text between Windows-1252 bytes and UTF-8, and compares such bytes without regard to
 * case. Both directions pass through one Unicode code point at a time and keep no state between
 * calls. Case folding follows this code page, not the locale.
 */
#include "win32/internal/cp1252.h"

#include "win32/internal/utf8.h"

namespace dw::cp1252 {

std::optional<unsigned char> from_unicode(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<unsigned char>(cp);
    // The table index is the byte's distance from 0x80, so a match at index 2 gives 0x82.
    for (int i = 0; i < 32; ++i)
        if (detail::kHigh[i] == cp)
            return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

std::string to_utf8(std::string_view ansi) {
    std::string out;
    out.reserve(ansi.size());
    for (char c : ansi)
        utf8::append(out, to_unicode(static_cast<unsigned char>(c)));
    return out;
}

std::string from_utf8(std::string_view text, bool* lost) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        // next moves i past what it read; the loop has no other step.
        const std::optional<unsigned char> c = from_unicode(utf8::next(text, i));
        // The flag is set but not cleared here, so the caller must initialise it.
        if (!c && lost)
            *lost = true;
        out += c ? static_cast<char>(*c) : kDefaultChar;
    }
    return out;
}

bool is_undefined(unsigned char c) {
    return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

unsigned char to_upper(unsigned char c) {
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 32);
    // à..þ except ÷ fold onto À..Þ; š, œ, ž and ÿ have their capitals in 0x80..0x9F.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<unsigned char>(c - 32);
    switch (c) {
    case 0x9A:
        return 0x8A;
    case 0x9C:
        return 0x8C;
    case 0x9E:
        return 0x8E;
    case 0xFF:
        return 0x9F;
    default:
        return c;
    }
}

int compare_no_case(std::string_view a, std::string_view b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        // Going through unsigned char keeps bytes from 0x80 up above ASCII.
        const int ca = to_upper(static_cast<unsigned char>(a[i]));
        const int cb = to_upper(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca - cb;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

} // namespace dw::cp1252
