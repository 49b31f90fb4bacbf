// links: dw_win32
// The UTF-8 decoder and the code page's conversions on any bytes: no crash,
// output bounded by the input, well-formed text decoded as the C library's
// strict decoder decodes it and re-encoded to itself, malformed text read
// byte for byte as Windows-1252, and ANSI text surviving a round trip.
#include "win32/internal/utf8.h"
#include "win32/internal/cp1252.h"

#include <iconv.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

// The C library's UTF-8 decoder, which refuses what RFC 3629 refuses.
std::optional<std::u32string> strict_decode(std::string_view text) {
    static const iconv_t cd = iconv_open("UTF-32LE", "UTF-8");
    require(cd != reinterpret_cast<iconv_t>(-1));
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string raw(text.size() * 4, '\0'); // one character per byte at most
    char* in = const_cast<char*>(text.data());
    char* out = raw.data();
    size_t in_left = text.size(), out_left = raw.size();
    if (!text.empty() && iconv(cd, &in, &in_left, &out, &out_left) == static_cast<size_t>(-1))
        return std::nullopt;
    std::u32string decoded;
    for (size_t i = 0; i + 4 <= raw.size() - out_left; i += 4) {
        const auto* b = reinterpret_cast<const unsigned char*>(raw.data() + i);
        decoded += static_cast<char32_t>(b[0] | b[1] << 8 | b[2] << 16 | b[3] << 24);
    }
    return decoded;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::u32string decoded;
    std::string encoded;
    for (size_t i = 0; i < text.size();) {
        const size_t before = i;
        const char32_t cp = dw::utf8::next(text, i);
        require(i > before && i <= text.size());
        require(cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF));
        decoded += cp;
        dw::utf8::append(encoded, cp);
    }
    require(encoded.size() <= 3 * text.size());

    // Well-formed text decodes as the C library decodes it and re-encodes
    // to itself; in malformed text each bad byte grows into a character.
    if (const auto strict = strict_decode(text))
        require(*strict == decoded && encoded == text);
    else
        require(encoded.size() > text.size());
    require(strict_decode(encoded) == decoded);

    // One ANSI byte per character, and the ANSI text survives UTF-8; when no
    // character was lost, it spells the same characters.
    bool lost = false;
    const std::string ansi = dw::cp1252::from_utf8(text, &lost);
    require(ansi.size() == decoded.size());
    const std::string back = dw::cp1252::to_utf8(ansi);
    bool lost_again = false;
    require(dw::cp1252::from_utf8(back, &lost_again) == ansi && !lost_again);
    require(lost || back == encoded);

    // The input taken as ANSI survives as well.
    require(dw::cp1252::from_utf8(dw::cp1252::to_utf8(text)) == text);
    return 0;
}
