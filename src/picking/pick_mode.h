// Pick mode's numbers: the main window's sampling timer, its global hotkey
// and the notice the magnifier posts when it ends.
#pragma once

#include "framework/afxwin.h"

// The sampling timer of the main window, and its period.
inline constexpr UINT_PTR IDT_PICK = 1;
inline constexpr UINT kPickPeriodMs = 80;

// Ctrl+Alt+P, registered on the main window only while picking.
inline constexpr int IDHOTKEY_PICK = 8171;
inline constexpr UINT kPickHotKeyModifiers = MOD_CONTROL | MOD_ALT;
inline constexpr UINT kPickHotKeyVk = 0x50; // 'P'

// Posted (wParam 0, lParam 0) to the main window once the magnifier has
// hidden itself; pick mode then ends.
inline constexpr UINT WM_APP_PICKDONE = WM_APP + 8171;

// Posted (wParam 0, lParam 0) to the main window by a pick source that
// began with a picker of the desktop's own and found none, so that it
// reads the screen under the pointer from now on: pick mode then shows the
// magnifier as it does when picking begins.
inline constexpr UINT WM_APP_PICKSCREEN = WM_APP + 8172;
