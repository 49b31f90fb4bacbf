// Window classes: registration and lookup.
#include "window.h"

#include "win32/internal/standard_classes.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace dw::user {

namespace {
// Keeps the process-wide table of window classes and answers the Win32 calls that register, remove
// and describe them. A class's slot in the table determines its atom, so removal empties the slot
// and never erases it; later atoms would shift otherwise. Lookups must therefore skip empty slots.
// Entries are held by unique_ptr, so a WindowClass keeps its address while the table grows.
std::vector<std::unique_ptr<WindowClass>>& classes() {
    static std::vector<std::unique_ptr<WindowClass>> c;
    return c;
}
ATOM atom_of(size_t index) {
    return static_cast<ATOM>(0xC000 + index);
}

// Class names may be atoms (MAKEINTRESOURCE) as in Win32.
WindowClass* by_name(const char* name, HINSTANCE instance, bool any_instance) {
    if (!name)
        return nullptr;
    auto& list = classes();
    if (IS_INTRESOURCE(name)) {
        // An atom below 0xC000 wraps round to a huge index and fails the range check, like one
        // past the end.
        size_t index = reinterpret_cast<uintptr_t>(name) - 0xC000;
        return index < list.size() && list[index] ? list[index].get() : nullptr;
    }
    WindowClass* global = nullptr;
    for (auto& c : list) {
        if (!c || strcasecmp(c->name.c_str(), name) != 0)
            continue;
        if (c->instance == instance)
            return c.get();
        // Only remembered, because a later entry may still match the instance exactly, and that
        // one wins.
        if (c->system || (c->style & CS_GLOBALCLASS) || any_instance)
            global = c.get();
    }
    return global;
}
} // namespace

WindowClass* find_class(const char* name, HINSTANCE instance) {
    // Done on each lookup, so the standard classes can be found before the program has registered
    // any of its own.
    register_standard_classes();
    // Win32 looks for a class of the given module first, then global ones;
    // we have one module image, so any module's class will do.
    return by_name(name, instance, true);
}

} // namespace dw::user

using namespace dw::user;

ATOM RegisterClassA(const WNDCLASSA* wc) {
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || wc->cbWndExtra < 0 || wc->cbClsExtra < 0 ||
        (!IS_INTRESOURCE(wc->lpszClassName) && !*wc->lpszClassName)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (IS_INTRESOURCE(wc->lpszClassName)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto& list = classes();
    // A name, compared without case, may occur once per instance; the same name under another
    // instance is a separate class.
    for (auto& c : list)
        if (c && c->instance == wc->hInstance &&
            strcasecmp(c->name.c_str(), wc->lpszClassName) == 0) {
            SetLastError(ERROR_CLASS_ALREADY_EXISTS);
            return 0;
        }
    auto c = std::make_unique<WindowClass>();
    c->name = wc->lpszClassName;
    c->style = wc->style;
    c->proc = wc->lpfnWndProc;
    c->cls_extra = wc->cbClsExtra;
    c->wnd_extra = wc->cbWndExtra;
    c->instance = wc->hInstance;
    c->icon = wc->hIcon;
    c->cursor = wc->hCursor;
    c->background = wc->hbrBackground;
    // A class registered without an instance counts as a system class, which UnregisterClassA
    // passes over.
    c->system = wc->hInstance == nullptr;
    list.push_back(std::move(c));
    return atom_of(list.size() - 1);
}

BOOL UnregisterClassA(LPCSTR name, HINSTANCE instance) {
    auto& list = classes();
    for (auto& c : list) {
        if (!c || c->system || c->instance != instance)
            continue;
        // The atom is rebuilt from the entry's position in the table. A null name counts as atom 0
        // and matches nothing, as atoms start at 0xC000.
        if (IS_INTRESOURCE(name) ? atom_of(&c - list.data()) == reinterpret_cast<uintptr_t>(name)
                                 : strcasecmp(c->name.c_str(), name) == 0) {
            // Windows refer to their class by pointer, so it must outlive the last of them.
            if (c->windows > 0) {
                SetLastError(1412); // ERROR_CLASS_HAS_WINDOWS
                return FALSE;
            }
            c.reset();
            return TRUE;
        }
    }
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return FALSE;
}

BOOL GetClassInfoA(HINSTANCE instance, LPCSTR name, LPWNDCLASSA out) {
    WindowClass* c = find_class(name, instance);
    if (!c || !out) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return FALSE;
    }
    out->style = c->style;
    out->lpfnWndProc = c->proc;
    out->cbClsExtra = c->cls_extra;
    out->cbWndExtra = c->wnd_extra;
    out->hInstance = c->instance;
    out->hIcon = c->icon;
    out->hCursor = c->cursor;
    out->hbrBackground = c->background;
    out->lpszMenuName = nullptr;
    // For an atom the name points into the class's own string, valid only while the class is
    // registered; otherwise the caller gets its own pointer back.
    out->lpszClassName = IS_INTRESOURCE(name) ? c->name.c_str() : name;
    return TRUE;
}

int GetClassNameA(HWND hwnd, LPSTR buffer, int size) {
    Window* w = find_or_fail(hwnd);
    if (!w || !buffer || size <= 0)
        return 0;
    const std::string& n = w->cls->name;
    // Leaves room for the terminator: "Button" into 5 bytes gives "Butt" and returns 4.
    int len = std::min<int>(static_cast<int>(n.size()), size - 1);
    std::memcpy(buffer, n.data(), len);
    buffer[len] = 0;
    return len;
}
