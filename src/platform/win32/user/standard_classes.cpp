#include "win32/internal/standard_classes.h"

#include <initializer_list>

// While the controls are being written in parallel, a class whose file is
// not there yet is simply not registered (weak references).
namespace dw::controls {
__attribute__((weak)) void register_button();
__attribute__((weak)) void register_static();
__attribute__((weak)) void register_edit();
__attribute__((weak)) void register_trackbar();
__attribute__((weak)) void register_updown();
__attribute__((weak)) void register_tooltips();
} // namespace dw::controls
namespace dw::user {
__attribute__((weak)) void register_dialog_class();
__attribute__((weak)) void register_menu_class();

void register_standard_classes() {
    static bool done = false;
    if (done)
        return;
    done = true;
    for (void (*f)() : {&controls::register_button, &controls::register_static, &controls::register_edit,
                        &controls::register_trackbar, &controls::register_updown,
                        &controls::register_tooltips, &register_dialog_class, &register_menu_class})
        if (f)
            f();
}
} // namespace dw::user
