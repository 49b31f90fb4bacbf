// What the desktop portal's colour picker speaks, as plain functions: where
// the answer to a request will come from, which errors mean that the
// desktop has no picker to ask, and the colour of an answer.
#pragma once

#include "win32/types.h"

#include <string>
#include <string_view>

namespace dw::app {

inline constexpr char kPortalName[] = "org.freedesktop.portal.Desktop";
inline constexpr char kPortalPath[] = "/org/freedesktop/portal/desktop";
inline constexpr char kScreenshotInterface[] = "org.freedesktop.portal.Screenshot";
inline constexpr char kRequestInterface[] = "org.freedesktop.portal.Request";

// The object on which the portal answers the request that a caller of this
// bus name (":1.42") made with this handle_token: portals build it from
// both, so that the caller can listen there before it asks.
std::string portal_request_path(std::string_view unique_name, std::string_view token);

// Whether a D-Bus error in answer to PickColor says that there is nothing
// to ask on this desktop (no portal on the bus, or one without a colour
// picker), as against a picker that failed this once.
bool portal_error_means_no_picker(std::string_view error_name);

// The portal's colour, three channels from 0 to 1, as a COLORREF: each
// rounded to the nearest of 0 to 255, and clamped (a value that is no
// number counts as 0).
COLORREF portal_color(double red, double green, double blue);

} // namespace dw::app
