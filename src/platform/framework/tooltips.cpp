// EnableToolTips: one tooltip window per thread, shared by every window
// that enabled tooltips and created the first time a tip is needed. The
// pre-translation of mouse messages finds the child under the pointer with
// the framework's own hit test and registers it as the tooltip's one tool,
// whose text the tooltip then asks the window for (TTN_NEEDTEXTA).
#include "framework/afxwin.h"

#include "thread_state.h"

using dw::afx::thread_state;

namespace {

// The shared tooltip: it deletes itself with its window, which the layer
// destroys together with the window that owns it.
class SharedToolTip : public CToolTipCtrl {
  public:
    void PostNcDestroy() override {
        auto& state = thread_state();
        if (state.tooltip == this) {
            state.tooltip = nullptr;
            state.last_hit = nullptr;
            state.last_hit_id = -1;
            state.last_info = TOOLINFOA{};
        }
        delete this;
    }
};

bool buttons_up() {
    return ::GetKeyState(VK_LBUTTON) >= 0 && ::GetKeyState(VK_RBUTTON) >= 0 &&
           ::GetKeyState(VK_MBUTTON) >= 0;
}

// The window of the message, or its nearest parent, that enabled
// tooltips. Only parents count, not owners: a tip of one dialog never
// answers for the pointer over another.
CWnd* tooltip_window_of(HWND hwnd) {
    for (; hwnd;
         hwnd = (::GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) ? ::GetParent(hwnd) : nullptr)
        if (CWnd* w = CWnd::FromHandlePermanent(hwnd); w && (w->m_nFlags & WF_TOOLTIPS))
            return w;
    return nullptr;
}

// Relays a mouse message to the tooltip as if it had come to the tool's own
// window, so that a disabled child (which gets no mouse messages of its
// own) still shows its tip.
void relay(CToolTipCtrl* tip, const MSG* msg, HWND tool) {
    MSG copy = *msg;
    if (tool && msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST) {
        POINT pt = msg->pt;
        ::ScreenToClient(tool, &pt);
        copy.hwnd = tool;
        copy.lParam = MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y));
    }
    tip->SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&copy));
}

} // namespace

CToolTipCtrl* AfxGetThreadToolTip() {
    return thread_state().tooltip;
}

BOOL CWnd::EnableToolTips(BOOL enable) {
    const BOOL was = (m_nFlags & WF_TOOLTIPS) != 0;
    auto& state = thread_state();
    if (!enable) {
        if (was && state.last_hit == this && state.tooltip) {
            state.tooltip->SendMessage(TTM_ACTIVATE, FALSE);
            if (state.last_info.cbSize)
                state.tooltip->SendMessage(TTM_DELTOOLA, 0,
                                           reinterpret_cast<LPARAM>(&state.last_info));
            state.last_hit = nullptr;
            state.last_hit_id = -1;
            state.last_info = TOOLINFOA{};
        }
        m_nFlags &= ~WF_TOOLTIPS;
        return was;
    }
    state.tooltips_enabled = true;
    m_nFlags |= WF_TOOLTIPS;
    return was;
}

INT_PTR CWnd::OnToolHitTest(CPoint point, TOOLINFOA* pTI) const {
    // The children in z-order, as the framework has always tested them
    // itself: the system's hit test skips disabled windows, and a disabled
    // control still has its tip. Unnumbered ones (0xFFFF: labels, group
    // boxes) and hidden ones do not count.
    POINT screen = point;
    ::ClientToScreen(m_hWnd, &screen);
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        const int id = ::GetDlgCtrlID(child);
        if ((id & 0xFFFF) == 0xFFFF || !(::GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE))
            continue;
        RECT rect;
        ::GetWindowRect(child, &rect);
        if (!::PtInRect(&rect, screen))
            continue;
        if (pTI) {
            pTI->hwnd = m_hWnd;
            pTI->uId = reinterpret_cast<UINT_PTR>(child);
            pTI->uFlags |= TTF_IDISHWND;
            pTI->lpszText = LPSTR_TEXTCALLBACKA;
            // Tips of buttons appear at the pointer, others centred under
            // the control.
            if (!(::SendMessageA(child, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON))
                pTI->uFlags |= TTF_CENTERTIP;
        }
        return id;
    }
    return -1;
}

