// links: dw_win32
// The ANSI code page on any input: characters and bytes map onto each other
// one to one, text converts to UTF-8 and back unchanged, what the page lacks
// becomes the default character and is reported, and the case-insensitive
// order that registry names and registered messages sort by is a strict
// weak order that agrees with the upper-case folding.
#include "win32/internal/cp1252.h"
#include "win32/internal/utf8.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace dw;

void require(bool condition) {
    if (!condition)
        std::abort();
}

int sign(int v) {
    return (v > 0) - (v < 0);
}

std::string folded(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(cp1252::to_upper(static_cast<unsigned char>(c)));
    return out;
}

// Characters drawn from the input: a byte picks a range, the next ones the
// character in it, so that the page's own characters come up often.
std::u32string characters(const uint8_t* data, size_t size) {
    std::u32string out;
    for (size_t i = 0; i + 2 < size && out.size() < 256; i += 3) {
        const char32_t low = data[i + 1] | static_cast<char32_t>(data[i + 2]) << 8;
        switch (data[i] & 3) {
        case 0: // a byte's own character
            out += cp1252::to_unicode(data[i + 1]);
            break;
        case 1: // near the page's characters of 0x80..0x9F
            out += 0x2000 + (low & 0x1FF);
            break;
        case 2: // anywhere below U+10000, surrogates included
            out += low;
            break;
        default:
            out += low | static_cast<char32_t>(data[i] >> 2) << 16;
            break;
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Unicode to the page: a character it has comes back from its byte, and
    // text of such characters converts to ANSI without loss and back.
    std::string utf8;
    std::string expected;
    bool representable = true;
    for (char32_t cp : characters(data, size)) {
        const auto byte = cp1252::from_unicode(cp);
        if (byte)
            require(cp1252::to_unicode(*byte) == cp);
        const bool carried = cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
        if (!carried)
            continue; // UTF-8 cannot hold it: the encoder writes U+FFFD
        utf8::append(utf8, cp);
        representable = representable && byte.has_value();
        expected += byte ? static_cast<char>(*byte) : cp1252::kDefaultChar;
    }
    bool lost = false;
    const std::string ansi = cp1252::from_utf8(utf8, &lost);
    require(ansi == expected && lost == !representable);
    if (representable)
        require(cp1252::to_utf8(ansi) == utf8);

    // The page to Unicode: any ANSI text survives, and decodes one
    // character per byte.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string as_utf8 = cp1252::to_utf8(text);
    bool lost_back = false;
    require(cp1252::from_utf8(as_utf8, &lost_back) == text && !lost_back);
    size_t count = 0;
    for (size_t i = 0; i < as_utf8.size(); ++count)
        require(utf8::next(as_utf8, i) ==
                cp1252::to_unicode(static_cast<unsigned char>(text[count])));
    require(count == text.size());

    // The order of names: three names split from the input.
    const size_t cut1 = size / 3, cut2 = 2 * size / 3;
    const std::string_view a = text.substr(0, cut1), b = text.substr(cut1, cut2 - cut1),
                           c = text.substr(cut2);
    const int ab = sign(cp1252::compare_no_case(a, b)), ba = sign(cp1252::compare_no_case(b, a));
    const int bc = sign(cp1252::compare_no_case(b, c)), ac = sign(cp1252::compare_no_case(a, c));
    require(ab == -ba);
    require(cp1252::compare_no_case(a, a) == 0);
    require(cp1252::equal_no_case(a, b) == (folded(a) == folded(b)));
    require(cp1252::equal_no_case(a, folded(a)));
    if (ab <= 0 && bc <= 0)
        require(ac <= 0 && (ac < 0 || (ab == 0 && bc == 0)));
    // Folding is idempotent, and lower-case letters have no other capital.
    for (char ch : text) {
        const unsigned char up = cp1252::to_upper(static_cast<unsigned char>(ch));
        require(cp1252::to_upper(up) == up);
        require(cp1252::is_undefined(up) == cp1252::is_undefined(static_cast<unsigned char>(ch)));
    }
    return 0;
}
