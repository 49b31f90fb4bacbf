// The menu table and the functions that build, change and read menus.
#include "menu_data.h"

#include "win32/internal/cp1252.h"
#include "win32/internal/handle_table.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace dw::user::menu {

namespace {

// A stale menu handle fails instead of reaching the menu that took its
// slot; the table's tag keeps a window or GDI handle from passing for one.
HandleTable<std::unique_ptr<Menu>>& menus() {
    // The table is built on the first call, so a menu function that runs during another file's
    // static initialisation still finds it ready. It owns the Menu objects, and handles are only
    // keys into it.
    static HandleTable<std::unique_ptr<Menu>> table(HandleTag::Menu);
    return table;
}

void destroy(HMENU handle, int depth) {
    if (depth > 64)
        return;
    // Taking the menu out of the table first, with the depth bound, stops
    // a menu that is its own descendant from looping.
    std::optional<std::unique_ptr<Menu>> m = menus().take(reinterpret_cast<uintptr_t>(handle));
    // A submenu hung under two items is freed through the first one; the second take finds nothing
    // and ends here.
    if (!m)
        return;
    // The local still owns the menu after it has left the table, so its item list stays valid
    // throughout the recursion and is freed on return.
    for (const Item& item : (*m)->items)
        if (item.flags & MF_POPUP)
            destroy(item.submenu, depth + 1);
}

// Walks the items in order and enters each submenu as it is met, so with items {popup holding id
// 5, id 5} a search for 5 returns the inner one. The outputs are written only on a match;
// InsertMenuA relies on its defaults surviving a failed search.
Item* search(HMENU handle, UINT id, HMENU* owner, size_t* index, int depth) {
    Menu* m = find(handle);
    if (!m || depth > 64)
        return nullptr;
    for (size_t i = 0; i < m->items.size(); ++i) {
        Item& item = m->items[i];
        // A popup item is never matched by its own id, only searched. If its submenu has been
        // destroyed, the inner search returns null and the walk goes on with the next item.
        if (item.popup()) {
            if (Item* inner = search(item.submenu, id, owner, index, depth + 1))
                return inner;
        } else if (item.id == id) {
            if (owner)
                *owner = handle;
            if (index)
                *index = i;
            return &item;
        }
    }
    return nullptr;
}

// Builds the item that AppendMenuA and InsertMenuA describe; false for what
// this layer does not draw (bitmaps, owner-drawn items) or a bad submenu.
bool make_item(UINT flags, UINT_PTR id_or_popup, LPCSTR text, Item& out) {
    // Tested before anything is written to the item, so both callers fail with their menu
    // unchanged.
    if (flags & (MF_BITMAP | MF_OWNERDRAW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    out.flags = flags & kItemBits;
    if (flags & MF_SEPARATOR) {
        // Without MF_POPUP the separator never reaches the submenu branch. Its id stays 0 and its
        // text empty, whatever the caller passed.
        out.flags &= ~(MF_POPUP | MF_CHECKED);
        return true;
    }
    if (flags & MF_POPUP) {
        out.submenu = reinterpret_cast<HMENU>(id_or_popup);
        // The submenu must already exist when it is attached. A null or stale handle is refused
        // here with the invalid-handle error, so no popup item is stored with a null submenu.
        if (!find_or_fail(out.submenu))
            return false;
    } else {
        out.id = static_cast<UINT>(id_or_popup);
    }
    if (text)
        out.text = text;
    return true;
}

} // namespace

// The pointer is borrowed and lasts until the menu is destroyed. Adding other menus does not move
// it, because the table holds each Menu through a unique_ptr.
Menu* find(HMENU menu) {
    std::unique_ptr<Menu>* m = menus().find(reinterpret_cast<uintptr_t>(menu));
    return m ? m->get() : nullptr;
}

Menu* find_or_fail(HMENU menu) {
    Menu* m = find(menu);
    if (!m)
        SetLastError(kErrorInvalidMenuHandle);
    return m;
}

HMENU create(bool popup) {
    auto m = std::make_unique<Menu>();
    m->popup = popup;
    return reinterpret_cast<HMENU>(menus().add(std::move(m)));
}

// MF_BYCOMMAND is zero, so the absence of MF_BYPOSITION selects the search by id. The result
// points into the menu's vector: inserting or removing items there invalidates it.
Item* find_item(HMENU menu, UINT position, UINT flags, HMENU* owner, size_t* index) {
    if (flags & MF_BYPOSITION) {
        Menu* m = find(menu);
        if (!m || position >= m->items.size())
            return nullptr;
        if (owner)
            *owner = menu;
        if (index)
            *index = position;
        return &m->items[position];
    }
    return search(menu, position, owner, index, 0);
}

// "Mi&nimize" gives 'N', and "A && &B" skips the doubled ampersand and gives 'B'. The scan stops
// at the tab, so the accelerator text is not considered, and an '&' in last place marks nothing.
unsigned char mnemonic_of(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size() && text[i] != '\t'; ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i; // "&&" is a literal ampersand
            continue;
        }
        return cp1252::to_upper(static_cast<unsigned char>(text[i + 1]));
    }
    return 0;
}

} // namespace dw::user::menu

