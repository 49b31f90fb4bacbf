#include "text_property.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <vector>

namespace dw::display::x11 {

// A text property holds a list of strings separated by zero bytes, so text
// with zero bytes travels as a list and comes back joined.
std::optional<PropertyText> to_property_text(::Display* dpy, std::string_view utf8,
                                             XICCEncodingStyle style) {
    // Printable ASCII is its own STRING. Xlib's converter would load its
    // locale tables for it (a tenth of a start's CPU, for the title).
    if (style == XStringStyle &&
        std::all_of(utf8.begin(), utf8.end(), [](char c) { return c >= 0x20 && c < 0x7f; }))
        return PropertyText{XA_STRING, std::string(utf8), true};
    std::string text(utf8);
    std::vector<char*> list{text.data()};
    for (char& c : text)
        if (c == 0)
            list.push_back(&c + 1);
    XTextProperty property{};
    const int status = Xutf8TextListToTextProperty(dpy, list.data(), static_cast<int>(list.size()),
                                                   style, &property);
    if (status < 0)
        return std::nullopt;
    PropertyText out;
    out.type = property.encoding;
    out.exact = status == Success;
    if (property.value) {
        out.bytes.assign(reinterpret_cast<const char*>(property.value), property.nitems);
        XFree(property.value);
    }
    return out;
}

std::optional<std::string> from_property_text(::Display* dpy, Atom type, std::string_view bytes) {
    std::string copy(bytes); // Xlib takes a writable pointer
    XTextProperty property{};
    property.value = reinterpret_cast<unsigned char*>(copy.data());
    property.encoding = type;
    property.format = 8;
    property.nitems = copy.size();
    char** list = nullptr;
    int count = 0;
    if (Xutf8TextPropertyToTextList(dpy, &property, &list, &count) < 0)
        return std::nullopt;
    std::string out;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out += '\0';
        out += list[i];
    }
    if (list)
        XFreeStringList(list);
    return out;
}

} // namespace dw::display::x11
