// Compiled resources. The resource compiler (tools/rc) turns a script into
// one Module of constant data; the program registers it under its HINSTANCE
// at start-up, a test under an instance of its own. Every loader (LoadStringA,
// LoadIconA, LoadImageA, LoadMenuA, the dialog functions) looks up here.
#pragma once

#include "win32/internal/resources.h"
#include "win32/types.h"

#include <cstddef>
#include <cstdint>

namespace dw::res {

// A resource name as a template stores it: a number (id != 0), or a text
// in upper case (id 0); both empty means no name.
struct Name {
    WORD id;
    const char* text;
};

// The LPCSTR form of a name: MAKEINTRESOURCE(id), the text, or NULL.
inline LPCSTR as_lpcstr(const Name& name) {
    return name.id ? MAKEINTRESOURCEA(name.id) : name.text;
}

// One control of a dialog template. Styles already hold what the control
// statement implies (WS_CHILD, WS_VISIBLE and the statement's defaults).
struct DialogItem {
    DWORD id;               // 16 bits in a DIALOG template, so an unnumbered label is 0xFFFF
    const char* class_name; // "Button", "Edit", "Static", "msctls_trackbar32", ...
    Name text;              // the caption, or an icon's resource number
    short x, y, cx, cy;     // dialog units
    DWORD style;
    DWORD ex_style;
    DWORD help_id;
};

struct DialogTemplate {
    Name name;
    bool extended; // DIALOGEX: 32-bit ids, font weight and italic, help ids
    DWORD style;
    DWORD ex_style;
    short x, y, cx, cy; // dialog units
    DWORD help_id;
    const char* caption;   // "" when none
    Name menu;             // no name: no menu
    Name window_class;     // no name: the standard dialog class
    const char* font_face; // nullptr without FONT (and then no DS_SETFONT)
    WORD point_size;
    WORD weight;
    BYTE italic;
    BYTE charset;
    const DialogItem* items; // in template order: the z-order and the tab order
    UINT item_count;
};

struct MenuItem {
    const char* text;      // "" for a separator
    WORD id;               // 0 for popups and separators
    UINT flags;            // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_DISABLED, MF_CHECKED, ...
    const MenuItem* items; // a popup's items
    UINT item_count;
};

struct MenuTemplate {
    Name name;
    const MenuItem* items;
    UINT item_count;
};

struct StringEntry {
    WORD id;
    const char* text;
    UINT length; // bytes, not counting the terminator
};

struct BinaryResource {
    Type type;
    Name name;
    const uint8_t* data; // see find_binary for the layout of each type
    size_t size;
};

// Everything one script declares, in script order.
struct Module {
    const DialogTemplate* dialogs;
    UINT dialog_count;
    const MenuTemplate* menus;
    UINT menu_count;
    const StringEntry* strings;
    UINT string_count;
    const BinaryResource* binaries;
    UINT binary_count;
};

// The program's own instance, which GetModuleHandleA(NULL) returns.
HINSTANCE program_instance();
// A fresh instance handle, never handed out before, for a module that is not
// the program's (a test's resources).
HINSTANCE allocate_instance();
// Makes module the resources of instance, replacing what was there;
// nullptr removes them. The module's data must outlive the registration.
void register_module(HINSTANCE instance, const Module* module);
// The module registered under instance; NULL stands for the program, as it
// does for Win32's resource functions. nullptr when none.
const Module* find_module(HINSTANCE instance);

// Lookups by name: MAKEINTRESOURCE(n), "#n", or a name compared without
// regard to case. nullptr when absent.
const DialogTemplate* find_dialog(HINSTANCE instance, LPCSTR name);
const MenuTemplate* find_menu(HINSTANCE instance, LPCSTR name);
const StringEntry* find_string_entry(HINSTANCE instance, UINT id);
// The text of string id (its low 16 bits, as Win32 keys strings), nullptr
// when the module has no such string.
const char* find_string(HINSTANCE instance, UINT id);

} // namespace dw::res

// The module handle for name; NULL names the program itself. Other names
// are not modules of this process: NULL.
HMODULE GetModuleHandleA(LPCSTR name);

// Copies string id of instance into buffer: at most size - 1 characters,
// always terminated, returning the number copied (0 when there is no such
// string). With size 0, buffer receives a read-only pointer to the string
// itself (as a const char*) and the string's length is returned.
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size);
