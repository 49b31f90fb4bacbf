// What the font dialog's files share: its private list and sample window
// classes, and the font families it offers. Private to choose_font*.cpp.
#pragma once

#include "win32/gdi.h"
#include "win32/user.h"

#include <string>
#include <vector>

namespace dw::user::choose_font {

// A keyboard- and mouse-driven list of texts with its own scroll bar (the
// layer has no list box). It tells its parent about a selection the user
// made with WM_COMMAND (id, kSelChange).
inline constexpr const char* kListClass = "DwFontList";
inline constexpr WORD kSelChange = 1; // the list box's LBN_SELCHANGE
void register_list_class();
void list_set_items(HWND list, std::vector<std::string> items);
// Selects an item (-1: none) and scrolls it into view, without notifying.
void list_select(HWND list, int index);
int list_selection(HWND list);
std::string list_text(HWND list, int index);
// The first item equal to text (or starting with it), ignoring case; -1 for none.
int list_find(HWND list, const std::string& text, bool prefix);

// The font families fontconfig offers for the screen, sorted without regard
// to case: names in ANSI that fit a LOGFONTA's face (31 characters).
std::vector<std::string> screen_families();

} // namespace dw::user::choose_font
