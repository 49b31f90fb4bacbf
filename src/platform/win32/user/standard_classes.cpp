/*
 * Registers the built-in control, dialog and menu classes on the first call; later calls return at
 * once.
 */
#include "win32/internal/standard_classes.h"

namespace dw::user {

void register_system_class(const char* name, WNDPROC proc, UINT style, int window_extra,
                           LPCSTR cursor) {
    WNDCLASSA wc{};
    // CS_GLOBALCLASS makes the class available to every module of the process, not just the
    // registering one.
    wc.style = style | CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = window_extra;
    wc.hCursor = LoadCursorA(nullptr, cursor);
    wc.lpszClassName = name;
    RegisterClassA(&wc); // a second registration fails harmlessly
}

void register_standard_classes() {
    static bool done = false;
    if (done)
        return;
    // Set first, so a nested call would return immediately.
    done = true;
    controls::register_button();
    controls::register_static();
    controls::register_edit();
    controls::register_trackbar();
    controls::register_updown();
    controls::register_tooltips();
    register_dialog_class();
    register_menu_class();
}

} // namespace dw::user
