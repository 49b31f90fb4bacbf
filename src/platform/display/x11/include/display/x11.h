// The X11 display backend, seen without any X type.
#pragma once

#include "display/display.h"

namespace dw::display {

// Connects to the X server named (nullptr: $DISPLAY); nullptr when no server
// answers. One connection serves every surface of the process.
std::unique_ptr<Display> create_x11_display(const char* display_name = nullptr);

} // namespace dw::display
