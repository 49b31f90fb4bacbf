// What the dialog manager's files share: the per-dialog record that Win32
// keeps behind a dialog's extra bytes, and the helpers that more than one of
// those files needs. Private to user/.
#pragma once

#include "win32/dialogs.h"
#include "win32/gdi.h"

#include <optional>

namespace dw::user {

// Dialog units to pixels. Win32 measures the base units on the dialog's
// font at the screen's DPI; here they are measured on the same font at 96
// DPI and the mapping scales them by the DPI exactly. Font cells are whole
// pixels, so the 8-point font's 13-pixel cell at 96 DPI is 25 pixels at
// 192 and 19 at 144, and a dialog laid out on those would come out up to 7
// per cent short; scaled, a dialog keeps its proportions at every DPI and
// is the same as before at 96.
struct DialogUnits {
    SIZE base{0, 0}; // the base units at 96 DPI
    int dpi = 96;
    int x(int units) const { return MulDiv(units, base.cx * dpi, 4 * 96); }
    int y(int units) const { return MulDiv(units, base.cy * dpi, 8 * 96); }
    // Pixels to the dialog units that cover them, rounded up.
    int units_x(int px) const { return ceil_div(px * 4 * 96, base.cx * dpi); }
    int units_y(int px) const { return ceil_div(px * 8 * 96, base.cy * dpi); }
    // The base units at the DPI, as GetDialogBaseUnits reports them.
    SIZE scaled() const { return {MulDiv(base.cx, dpi, 96), MulDiv(base.cy, dpi, 96)}; }

  private:
    static int ceil_div(int a, int b) { return b > 0 ? (a + b - 1) / b : 0; }
};

struct DialogInfo {
    HFONT font = nullptr;   // the template's font, or null for the system font
    bool owns_font = false; // made from the template: deleted with the dialog
    // What MapDialogRect converts with: the template font's, or the system
    // font's, worked out when first needed (a dialog made from a template
    // with a font never needs them).
    std::optional<DialogUnits> units;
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

// The dialog's units (the system font's when nothing set them).
const DialogUnits& units_of_dialog(DialogInfo& info);

// The window's WM_GETDLGCODE answer; 0 for an invalid window.
UINT dlg_code(HWND hwnd, WPARAM key = 0, const MSG* msg = nullptr);

// Gives control the focus as the dialog manager does: an edit control
// (DLGC_HASSETSEL) first gets its whole text selected.
void focus_control(HWND control);

// Puts the default-button look where Win32 keeps it: on the push button
// that has the focus, or else on the dialog's default button.
void update_default_look(HWND dialog, HWND focus);

// The system font's dialog units (GetDialogBaseUnits), and a font's.
DialogUnits system_units();
DialogUnits units_of(HFONT font);

// CreateDialogIndirectParamA: the dialog, its controls and WM_INITDIALOG.
HWND create_dialog(HINSTANCE instance, const res::DialogTemplate* t, HWND parent, DLGPROC proc,
                   LPARAM param);

} // namespace dw::user
