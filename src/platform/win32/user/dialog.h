// What the dialog manager's files share: the per-dialog record that Win32
// keeps behind a dialog's extra bytes, and the helpers that more than one of
// those files needs. Private to user/.
#pragma once

#include "win32/dialogs.h"
#include "win32/gdi.h"

namespace dw::user {

struct DialogInfo {
    HFONT font = nullptr;          // the template's font, or null for the system font
    bool owns_font = false;        // made from the template: deleted with the dialog
    SIZE base_units{0, 0};         // what MapDialogRect converts with
    UINT def_id = 0;               // the default push button's id (DM_SETDEFID), 0 for none
    HWND saved_focus = nullptr;    // the control that had the focus when the dialog was deactivated
    bool ended = false;            // EndDialog was called
    INT_PTR result = 0;            // what EndDialog was given
    HWND disabled_owner = nullptr; // the owner this dialog's modal run disabled
};

// The record of a dialog; nullptr for a window that is not one. With create,
// a window that uses DefDlgProcA without having been made from a template
// gets a record (system font units) on first use.
DialogInfo* dialog_info(HWND dialog, bool create = false);

// The window's WM_GETDLGCODE answer; 0 for an invalid window.
UINT dlg_code(HWND hwnd, WPARAM key = 0, const MSG* msg = nullptr);

// Gives control the focus as the dialog manager does: an edit control
// (DLGC_HASSETSEL) first gets its whole text selected.
void focus_control(HWND control);

// Puts the default-button look where Win32 keeps it: on the push button
// that has the focus, or else on the dialog's default button.
void update_default_look(HWND dialog, HWND focus);

// The system font's dialog base units (GetDialogBaseUnits).
SIZE system_base_units();

// CreateDialogIndirectParamA: the dialog, its controls and WM_INITDIALOG.
HWND create_dialog(HINSTANCE instance, const res::DialogTemplate* t, HWND parent, DLGPROC proc,
                   LPARAM param);

} // namespace dw::user
