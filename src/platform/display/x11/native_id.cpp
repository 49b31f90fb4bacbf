// How other programs of the desktop name a surface: "x11:" and the X
// window's id in hex, the form desktop portals take for a parent window.
#include "x11_display.h"

#include <charconv>

namespace dw::display::x11 {

std::string X11Display::native_id(SurfaceId id) {
    const Surface* s = find(id);
    if (!s || !alive())
        return {};
    char hex[2 * sizeof(Window) + 1];
    const auto end = std::to_chars(hex, hex + sizeof hex, s->window, 16).ptr;
    return "x11:" + std::string(hex, end);
}

} // namespace dw::display::x11
