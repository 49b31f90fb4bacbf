// LoadMenuA: a menu built from a compiled menu template of a module.
#include "menu_data.h"

#include "win32/resources.h"
#include "win32/trace.h"

namespace dw::user::menu {

namespace {

constexpr DWORD kErrorResourceNameNotFound = 1814;

bool fill(HMENU menu, const res::MenuItem* items, UINT count, int depth) {
    if (depth > 32)
        return false; // no real template nests this deep
    for (UINT i = 0; i < count; ++i) {
        const res::MenuItem& t = items[i];
        const char* text = t.text ? t.text : "";
        UINT flags = t.flags & kItemBits;
        if (flags & MF_POPUP) {
            HMENU sub = CreatePopupMenu();
            if (!sub || !fill(sub, t.items, t.item_count, depth + 1) ||
                !AppendMenuA(menu, flags, reinterpret_cast<UINT_PTR>(sub), text)) {
                DestroyMenu(sub);
                return false;
            }
            continue;
        }
        // "MENUITEM SEPARATOR" compiles to an item with no text, id or flags.
        if (!*text && t.id == 0)
            flags |= MF_SEPARATOR;
        if (!AppendMenuA(menu, flags, t.id, text))
            return false;
    }
    return true;
}

} // namespace

} // namespace dw::user::menu

HMENU LoadMenuA(HINSTANCE instance, LPCSTR name) {
    const dw::res::MenuTemplate* t = dw::res::find_menu(instance, name);
    if (!t) {
        SetLastError(dw::user::menu::kErrorResourceNameNotFound);
        return nullptr;
    }
    HMENU menu = CreateMenu();
    if (!menu)
        return nullptr;
    if (!dw::user::menu::fill(menu, t->items, t->item_count, 0)) {
        DW_TRACE(menu, "menu template could not be built");
        DestroyMenu(menu);
        return nullptr;
    }
    return menu;
}
