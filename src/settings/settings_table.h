// Where the settings live, and the sizes that their reads allow. The read
// and write orders themselves are the main window's LoadSettings and
// SaveSettings (settings_table.cpp).
#pragma once

#include "win32/windows.h"

// Under HKEY_CURRENT_USER; the missing levels are made at the first close.
inline constexpr const char kSettingsPath[] = "Software\\Quillmoor\\Dyewell\\Settings";
// A string of up to 259 characters and its NUL; a longer one is not read.
inline constexpr DWORD kSettingsTextBytes = 260;
// The sample font: a LOGFONTA byte for byte, taken only at exactly this size.
inline constexpr DWORD kSettingsFontBytes = 60;
