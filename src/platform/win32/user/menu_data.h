// Menus as the menu functions keep them: a table of menus behind opaque
// HMENU handles, each a list of items. Shared by the files of the menu code
// (menu_*.cpp) only.
#pragma once

#include "win32/menus.h"
#include "win32/user.h"

#include <string>
#include <vector>

namespace dw::user::menu {

// The item bits that Win32 keeps per item; everything else a caller passes
// (MF_BYPOSITION, MF_APPEND …) only steers the call.
inline constexpr UINT kItemBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP |
                                  MF_MENUBARBREAK | MF_MENUBREAK | MF_SEPARATOR | MF_DEFAULT |
                                  MF_HELP;

struct Item {
    UINT flags = 0; // kItemBits
    UINT id = 0;
    HMENU submenu = nullptr; // MF_POPUP items only
    std::string text;        // "Text\tAccelerator"; empty for separators

    bool separator() const { return (flags & MF_SEPARATOR) != 0; }
    bool popup() const { return (flags & MF_POPUP) != 0 && submenu; }
    // Greyed or disabled: highlighted but never chosen.
    bool inert() const { return (flags & (MF_GRAYED | MF_DISABLED)) != 0; }
};

struct Menu {
    std::vector<Item> items;
    bool popup = true;
    HWND system_of = nullptr; // the window whose system menu this is
};

// The menu behind a handle; nullptr for null, stale or made-up handles.
Menu* find(HMENU menu);
// As find, setting ERROR_INVALID_MENU_HANDLE when there is none.
Menu* find_or_fail(HMENU menu);
HMENU create(bool popup);

// The item that (position, MF_BYCOMMAND/MF_BYPOSITION) names. By command the
// search goes depth first into submenus, as Win32's does, and *owner is the
// menu that holds the item.
Item* find_item(HMENU menu, UINT position, UINT flags, HMENU* owner = nullptr,
                size_t* index = nullptr);

// The character that '&' marks in an item's text, upper-cased; 0 for none.
unsigned char mnemonic_of(const std::string& text);

inline constexpr DWORD kErrorInvalidMenuHandle = 1401;
inline constexpr DWORD kErrorPopupAlreadyActive = 1446;

} // namespace dw::user::menu
