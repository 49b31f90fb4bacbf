// Factory of the program: it runs on the X server named by $DISPLAY.
#include "display/x11.h"

namespace dw::display {
std::unique_ptr<Display> create_default() {
    return create_x11_display(nullptr);
}
} // namespace dw::display
