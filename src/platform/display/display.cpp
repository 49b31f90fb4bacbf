/*
 * Holds the program's one display: current makes it through the linked factory on first use,
 * unless set_current has already put one there, and exits with status 1 if none results.
 */
#include "display/display.h"

#include <cstdio>
#include <cstdlib>

namespace dw::display {

namespace {
std::unique_ptr<Display>& slot() {
    static std::unique_ptr<Display> display;
    return display;
}
} // namespace

Display& current() {
    auto& d = slot();
    if (!d) {
        d = create_default();
        if (!d) {
            std::fputs("dyewell: no display is available\n", stderr);
            std::exit(1);
        }
    }
    return *d;
}

void set_current(std::unique_ptr<Display> display) {
    slot() = std::move(display);
}

} // namespace dw::display
