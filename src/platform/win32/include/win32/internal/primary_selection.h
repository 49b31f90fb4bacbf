// The desktop's PRIMARY selection as the edit control uses it: X desktops
// keep the text last selected anywhere, and a middle click pastes it. Win32
// has no such thing; the window system keeps which window's selection it is
// and speaks the code page, the display UTF-8.
#pragma once

#include "win32/types.h"

#include <string>
#include <string_view>

namespace dw::user {

// The owner's selection is now the desktop's selected text.
void own_primary(HWND owner, std::string_view ansi);
// The owner has no selection any more: the desktop's selected text goes,
// unless another window or program has selected since.
void disown_primary(HWND owner);
// The desktop's selected text in the code page, whoever selected it; empty
// when there is none.
std::string primary_text();

} // namespace dw::user
