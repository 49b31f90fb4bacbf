// The system's own window classes, registered once per process before the
// first window is created (as Win32 has them from the start).
#pragma once

#include "win32/user.h"

namespace dw::controls {
void register_button();   // "Button"
void register_static();   // "Static"
void register_edit();     // "Edit"
void register_trackbar(); // "msctls_trackbar32"
void register_updown();   // "msctls_updown32"
void register_tooltips(); // "tooltips_class32"
} // namespace dw::controls

namespace dw::user {
// Registers one of the system's own classes: no module, global, an arrow
// (or the given) cursor, the given bytes of window extra.
void register_system_class(const char* name, WNDPROC proc, UINT style, int window_extra = 0,
                           LPCSTR cursor = IDC_ARROW);

void register_dialog_class(); // "#32770"
void register_menu_class();   // "#32768"
// Registers every class above, once.
void register_standard_classes();
} // namespace dw::user
