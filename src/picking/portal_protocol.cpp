#include "picking/portal_protocol.h"

#include <cmath>

namespace dw::app {

namespace {
BYTE portal_channel(double v) {
    if (!(v > 0.0))
        return 0;
    if (v >= 1.0)
        return 255;
    return static_cast<BYTE>(std::lround(v * 255.0));
}
} // namespace

std::string portal_request_path(std::string_view unique_name, std::string_view token) {
    if (unique_name.starts_with(':'))
        unique_name.remove_prefix(1);
    std::string sender(unique_name);
    for (char& c : sender)
        if (c == '.')
            c = '_';
    return std::string(kPortalPath) + "/request/" + sender + "/" + std::string(token);
}

bool portal_error_means_no_picker(std::string_view error_name) {
    // No owner of the portal's name that the bus could start, or a portal
    // too old for PickColor, or one that offers no screenshots at all.
    constexpr std::string_view kMissing[] = {
        "org.freedesktop.DBus.Error.ServiceUnknown", "org.freedesktop.DBus.Error.NameHasNoOwner",
        "org.freedesktop.DBus.Error.UnknownMethod",  "org.freedesktop.DBus.Error.UnknownInterface",
        "org.freedesktop.DBus.Error.UnknownObject",
    };
    for (std::string_view name : kMissing)
        if (error_name == name)
            return true;
    // The bus knew of a portal but could not start it.
    return error_name.starts_with("org.freedesktop.DBus.Error.Spawn.");
}

COLORREF portal_color(double red, double green, double blue) {
    return RGB(portal_channel(red), portal_channel(green), portal_channel(blue));
}

} // namespace dw::app
