// The program's use of the desktop's display, which the layer otherwise
// begins on first need and never ends. A program's entry point begins it
// first, so that a program without a display says so before it does
// anything else, and ends it last.
#pragma once

namespace dw::user {

// Connects to the display now; without one the program says so and ends.
void connect_display();
// Ends the program's use of the display: pending output reaches it, the
// program's hotkeys are released, and its clipboard text goes to the
// desktop's clipboard manager, so that a copy outlives the program.
void shut_down_display();

} // namespace dw::user
