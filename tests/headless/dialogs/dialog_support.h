// What the dialog tests share: a dialog procedure that a test fills in and
// stand-in controls with the dialog codes a test needs.
#pragma once

#include "dialog_template.h"
#include "harness.h"
#include "modeless_dialog.h"

#include "win32/controls.h"
#include "win32/dialogs.h"

#include <functional>
#include <vector>

namespace dw::test {

// The dialog procedure of the tests calls this; FALSE when empty.
inline std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)>& dialog_handler() {
    static std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> h;
    return h;
}

inline INT_PTR CALLBACK test_dialog_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    auto& f = dialog_handler();
    return f ? f(h, m, wp, lp) : FALSE;
}

// "TestEdit" answers WM_GETDLGCODE as a single-line edit does;
// "TestCode" answers what the test stored in its GWLP_USERDATA.
inline LRESULT CALLBACK fake_control_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_GETDLGCODE) {
        char cls[16];
        GetClassNameA(h, cls, sizeof cls);
        if (std::string(cls) == "TestEdit")
            return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        return GetWindowLongPtrA(h, GWLP_USERDATA);
    }
    if (m == EM_SETSEL)
        return 0;
    return DefWindowProcA(h, m, wp, lp);
}

inline void register_fake_controls() {
    static bool done = false;
    if (done)
        return;
    done = true;
    for (const char* name : {"TestEdit", "TestCode"}) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = fake_control_proc;
        wc.lpszClassName = name;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        RegisterClassA(&wc);
    }
}

} // namespace dw::test
