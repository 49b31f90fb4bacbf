// The start and the end of the program's use of the display.
#include "win32/display_connection.h"

#include "display/display.h"

namespace dw::user {

void connect_display() {
    display::current();
}

void shut_down_display() {
    display::current().shutdown();
}

} // namespace dw::user
