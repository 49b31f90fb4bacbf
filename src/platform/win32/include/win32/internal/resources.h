// Where compiled resources live: each module (the program, or a test) has a
// table made by the resource compiler, registered under its HINSTANCE.
// Lookups by number or by name; LoadStringA, LoadIconA, LoadImageA,
// LoadMenuA and the dialog functions all go through here.
#pragma once

#include "win32/types.h"

#include <cstdint>
#include <span>

namespace dw::res {

enum class Type { Bitmap, Icon, Cursor, Dialog, Menu, String };

// The raw bytes of a file resource (a .bmp without its file header, or an
// .ico file), empty when not found. name may be MAKEINTRESOURCE(n).
std::span<const uint8_t> find_binary(HINSTANCE module, Type type, LPCSTR name);

} // namespace dw::res
