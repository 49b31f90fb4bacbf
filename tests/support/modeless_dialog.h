// A modeless dialog driven by a test: its message loop, where everything
// queued goes through IsDialogMessageA before it is dispatched, and input
// through that loop.
#pragma once

#include "harness.h"

#include "win32/dialogs.h"

namespace dw::test {

// A modeless dialog's loop: everything queued goes through IsDialogMessageA.
inline void pump_dialog(HWND dialog) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            continue;
        if (!IsWindow(dialog) || !IsDialogMessageA(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

// A key press and release (with its character) through the dialog's loop.
inline void dialog_key(Harness& h, HWND dialog, unsigned vk, unsigned ch = 0,
                       unsigned modifiers = 0) {
    auto& d = h.display();
    const unsigned old = d.modifiers();
    d.set_modifiers(modifiers);
    d.inject_key(vk, ch, true);
    d.inject_key(vk, 0, false);
    d.set_modifiers(old);
    pump_dialog(dialog);
}

inline void dialog_click(Harness& h, HWND dialog, HWND control) {
    RECT r = h.window_rect(control);
    h.display().inject_pointer_move({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    h.display().inject_button(1, true);
    h.display().inject_button(1, false);
    pump_dialog(dialog);
}

} // namespace dw::test
