#include "keymap.h"

// The typographic keysyms (dashes, quotes) are in the publishing set.
#define XK_PUBLISHING
#include <X11/keysym.h>
#include <xkbcommon/xkbcommon.h>

namespace dw::display::x11 {

namespace {
struct KeyPair {
    unsigned long keysym;
    unsigned vk;
};

// Keys whose virtual key is not a letter, digit or function key. The first
// keysym of a virtual key is the one a hotkey grabs.
constexpr KeyPair kKeys[] = {
    {XK_BackSpace, 0x08},
    {XK_Tab, 0x09},
    {XK_ISO_Left_Tab, 0x09},
    {XK_Clear, 0x0C},
    {XK_Return, 0x0D},
    {XK_KP_Enter, 0x0D},
    {XK_Shift_L, 0x10},
    {XK_Shift_R, 0x10},
    {XK_Control_L, 0x11},
    {XK_Control_R, 0x11},
    {XK_Alt_L, 0x12},
    {XK_Alt_R, 0x12},
    {XK_Meta_L, 0x12},
    {XK_Meta_R, 0x12},
    {XK_ISO_Level3_Shift, 0x12},
    {XK_Pause, 0x13},
    {XK_Caps_Lock, 0x14},
    {XK_Escape, 0x1B},
    {XK_space, 0x20},
    {XK_Prior, 0x21},
    {XK_Next, 0x22},
    {XK_End, 0x23},
    {XK_Home, 0x24},
    {XK_Left, 0x25},
    {XK_Up, 0x26},
    {XK_Right, 0x27},
    {XK_Down, 0x28},
    {XK_Select, 0x29},
    {XK_Print, 0x2C},
    {XK_Execute, 0x2B},
    {XK_Insert, 0x2D},
    {XK_Delete, 0x2E},
    {XK_Help, 0x2F},
    {XK_Super_L, 0x5B},
    {XK_Super_R, 0x5C},
    {XK_Menu, 0x5D},
    // Keypad with Num Lock on, then the same keys with it off.
    {XK_KP_0, 0x60},
    {XK_KP_1, 0x61},
    {XK_KP_2, 0x62},
    {XK_KP_3, 0x63},
    {XK_KP_4, 0x64},
    {XK_KP_5, 0x65},
    {XK_KP_6, 0x66},
    {XK_KP_7, 0x67},
    {XK_KP_8, 0x68},
    {XK_KP_9, 0x69},
    {XK_KP_Multiply, 0x6A},
    {XK_KP_Add, 0x6B},
    {XK_KP_Separator, 0x6C},
    {XK_KP_Subtract, 0x6D},
    {XK_KP_Decimal, 0x6E},
    {XK_KP_Divide, 0x6F},
    {XK_KP_Insert, 0x2D},
    {XK_KP_End, 0x23},
    {XK_KP_Down, 0x28},
    {XK_KP_Next, 0x22},
    {XK_KP_Left, 0x25},
    {XK_KP_Begin, 0x0C},
    {XK_KP_Right, 0x27},
    {XK_KP_Home, 0x24},
    {XK_KP_Up, 0x26},
    {XK_KP_Prior, 0x21},
    {XK_KP_Delete, 0x2E},
    {XK_KP_Space, 0x20},
    {XK_KP_Tab, 0x09},
    {XK_KP_Equal, 0xBB},
    {XK_Num_Lock, 0x90},
    {XK_Scroll_Lock, 0x91},
    // The US layout's punctuation keys.
    {XK_semicolon, 0xBA},
    {XK_equal, 0xBB},
    {XK_comma, 0xBC},
    {XK_minus, 0xBD},
    {XK_period, 0xBE},
    {XK_slash, 0xBF},
    {XK_grave, 0xC0},
    {XK_bracketleft, 0xDB},
    {XK_backslash, 0xDC},
    {XK_bracketright, 0xDD},
    {XK_apostrophe, 0xDE},
    {XK_less, 0xE2},
};

} // namespace

unsigned keysym_to_vk(unsigned long keysym) {
    if (keysym >= XK_a && keysym <= XK_z)
        return 'A' + static_cast<unsigned>(keysym - XK_a);
    if (keysym >= XK_A && keysym <= XK_Z)
        return 'A' + static_cast<unsigned>(keysym - XK_A);
    if (keysym >= XK_0 && keysym <= XK_9)
        return '0' + static_cast<unsigned>(keysym - XK_0);
    if (keysym >= XK_F1 && keysym <= XK_F24)
        return 0x70 + static_cast<unsigned>(keysym - XK_F1);
    for (const KeyPair& k : kKeys)
        if (k.keysym == keysym)
            return k.vk;
    return 0;
}

unsigned long vk_to_keysym(unsigned vk) {
    if (vk >= 'A' && vk <= 'Z')
        return XK_a + (vk - 'A');
    if (vk >= '0' && vk <= '9')
        return XK_0 + (vk - '0');
    if (vk >= 0x70 && vk <= 0x87)
        return XK_F1 + (vk - 0x70);
    for (const KeyPair& k : kKeys)
        if (k.vk == vk)
            return k.keysym;
    return 0;
}

char32_t keysym_to_unicode(unsigned long keysym) {
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF))
        return static_cast<char32_t>(keysym);
    if ((keysym & 0xFF000000) == 0x01000000) {
        // Only scalar values are characters: no surrogates, nothing past U+10FFFF.
        const auto u = static_cast<char32_t>(keysym & 0x00FFFFFF);
        return u <= 0x10FFFF && (u < 0xD800 || u > 0xDFFF) ? u : 0;
    }
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
        return U'0' + static_cast<char32_t>(keysym - XK_KP_0);
    switch (keysym) {
    case XK_BackSpace:
        return 0x08;
    case XK_Tab:
    case XK_ISO_Left_Tab:
    case XK_KP_Tab:
        return 0x09;
    case XK_Return:
    case XK_KP_Enter:
        return 0x0D;
    case XK_Escape:
        return 0x1B;
    case XK_KP_Space:
        return ' ';
    case XK_KP_Multiply:
        return '*';
    case XK_KP_Add:
        return '+';
    case XK_KP_Separator:
        return ',';
    case XK_KP_Subtract:
        return '-';
    case XK_KP_Decimal:
        return '.';
    case XK_KP_Divide:
        return '/';
    case XK_KP_Equal:
        return '=';
    }
    // The legacy keysyms (typographic marks, the letters of Latin-2 to
    // Latin-9, Cyrillic, Greek and the rest) as xkbcommon knows them; only
    // printable characters count.
    const uint32_t u = xkb_keysym_to_utf32(static_cast<xkb_keysym_t>(keysym));
    return u >= 0xA0 && u <= 0x10FFFF && (u < 0xD800 || u > 0xDFFF) ? static_cast<char32_t>(u) : 0;
}

char32_t key_char(unsigned long keysym, bool control, bool alt) {
    const char32_t u = keysym_to_unicode(keysym);
    if (!control)
        return u;
    // Ctrl+Alt is AltGr on Windows; the US layout types nothing with it.
    if (alt)
        return 0;
    // Win32 turns Ctrl with these keys into the ASCII control characters.
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z'))
        return (u & 0x1F);
    switch (u) {
    case '[':
        return 0x1B;
    case '\\':
        return 0x1C;
    case ']':
        return 0x1D;
    case ' ':
        return ' ';
    case 0x0D:
        return 0x0A; // Ctrl+Enter gives a line feed
    case 0x08:
        return 0x7F; // Ctrl+Backspace gives DEL
    case 0x1B:
        return 0x1B;
    case 0x09:
        return 0; // Ctrl+Tab types nothing
    }
    return 0;
}

} // namespace dw::display::x11
