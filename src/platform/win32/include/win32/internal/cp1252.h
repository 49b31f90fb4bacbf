// Windows-1252, the ANSI code page of the layer: conversion to and from
// UTF-8 for files that people edit, and the case folding that Win32 uses
// for names that compare without regard to case (registry keys and values,
// registered window messages).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dw::cp1252 {

// Every byte maps to one code point; the five bytes that the code page
// leaves undefined map to the C1 controls of the same number, as Win32's
// conversion does, so that every ANSI string survives a round trip.
std::string to_utf8(std::string_view ansi);

// Converts UTF-8 to ANSI. Returns nothing when the text is not valid UTF-8
// or holds a character that the code page cannot represent.
std::optional<std::string> from_utf8(std::string_view utf8);
bool is_valid_utf8(std::string_view text);
// Converts valid UTF-8, with '?' for each character that the page lacks (as
// Win32's best-fit conversion does for characters without a fit).
std::string from_utf8_lossy(std::string_view utf8);

// True for the five bytes that have no character of their own.
bool is_undefined(unsigned char c);

// Upper case of one ANSI character (ASCII and the Latin letters of the page).
unsigned char to_upper(unsigned char c);

// Case-insensitive comparison: <0, 0 or >0.
int compare_no_case(std::string_view a, std::string_view b);
inline bool equal_no_case(std::string_view a, std::string_view b) {
    return compare_no_case(a, b) == 0;
}

} // namespace dw::cp1252
