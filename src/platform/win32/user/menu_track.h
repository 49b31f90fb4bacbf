// The modal loop that runs a popup menu (TrackPopupMenu and the system
// menu): input goes to the menu, everything else is dispatched as usual.
#pragma once

#include "menu_data.h"

namespace dw::user::menu {

struct TrackRequest {
    HMENU menu = nullptr;
    UINT flags = 0; // TPM_*
    POINT anchor{0, 0};
    HWND owner = nullptr;
    const RECT* exclude = nullptr;
    bool system = false;       // a window's system menu: WM_SYSCOMMAND, MF_SYSMENU
    bool select_first = false; // opened from the keyboard: the first item starts highlighted
};

// Runs the menu until an item is chosen or the menu is dismissed. Returns
// false (with the last error set) when it could not run; chosen is the
// command, 0 when dismissed. The command is posted unless TPM_RETURNCMD.
bool track(const TrackRequest& request, UINT& chosen);

} // namespace dw::user::menu
