// Everything the layer offers under its Win32 names, for code that would
// include <windows.h> and <commctrl.h> on Win32.
#pragma once

#include "win32/types.h"
#include "win32/user.h"
#if __has_include("win32/gdi.h")
#include "win32/gdi.h"
#endif
#include "win32/commdlg.h"
#include "win32/controls.h"
#include "win32/dialogs.h"
#include "win32/menus.h"
#if __has_include("win32/kernel.h")
#include "win32/kernel.h"
#endif
#include "win32/resources.h"
