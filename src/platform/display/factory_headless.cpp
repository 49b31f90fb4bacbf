// Factory of test programs: they run on the headless display.
#include "display/headless.h"

namespace dw::display {
std::unique_ptr<Display> create_default() {
    return std::make_unique<HeadlessDisplay>();
}
} // namespace dw::display
