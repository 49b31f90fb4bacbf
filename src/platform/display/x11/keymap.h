// Keysyms to Win32 virtual keys and characters, and back for hotkeys.
#pragma once

#include <cstdint>

namespace dw::display::x11 {

// The virtual key of a keysym, 0 when Win32 has none. Callers pass the keysym
// of the key's first level (so Shift+1 is the '1' key), except on the keypad,
// where the level that Num Lock selects decides between VK_NUMPAD1 and VK_END.
unsigned keysym_to_vk(unsigned long keysym);
// The keysym that a hotkey on `vk` grabs, 0 when there is none.
unsigned long vk_to_keysym(unsigned vk);
// The Unicode character a keysym types, 0 for none (function keys, modifiers).
// Latin-1 keysyms and Unicode keysyms (0x01000000 and up) are their
// characters; the legacy ones (Cyrillic, Greek, typographic marks) have
// theirs as xkbcommon maps them.
char32_t keysym_to_unicode(unsigned long keysym);
// The character of a key press as Win32 types it: control characters for
// Ctrl+letter, 0 when the key gives no character.
char32_t key_char(unsigned long keysym, bool control, bool alt);

} // namespace dw::display::x11