void CWnd::CancelToolTips(BOOL) {
    CToolTipCtrl* tip = thread_state().tooltip;
    if (tip && ::IsWindow(tip->m_hWnd))
        tip->SendMessage(TTM_ACTIVATE, FALSE);
}

void CWnd::FilterToolTipMessage(MSG* pMsg) {
    auto& state = thread_state();
    const UINT message = pMsg->message;
    const bool moves = message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE ||
                       message == WM_LBUTTONUP || message == WM_RBUTTONUP ||
                       message == WM_MBUTTONUP;
    if (moves && buttons_up()) {
        CWnd* owner_of_tips = tooltip_window_of(pMsg->hwnd);
        if (owner_of_tips != this) {
            if (!owner_of_tips) {
                state.last_hit = nullptr;
                state.last_hit_id = -1;
            }
            return;
        }
        // The shared tooltip belongs to this window's top-level window; a
        // window of another one gets a new tooltip.
        CWnd* top = GetParentOwner();
        if (!top)
            return;
        CToolTipCtrl* tip = state.tooltip;
        if (tip &&
            (!::IsWindow(tip->m_hWnd) || ::GetWindow(tip->m_hWnd, GW_OWNER) != top->m_hWnd)) {
            // Its PostNcDestroy deletes it; one whose window is already gone
            // is deleted here.
            if (!tip->DestroyWindow() && state.tooltip == tip) {
                tip->Detach();
                delete tip;
            }
            tip = state.tooltip = nullptr;
        }
        if (!tip) {
            auto* created = new SharedToolTip;
            state.tooltip = created;
            if (!created->Create(top, TTS_ALWAYSTIP)) {
                state.tooltip = nullptr;
                // A window that failed still ran PostNcDestroy, which deleted it.
                return;
            }
            created->SendMessage(TTM_ACTIVATE, FALSE);
            tip = created;
            state.last_hit = nullptr;
            state.last_hit_id = -1;
            state.last_info = TOOLINFOA{};
        }
        CPoint point = pMsg->pt;
        ::ScreenToClient(m_hWnd, &point);
        TOOLINFOA hit{};
        hit.cbSize = sizeof hit;
        const INT_PTR id = OnToolHitTest(point, &hit);
        CWnd* hit_window = id == -1 ? nullptr : this;
        const HWND tool = id == -1 ? nullptr : reinterpret_cast<HWND>(hit.uId);
        const bool same = state.last_hit == hit_window && state.last_hit_id == id &&
                          (!hit_window || state.last_info.uId == hit.uId);
        if (!same) {
            if (hit_window) {
                tip->SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&hit));
                if (IsTopParentActive()) {
                    tip->SendMessage(TTM_ACTIVATE, TRUE);
                    ::SetWindowPos(tip->m_hWnd, HWND_TOP, 0, 0, 0, 0,
                                   SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE | SWP_NOOWNERZORDER);
                }
            } else {
                tip->SendMessage(TTM_ACTIVATE, FALSE);
            }
            relay(tip, pMsg, tool);
            // The old tool goes once the new one has seen the message.
            if (state.last_info.cbSize)
                tip->SendMessage(TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&state.last_info));
            state.last_hit = hit_window;
            state.last_hit_id = id;
            state.last_info = hit_window ? hit : TOOLINFOA{};
        } else if (hit_window) {
            relay(tip, pMsg, tool);
        }
        return;
    }
    if (!(m_nFlags & WF_TOOLTIPS) || tooltip_window_of(pMsg->hwnd) != this)
        return;
    // A key or a click over this window's children takes the tip away.
    const bool keys = message >= WM_KEYFIRST && message <= WM_KEYLAST;
    const bool clicks =
        message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDOWN ||
        message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDOWN || message == WM_MBUTTONDBLCLK ||
        message == WM_NCLBUTTONDOWN || message == WM_NCLBUTTONDBLCLK || message == WM_NCRBUTTONDOWN;
    if (keys || clicks)
        CancelToolTips(keys);
}
