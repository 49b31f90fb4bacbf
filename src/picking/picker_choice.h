// Which source picks the colours on this desktop: the screen sampler where
// programs may read the screen (X11), and the desktop portal's colour
// picker in a Wayland session, where they may not (XWayland's root window
// reads black outside the program's own windows). DYEWELL_PICKER ("x11"
// or "portal") has the last word.
#pragma once

namespace dw::app {

enum class Picker { Screen, Portal };

// The choice from the environment's values (null when unset): the session
// is Wayland's when WAYLAND_DISPLAY is set and not empty, or when
// XDG_SESSION_TYPE is "wayland". A DYEWELL_PICKER of any other value than
// the two is ignored.
Picker choose_picker(const char* dyewell_picker, const char* wayland_display,
                     const char* session_type);

} // namespace dw::app