using namespace dw::user::menu;

HMENU CreateMenu() {
    return create(false);
}

HMENU CreatePopupMenu() {
    return create(true);
}

BOOL IsMenu(HMENU menu) {
    return find(menu) ? TRUE : FALSE;
}

BOOL DestroyMenu(HMENU menu) {
    if (!find_or_fail(menu))
        return FALSE;
    destroy(menu, 0);
    return TRUE;
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id_or_popup, LPCSTR text) {
    Menu* m = find_or_fail(menu);
    Item item;
    // The item is fully built before the list is touched, and the menu is looked up first so that
    // a bad menu handle is the error reported.
    if (!m || !make_item(flags, id_or_popup, text, item))
        return FALSE;
    m->items.push_back(std::move(item));
    return TRUE;
}

BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id_or_popup, LPCSTR text) {
    if (!find_or_fail(menu))
        return FALSE;
    Item item;
    if (!make_item(flags, id_or_popup, text, item))
        return FALSE;
    // By command, the new item goes in front of the match, in whichever submenu holds it, so the
    // target may change from the menu that was passed in.
    HMENU target = menu;
    size_t at = 0;
    if (flags & MF_BYPOSITION) {
        // Past the end (or -1) appends, as Win32 does.
        at = std::min<size_t>(position, find(menu)->items.size());
    } else if (!find_item(menu, position, MF_BYCOMMAND, &target, &at)) {
        // An id of -1 that matches nothing appends to the menu itself: the failed search has left
        // the target alone. Other unknown ids fail.
        if (position != static_cast<UINT>(-1))
            return FALSE;
        at = find(menu)->items.size();
    }
    Menu* m = find(target);
    m->items.insert(m->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    return TRUE;
}

namespace {
BOOL remove_item(HMENU menu, UINT position, UINT flags, bool destroy_submenu) {
    if (!find_or_fail(menu))
        return FALSE;
    HMENU owner = nullptr;
    size_t index = 0;
    if (!find_item(menu, position, flags, &owner, &index))
        return FALSE;
    Menu* m = find(owner);
    // The item is moved out before its slot is erased, because the submenu handle is still needed
    // afterwards for the destroy step.
    Item item = std::move(m->items[index]);
    m->items.erase(m->items.begin() + static_cast<std::ptrdiff_t>(index));
    if (destroy_submenu && (item.flags & MF_POPUP))
        destroy(item.submenu, 0);
    return TRUE;
}
} // namespace

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
    return remove_item(menu, position, flags, true);
}

// The detached submenu stays in the table with its handle valid, so the caller can attach it
// elsewhere and must destroy it otherwise.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
    return remove_item(menu, position, flags, false);
}

HMENU GetSubMenu(HMENU menu, int position) {
    Item* item =
        position >= 0 ? find_item(menu, static_cast<UINT>(position), MF_BYPOSITION) : nullptr;
    return item && item->popup() ? item->submenu : nullptr;
}

int GetMenuItemCount(HMENU menu) {
    Menu* m = find_or_fail(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

// Popup items and missing positions give -1, while a separator gives its stored id, 0.
UINT GetMenuItemID(HMENU menu, int position) {
    Item* item =
        position >= 0 ? find_item(menu, static_cast<UINT>(position), MF_BYPOSITION) : nullptr;
    if (!item || item->popup())
        return static_cast<UINT>(-1);
    return item->id;
}

int GetMenuStringA(HMENU menu, UINT position, LPSTR buffer, int size, UINT flags) {
    if (!find_or_fail(menu))
        return 0;
    Item* item = find_item(menu, position, flags);
    if (!item)
        return 0;
    const int length = static_cast<int>(item->text.size());
    if (!buffer || size <= 0)
        return length;
    // One byte is kept for the terminator: "&Move" (5 characters) with a size of 4 copies min(5,
    // 3) = 3, leaving "&Mo" and returning 3.
    const int n = std::min(length, size - 1);
    std::memcpy(buffer, item->text.data(), static_cast<size_t>(n));
    buffer[n] = 0;
    return n;
}

BOOL EnableMenuItem(HMENU menu, UINT position, UINT enable) {
    if (!find_or_fail(menu))
        return -1;
    // The one flags argument both says how to look the item up and carries its new state.
    Item* item = find_item(menu, position, enable);
    if (!item)
        return -1;
    const UINT old = item->flags & (MF_GRAYED | MF_DISABLED);
    // Both bits are replaced together. MF_ENABLED is zero, so passing it clears them, and the
    // caller gets the previous pair back.
    item->flags = (item->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return static_cast<BOOL>(old);
}

DWORD CheckMenuItem(HMENU menu, UINT position, UINT check) {
    if (!find_or_fail(menu))
        return static_cast<DWORD>(-1);
    Item* item = find_item(menu, position, check);
    if (!item)
        return static_cast<DWORD>(-1);
    // The old check state is returned, 0 or MF_CHECKED, which keeps it distinct from the -1 of a
    // missing item.
    const UINT old = item->flags & MF_CHECKED;
    item->flags = (item->flags & ~MF_CHECKED) | (check & MF_CHECKED);
    return old;
}
