// Modal dialogs: the owner disabled while the dialog runs, the modal loop
// with IsDialogMessageA, and EndDialog, which gives the owner back its input
// and the activation before the dialog is destroyed.
#include "dialog.h"
#include "internal.h"

#include "win32/trace.h"

namespace dw::user {

namespace {

// Runs the dialog until EndDialog (or WM_QUIT, which is posted again for the
// loop outside). A dialog whose template is not visible shows itself the
// first time its queue goes empty, as Win32 does.
void run_modal_loop(HWND dialog, HWND owner) {
    bool first_idle = true;
    MSG msg;
    for (;;) {
        DialogInfo* info = dialog_info(dialog);
        if (!info || info->ended)
            return;
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (first_idle) {
                first_idle = false;
                if (!IsWindowVisible(dialog))
                    ShowWindow(dialog, SW_SHOWNORMAL);
            }
            if (owner && !(GetWindowLongA(dialog, GWL_STYLE) & DS_NOIDLEMSG))
                SendMessageA(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(dialog));
            GetMessageA(&msg, nullptr, 0, 0);
        }
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        if (!IsWindow(dialog))
            return;
        if (!IsDialogMessageA(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

} // namespace

} // namespace dw::user

using namespace dw::user;

INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialog, HWND parent,
                                DLGPROC proc, LPARAM init_param) {
    if (parent == GetDesktopWindow())
        parent = nullptr;
    HWND owner = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
    if (parent && !owner)
        return -1;
    HWND hwnd = create_dialog(instance, dialog, owner, proc, init_param);
    if (!hwnd)
        return -1;
    // The owner is disabled once the dialog has been created and activated,
    // so that the owner's deactivation has already saved its focus, which
    // comes back when the dialog ends.
    if (DialogInfo* info = dialog_info(hwnd);
        info && !info->ended && owner && IsWindowEnabled(owner)) {
        EnableWindow(owner, FALSE);
        if ((info = dialog_info(hwnd)))
            info->disabled_owner = owner;
        else
            EnableWindow(owner, TRUE);
    }
    run_modal_loop(hwnd, owner);
    INT_PTR result = 0;
    if (DialogInfo* info = dialog_info(hwnd)) {
        result = info->ended ? info->result : 0;
        // Left by WM_QUIT without EndDialog: the owner must not stay disabled.
        if (HWND disabled = info->disabled_owner) {
            info->disabled_owner = nullptr;
            EnableWindow(disabled, TRUE);
        }
    }
    if (IsWindow(hwnd))
        DestroyWindow(hwnd);
    DW_TRACE(dialog, "dialog box %p ended with %lld", static_cast<void*>(hwnd),
             static_cast<long long>(result));
    return result;
}

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc,
                        LPARAM init_param) {
    const dw::res::DialogTemplate* t = dw::res::find_dialog(instance, name);
    if (!t) {
        SetLastError(1814); // ERROR_RESOURCE_NAME_NOT_FOUND
        return -1;
    }
    return DialogBoxIndirectParamA(instance, t, parent, proc, init_param);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    DialogInfo* info = dialog_info(dialog);
    if (!info) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    const bool was_active = GetActiveWindow() == dialog;
    info->ended = true;
    info->result = result;
    HWND owner = GetWindow(dialog, GW_OWNER);
    // Enabled again before the dialog goes away, so that the activation can
    // return to the owner instead of to some other window.
    if (HWND disabled = info->disabled_owner) {
        info->disabled_owner = nullptr;
        EnableWindow(disabled, TRUE);
    }
    SetWindowPos(dialog, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    if (was_active && owner && IsWindowEnabled(owner))
        SetActiveWindow(owner);
    PostMessageA(dialog, WM_NULL, 0, 0); // wakes the modal loop
    return TRUE;
}
