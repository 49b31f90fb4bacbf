// CMenu over the layer's menus.
#include "framework/afxwin.h"

#include "handle_maps.h"

namespace maps = dw::afx::maps;

// Both handles start null and are set and cleared together by Attach and Detach; m_hRegistered
// remembers the key this object has in the handle map.
CMenu::CMenu() : m_hMenu(nullptr), m_hRegistered(nullptr) {}

// Destroys a menu that is still attached, so a caller that wants to keep the handle must call
// Detach first.
CMenu::~CMenu() {
    DestroyMenu();
    // DestroyMenu has already unregistered an attached menu; this catches an object whose m_hMenu
    // is null while its map entry remains.
    if (m_hRegistered)
        maps::detach_menu(m_hRegistered, this);
}

CMenu* CMenu::FromHandle(HMENU menu) {
    if (!menu)
        return nullptr;
    if (CMenu* owned = maps::menu(menu))
        return owned;
    return maps::temporary_menu(menu);
}

BOOL CMenu::Attach(HMENU menu) {
    // One menu per object and one object per menu; a null handle from a failed create or load also
    // ends here as FALSE.
    if (!menu || m_hMenu || maps::menu(menu))
        return FALSE;
    m_hMenu = m_hRegistered = menu;
    maps::attach_menu(menu, this);
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU menu = m_hMenu;
    if (m_hRegistered)
        maps::detach_menu(m_hRegistered, this);
    m_hMenu = m_hRegistered = nullptr;
    return menu;
}

BOOL CMenu::CreateMenu() {
    return Attach(::CreateMenu());
}
BOOL CMenu::CreatePopupMenu() {
    return Attach(::CreatePopupMenu());
}
BOOL CMenu::LoadMenu(UINT id) {
    return LoadMenu(MAKEINTRESOURCEA(id));
}
BOOL CMenu::LoadMenu(LPCSTR name) {
    return Attach(::LoadMenuA(AfxGetResourceHandle(), name));
}
BOOL CMenu::DestroyMenu() {
    // Detach runs first, so the map entry is gone before the handle becomes invalid.
    return m_hMenu ? ::DestroyMenu(Detach()) : FALSE;
}

CMenu* CMenu::GetSubMenu(int position) const {
    return FromHandle(::GetSubMenu(m_hMenu, position));
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, LPCSTR text) {
    return ::AppendMenuA(m_hMenu, flags, id, text);
}

BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR id, LPCSTR text) {
    return ::InsertMenuA(m_hMenu, position, flags, id, text);
}

BOOL CMenu::DeleteMenu(UINT position, UINT flags) {
    return ::DeleteMenu(m_hMenu, position, flags);
}
BOOL CMenu::RemoveMenu(UINT position, UINT flags) {
    // Unlike DeleteMenu, this leaves a submenu opened by the item alive.
    return ::RemoveMenu(m_hMenu, position, flags);
}

UINT CMenu::EnableMenuItem(UINT item, UINT enable) {
    // The call's -1 for a missing item becomes 0xFFFFFFFF.
    return static_cast<UINT>(::EnableMenuItem(m_hMenu, item, enable));
}

UINT CMenu::CheckMenuItem(UINT item, UINT check) {
    return static_cast<UINT>(::CheckMenuItem(m_hMenu, item, check));
}

int CMenu::GetMenuItemCount() const {
    return ::GetMenuItemCount(m_hMenu);
}
UINT CMenu::GetMenuItemID(int position) const {
    return ::GetMenuItemID(m_hMenu, position);
}

int CMenu::GetMenuString(UINT item, LPSTR buffer, int size, UINT flags) const {
    return ::GetMenuStringA(m_hMenu, item, buffer, size, flags);
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
    // With no buffer the call only returns the text's length.
    const int length = ::GetMenuStringA(m_hMenu, item, nullptr, 0, flags);
    if (length <= 0) {
        text.Empty();
        return 0;
    }
    // The size counts the terminating null: a text of 4 characters passes 5.
    const int copied = ::GetMenuStringA(m_hMenu, item, text.GetBuffer(length), length + 1, flags);
    text.ReleaseBuffer(copied);
    return copied;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect) {
    // With TPM_RETURNCMD in flags, the result is the chosen command's id, not a success flag.
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : nullptr, rect);
}
