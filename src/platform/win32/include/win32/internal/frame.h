// The seam between the window frame (user/) and the system menu (the menu
// code): the frame decides when the menu opens, the menu code runs it.
#pragma once

#include "win32/types.h"

namespace dw::user {

// Opens the system menu of hwnd at a screen point and runs it; the chosen
// command arrives as WM_SYSCOMMAND. from_keyboard: opened by Alt+Space.
using SystemMenuHandler = void (*)(HWND hwnd, POINT screen, bool from_keyboard);
void set_system_menu_handler(SystemMenuHandler handler);

} // namespace dw::user
