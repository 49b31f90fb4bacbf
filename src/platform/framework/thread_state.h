// The framework's per-thread state (the layer has one user-interface
// thread): the message being handled, the window being created, the
// notification lock-out of UpdateData, the modal nesting, and the shared
// tooltip's bookkeeping.
#pragma once

#include "framework/afxwin.h"

namespace dw::afx {

struct ThreadState {
    MSG last_sent{};          // the message being handled, for Default()
    CWnd* creating = nullptr; // attached on its window's first message
    CWnd* creating_dialog = nullptr;
    HWND lockout_notify = nullptr; // UpdateData runs: its controls' notifications are ignored
    int modal_depth = 0;           // framework loops running
    // Tooltips of EnableToolTips.
    bool tooltips_enabled = false;
    CToolTipCtrl* tooltip = nullptr; // the shared tooltip; deletes itself with its window
    CWnd* last_hit = nullptr;        // the window whose tool is registered, or null
    INT_PTR last_hit_id = -1;
    TOOLINFOA last_info{}; // the registered tool (cbSize 0: none)
};

ThreadState& thread_state();

// Thrown by CDataExchange::Fail and caught by UpdateData, which is the only
// caller of DoDataExchange: the exchange stops at the failing field.
struct ExchangeFailed {};

// The framework's pre-translation of a message of one of its loops: the
// application object's, or the walk up the message's windows without one.
BOOL pre_translate(MSG* msg);

// Frees the handle maps' temporary objects when no framework loop below
// the outermost one is running (so no handler still holds one).
void idle_free_temporaries();

} // namespace dw::afx
