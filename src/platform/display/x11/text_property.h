// UTF-8 to and from the older text types of X (ICCCM): STRING, which is
// Latin-1, and COMPOUND_TEXT, through Xlib's own conversions. The program
// never sets a locale, so Xlib converts in the C locale, whose STRING is
// Latin-1. UTF8_STRING needs no conversion and never comes here.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <optional>
#include <string>
#include <string_view>

namespace dw::display::x11 {

struct PropertyText {
    Atom type = None;
    std::string bytes;
    // False when characters that the type lacks became '?' (STRING) or were
    // left out (COMPOUND_TEXT has no controls but tab and newline).
    bool exact = true;
};

// UTF-8 text as STRING (XStringStyle) or COMPOUND_TEXT (XCompoundTextStyle);
// nothing when Xlib cannot convert.
std::optional<PropertyText> to_property_text(::Display* dpy, std::string_view utf8,
                                             XICCEncodingStyle style);

// The UTF-8 text of a STRING or COMPOUND_TEXT property's bytes; nothing
// when Xlib cannot convert (it has no converter for other types).
std::optional<std::string> from_property_text(::Display* dpy, Atom type, std::string_view bytes);

} // namespace dw::display::x11
