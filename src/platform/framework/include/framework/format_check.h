// The check that keeps printf-style formats of the framework safe: a format
// is used only when every conversion in it matches the type of the argument
// it consumes, in number and in kind. CString::Format runs the check at
// compile time on its literal format (a format that is not a constant does
// not compile), and at run time on a format loaded from the string table, so
// that no format reaches vsnprintf unchecked. "%n" and "*" are never allowed.
#pragma once

#include <cstddef>
#include <type_traits>

class CString;

namespace dw::afx {

enum class ArgKind : unsigned char {
    Int,       // int and everything that promotes to it
    UInt,      // unsigned int
    Long,      // long
    ULong,     // unsigned long (size_t on this system)
    LongLong,  // long long
    ULongLong, // unsigned long long
    Double,    // float and double
    String,    // char*, const char*, CString
    Pointer,   // any other pointer
    Other,     // anything printf cannot take
};

// The kind of an argument after the default argument promotions.
template <class T> constexpr ArgKind arg_kind() {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_enum_v<U>)
        return arg_kind<std::underlying_type_t<U>>();
    else if constexpr (std::is_same_v<U, bool> || std::is_same_v<U, char> ||
                       std::is_same_v<U, signed char> || std::is_same_v<U, unsigned char> ||
                       std::is_same_v<U, short> || std::is_same_v<U, unsigned short> ||
                       std::is_same_v<U, int>)
        return ArgKind::Int;
    else if constexpr (std::is_same_v<U, unsigned>)
        return ArgKind::UInt;
    else if constexpr (std::is_same_v<U, long>)
        return ArgKind::Long;
    else if constexpr (std::is_same_v<U, unsigned long>)
        return ArgKind::ULong;
    else if constexpr (std::is_same_v<U, long long>)
        return ArgKind::LongLong;
    else if constexpr (std::is_same_v<U, unsigned long long>)
        return ArgKind::ULongLong;
    else if constexpr (std::is_same_v<U, float> || std::is_same_v<U, double>)
        return ArgKind::Double;
    else if constexpr (std::is_same_v<U, CString> || std::is_same_v<std::decay_t<U>, char*> ||
                       std::is_same_v<std::decay_t<U>, const char*>)
        return ArgKind::String;
    else if constexpr (std::is_pointer_v<std::decay_t<U>>)
        return ArgKind::Pointer;
    else
        return ArgKind::Other;
}

namespace detail {

constexpr bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Whether an integer argument of kind k fits a conversion with the given
// length modifier: 0 none (and hh, h, which take an int), 'l', 'L' (ll), 'z'.
constexpr bool integer_fits(ArgKind k, char length) {
    switch (length) {
    case 0:
        return k == ArgKind::Int || k == ArgKind::UInt;
    case 'l':
    case 'z':
        return k == ArgKind::Long || k == ArgKind::ULong;
    case 'L':
        return k == ArgKind::LongLong || k == ArgKind::ULongLong;
    default:
        return false;
    }
}

} // namespace detail

// True when format's conversions take exactly the arguments of kinds[0..count).
constexpr bool format_matches(const char* format, const ArgKind* kinds, size_t count) {
    if (!format)
        return false;
    size_t next = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%')
            continue;
        ++p;
        if (*p == '%')
            continue;
        while (*p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '0')
            ++p;
        while (detail::is_digit(*p))
            ++p;
        if (*p == '.') {
            ++p;
            while (detail::is_digit(*p))
                ++p;
        }
        char length = 0;
        if (*p == 'h') {
            ++p;
            if (*p == 'h')
                ++p;
        } else if (*p == 'l') {
            ++p;
            length = 'l';
            if (*p == 'l') {
                ++p;
                length = 'L';
            }
        } else if (*p == 'z') {
            ++p;
            length = 'z';
        }
        if (next >= count)
            return false;
        const ArgKind k = kinds[next++];
        switch (*p) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
        case 'o':
            if (!detail::integer_fits(k, length))
                return false;
            break;
        case 'c':
            if (length || !detail::integer_fits(k, 0))
                return false;
            break;
        case 's':
            if (length || k != ArgKind::String)
                return false;
            break;
        case 'p':
            if (length || (k != ArgKind::Pointer && k != ArgKind::String))
                return false;
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
            if (length || k != ArgKind::Double)
                return false;
            break;
        default: // '*', 'n', an unknown letter or the end of the text
            return false;
        }
    }
    return next == count;
}

// Reached only when a literal format does not match its arguments; being
// no constant expression, it turns the mismatch into a compile error here.
void format_does_not_match_its_arguments();

// A format checked against the argument types Args at compile time.
template <class... Args> class CheckedFormat {
  public:
    consteval CheckedFormat(const char* format) : m_text(format) {
        constexpr ArgKind kinds[sizeof...(Args) + 1] = {arg_kind<Args>()..., ArgKind::Other};
        if (!format_matches(format, kinds, sizeof...(Args)))
            format_does_not_match_its_arguments();
    }
    const char* text() const { return m_text; }

  private:
    const char* m_text;
};

} // namespace dw::afx
