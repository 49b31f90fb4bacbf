/*
 * Converts text between Windows-1252, UTF-8 and Latin-1, one character at a time. Conversions to
 * and from UTF-8 go through a Unicode code point, and one 32-entry table serves both directions,
 * so the two stay inverse to each other. Nothing fails: whatever the target encoding cannot hold
 * becomes '?', and malformed UTF-8 ends up as '?' too.
 */
#include "cp1252.h"

namespace dw::display::x11 {

namespace {
// Bytes 0x80-0x9F; the rest of the code page is Latin-1.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// U+20AC takes the three-byte branch and gives E2 82 AC.
void append_utf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[i]; malformed input yields U+FFFD and
// advances by one byte so that decoding always makes progress.
char32_t next_utf8(std::string_view text, size_t& i) {
    const unsigned char c = text[i];
    if (c < 0x80) {
        ++i;
        return c;
    }
    const int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 0;
    // A sequence cut off by the end of the text counts as malformed, so the loop below never reads
    // past it.
    if (extra == 0 || i + extra >= text.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t u = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const unsigned char cc = text[i + k];
        if ((cc & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so the byte that broke the sequence is decoded
            // afresh: E2 41 42 gives U+FFFD, then 'A' and 'B'.
            ++i;
            return 0xFFFD;
        }
        u = (u << 6) | (cc & 0x3F);
    }
    // The smallest code point each length may carry, indexed by extra. C0 AF would decode to 0x2F,
    // below 0x80, and is refused as overlong; surrogates and values past U+10FFFF are refused as
    // well.
    static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    if (u < kMin[extra] || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += extra + 1;
    return u;
}
} // namespace

char32_t cp1252_to_unicode(unsigned char c) {
    return c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : c;
}

// U+0000 also yields 0, so callers must tell a real NUL from a missing character themselves.
unsigned char unicode_to_cp1252(char32_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<unsigned char>(u);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u)
            return static_cast<unsigned char>(0x80 + i);
    return 0;
}

std::string cp1252_to_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (unsigned char c : text)
        append_utf8(out, cp1252_to_unicode(c));
    return out;
}

std::string utf8_to_cp1252(std::string_view text) {
    std::string out;
    // Each step consumes at least one byte and appends exactly one, so the result never outgrows
    // the input.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const char32_t u = next_utf8(text, i);
        const unsigned char c = unicode_to_cp1252(u);
        out += (c || u == 0) ? static_cast<char>(c) : '?';
    }
    return out;
}

std::string cp1252_to_latin1(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (cp1252_to_unicode(static_cast<unsigned char>(c)) > 0xFF)
            c = '?';
    return out;
}

std::string latin1_to_cp1252(std::string_view text) {
    std::string out(text);
    // Latin-1 bytes 0x80-0x9F are C1 controls; only the five that the table maps to themselves
    // survive.
    for (char& c : out)
        if (!unicode_to_cp1252(static_cast<unsigned char>(c)) && c != 0)
            c = '?';
    return out;
}

// True exactly when cp1252_to_latin1 would return the text unchanged.
bool is_latin1_compatible(std::string_view text) {
    for (unsigned char c : text)
        if (cp1252_to_unicode(c) > 0xFF)
            return false;
    return true;
}

} // namespace dw::display::x11
