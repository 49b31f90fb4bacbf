// The popup menu window, class "#32768": one menu shown in one topmost
// popup, laid out and painted in the classic look. The tracking loop
// (menu_track.cpp) drives it; the window itself only paints.
#pragma once

#include "menu_data.h"

namespace dw::user::menu {

// A hidden popup window for menu, owned by owner, laid out for its items;
// nullptr when it could not be created.
HWND create_popup(HMENU menu, HWND owner, bool system);
// Places the popup as TrackPopupMenu's alignment flags say, with x, y the
// anchor, kept inside the work area (flipped to the other side of the
// anchor when it would leave it), and shows it without activating it.
void show_popup(HWND popup, POINT anchor, UINT flags, const RECT* exclude);
// Shows a submenu's popup beside the parent popup's item (screen rectangle).
void show_submenu(HWND popup, const RECT& parent_item);

HMENU popup_menu(HWND popup);
// The item under a screen point; -1 outside the items (on the border, or
// outside the window).
int popup_item_at(HWND popup, POINT screen);
bool popup_contains(HWND popup, POINT screen);
RECT popup_item_screen_rect(HWND popup, int index);
int popup_highlight(HWND popup);
void popup_set_highlight(HWND popup, int index);
// Lays the popup out again after its menu changed (WM_INITMENUPOPUP).
void popup_relayout(HWND popup);

} // namespace dw::user::menu
