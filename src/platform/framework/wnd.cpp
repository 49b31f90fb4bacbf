// CWnd's attachment to windows, its window procedure and the dispatch of a
// message through the message map, with the reflection of a child's
// notifications back to the child.
#include "framework/afxwin.h"

#include "handle_maps.h"
#include "thread_state.h"

using dw::afx::thread_state;
namespace maps = dw::afx::maps;

// Ties window objects to handles and carries each message from the window procedure to a message
// map entry. AfxWndProc looks the handle up in the map, attaching the object under creation when
// there is no entry. AfxCallWndProc then records the message in the thread state and calls
// WindowProc, which tries OnWndMsg and falls back on DefWindowProc. Default and
// SendChildNotifyLastMsg read that record again, so they are meaningful only while a message is
// being handled. At WM_NCDESTROY finish_nc_destroy undoes the attachment and calls PostNcDestroy
// last, since an override may delete the object.
const CWnd CWnd::wndTop(PseudoHandle{}, HWND_TOP);
const CWnd CWnd::wndBottom(PseudoHandle{}, HWND_BOTTOM);
const CWnd CWnd::wndTopMost(PseudoHandle{}, HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(PseudoHandle{}, HWND_NOTOPMOST);

namespace {

// Relies on the WM_CTLCOLOR messages being consecutive, from 0x0132 for message boxes to 0x0138
// for static controls.
bool is_ctlcolor(UINT message) {
    return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
}

// Compared by address, because the handle cannot tell: HWND_TOP is 0, the same as an object
// without a window.
bool is_pseudo(const CWnd* w) {
    return w == &CWnd::wndTop || w == &CWnd::wndBottom || w == &CWnd::wndTopMost ||
           w == &CWnd::wndNoTopMost;
}

// The child whose notification this message is, for the kinds that the
// parent offers back to the child first.
HWND reflected_child(UINT message, WPARAM, LPARAM lParam) {
    // For scroll messages lParam is null when the window's own scroll bar sent them, so those are
    // not reflected.
    if (is_ctlcolor(message) || message == WM_HSCROLL || message == WM_VSCROLL)
        return reinterpret_cast<HWND>(lParam);
    if (message == WM_DRAWITEM && lParam) {
        // For a menu item hwndItem holds a menu handle, not a window.
        auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        return item->CtlType == ODT_MENU ? nullptr : item->hwndItem;
    }
    return nullptr;
}

} // namespace

CWnd::CWnd()
    : m_hWnd(nullptr), m_nFlags(0), m_nModalResult(0), m_pfnSuper(nullptr), m_hRegistered(nullptr) {
}

// Sets the handle without entering it in the handle map; m_hRegistered stays null.
CWnd::CWnd(PseudoHandle, HWND pseudo) : CWnd() {
    m_hWnd = pseudo;
}

CWnd::~CWnd() {
    // The handles of these four are position codes, not windows to destroy.
    if (is_pseudo(this))
        return;
    // Destroys the window only while the map still names this object for it; an object that merely
    // refers to a window leaves it alone.
    if (m_hWnd && maps::window(m_hWnd) == this && ::IsWindow(m_hWnd)) {
        DW_TRACE(framework,
                 "~CWnd destroys window %p; derived OnDestroy and PostNcDestroy do "
                 "not run",
                 static_cast<void*>(m_hWnd));
        // Qualified, so no override is looked for: the derived parts are already destroyed here.
        CWnd::DestroyWindow();
    }
    if (m_hRegistered)
        maps::detach_window(m_hRegistered, this);
}

// ---- Handle map ----

CWnd* CWnd::FromHandle(HWND hwnd) {
    if (!hwnd)
        return nullptr;
    if (CWnd* w = maps::window(hwnd))
        return w;
    // A temporary object may be freed by idle_free_temporaries, so callers use it within their
    // handler and do not store it.
    return maps::temporary_window(hwnd);
}

// Creates nothing: null means that no object is attached to the window.
CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
    return hwnd ? maps::window(hwnd) : nullptr;
}

// Keeps the pairing one to one: it refuses a null handle, an object that already has a window and
// a window that already has an object. The window procedure is left as it is, so messages are not
// routed here by this call alone.
BOOL CWnd::Attach(HWND hwnd) {
    if (!hwnd || m_hWnd || maps::window(hwnd))
        return FALSE;
    m_hWnd = hwnd;
    // Kept apart from m_hWnd, so that the map entry is removed under the handle it was entered
    // with.
    m_hRegistered = hwnd;
    maps::attach_window(hwnd, this);
    return TRUE;
}

// Parts the object from the window, which lives on, and returns the former handle. It does not
// restore the window procedure; UnsubclassWindow does that first.
HWND CWnd::Detach() {
    HWND hwnd = m_hWnd;
    if (m_hRegistered)
        maps::detach_window(m_hRegistered, this);
    m_hRegistered = nullptr;
    m_hWnd = nullptr;
    return hwnd;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
    if (!::IsWindow(hwnd) || !Attach(hwnd))
        return FALSE;
    // Runs between the two steps: an override can already use m_hWnd, while messages it causes
    // still go to the old procedure.
    PreSubclassWindow();
    auto old = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    // A window of a framework class already runs AfxWndProc: its default
    // processing is DefWindowProcA, not AfxWndProc again.
    m_pfnSuper = old == &AfxWndProc ? nullptr : old;
    return TRUE;
}

// A null parent or an id that the parent lacks gives FALSE and leaves this object unattached.
BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    HWND hwnd = parent ? ::GetDlgItem(parent->m_hWnd, static_cast<int>(id)) : nullptr;
    return hwnd ? SubclassWindow(hwnd) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
    // Must come before Detach, which clears m_hWnd. A window of a framework class has no
    // m_pfnSuper and keeps AfxWndProc.
    if (m_hWnd && m_pfnSuper)
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

void CWnd::PreSubclassWindow() {}

// ---- Creation and destruction ----

BOOL CWnd::PreCreateWindow(CREATESTRUCTA& cs) {
    // A missing class name gets a framework class that reports double-clicks. The + 1 is the
    // system's convention for a colour index used as a brush, as index 0 would otherwise read as
    // no brush.
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    return TRUE;
}

// Once past the first check, a failure runs PostNcDestroy, so an object that deletes itself there
// is gone when FALSE comes back.
BOOL CWnd::CreateEx(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style, int x,
                    int y, int width, int height, HWND parent, HMENU menu_or_id, LPVOID param) {
    // Refused without PostNcDestroy: the object still belongs to its existing window.
    if (m_hWnd)
        return FALSE;
    CREATESTRUCTA cs{};
    cs.dwExStyle = ex_style;
    cs.lpszClass = class_name;
    cs.lpszName = window_name;
    cs.style = static_cast<LONG>(style);
    cs.x = x, cs.y = y, cs.cx = width, cs.cy = height;
    cs.hwndParent = parent;
    cs.hMenu = menu_or_id;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = param;
    // An override may change the fields of cs, which is why the creation below reads cs and not
    // the parameters.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    // A window of a framework class attaches this object on its very first
    // message, so that WM_NCCREATE and WM_CREATE reach the message map.
    auto& state = thread_state();
    // Saved and put back, so that a creation nested in another leaves the outer pending object in
    // place.
    CWnd* outer = state.creating;
    state.creating = this;
    HWND hwnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName,
                                  static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx, cs.cy,
                                  cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // AfxWndProc clears the pointer when it takes the object, so a pointer that is still this one
    // means no early attachment.
    const bool attached_early = state.creating != this;
    state.creating = outer;
    if (!hwnd) {
        // An attached window that failed was destroyed, and its WM_NCDESTROY
        // ran PostNcDestroy already.
        if (!attached_early)
            PostNcDestroy();
        return FALSE;
    }
    if (!attached_early && !m_hWnd) {
        // Any other class (the system's controls): attached now, its
        // messages routed through the map from here on.
        Attach(hwnd);
        m_pfnSuper = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
        // Calling AfxWndProc as its own default processing would recurse without end.
        if (m_pfnSuper == &AfxWndProc)
            m_pfnSuper = nullptr;
    }
    return TRUE;
}

// Turns edges into a size: left 10 and right 110 give a width of 100. The id travels in the menu
// argument, where the system expects a child's id.
BOOL CWnd::CreateEx(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style,
                    const RECT& rect, CWnd* parent, UINT id, LPVOID param) {
    return CreateEx(ex_style, class_name, window_name, style, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top,
                    parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

// WS_CHILD is added whatever the style says, so the system needs a valid parent here.
BOOL CWnd::Create(LPCSTR class_name, LPCSTR window_name, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id, LPVOID param) {
    return CreateEx(0, class_name, window_name, style | WS_CHILD, rect, parent, id, param);
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd)
        return FALSE;
    HWND hwnd = m_hWnd;
    // Read before the call, because the object may have been deleted by the time it returns; only
    // locals are used afterwards unless it was not attached.
    const bool attached = maps::window(hwnd) == this;
    const BOOL result = ::DestroyWindow(hwnd);
    // An attached object was detached by its WM_NCDESTROY and may be gone.
    if (!attached)
        Detach();
    return result;
}

// The last call an object gets for its window. An override may delete this, as SharedToolTip does.
void CWnd::PostNcDestroy() {}

// Reached from OnNcDestroy, or from AfxCallWndProc when a handler kept the message to itself.
// Detaching removes the map entry that AfxCallWndProc tests, so it does not run twice for one
// window.
void CWnd::finish_nc_destroy() {
    auto& state = thread_state();
    // The shared tooltip may outlive this window, so the tool that refers to it is removed and the
    // record of it reset.
    if (m_nFlags & WF_TOOLTIPS) {
        if (state.last_hit == this) {
            if (state.tooltip && ::IsWindow(state.tooltip->m_hWnd) && state.last_info.cbSize)
                state.tooltip->SendMessage(TTM_DELTOOLA, 0,
                                           reinterpret_cast<LPARAM>(&state.last_info));
            state.last_hit = nullptr;
            state.last_hit_id = -1;
            state.last_info = TOOLINFOA{};
        }
    }
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) {
        // The main window's end is the end of the thread's message loop.
        ::PostQuitMessage(0);
        // Cleared before PostNcDestroy, which may delete the object it points to.
        app->m_pMainWnd = nullptr;
    }
    HWND hwnd = m_hWnd;
    // The old procedure goes back only if AfxWndProc is still the current one; otherwise a later
    // subclassing would be cut off.
    if (m_pfnSuper && ::IsWindow(hwnd) &&
        ::GetWindowLongPtrA(hwnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&AfxWndProc))
        ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    // Comes before PostNcDestroy, so that a destructor run from there finds no handle and does not
    // destroy the window again.
    Detach();
    PostNcDestroy();
}

// ---- The window procedure ----

LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Answered before the map lookup, so it also holds for a window without an object.
    if (message == WM_QUERYAFXWNDPROC)
        return 1;
    CWnd* window = maps::window(hwnd);
    if (!window) {
        auto& state = thread_state();
        // An object that already has a handle is not waiting for this window.
        if (!state.creating || state.creating->m_hWnd)
            return ::DefWindowProcA(hwnd, message, wParam, lParam);
        window = state.creating;
        // Cleared at once, so that windows created by this one's handlers do not claim the same
        // object, and so that CreateEx sees the early attachment.
        state.creating = nullptr;
        window->Attach(hwnd);
    }
    return AfxCallWndProc(window, hwnd, message, wParam, lParam);
}

WNDPROC AfxGetAfxWndProc() {
    return &AfxWndProc;
}

LRESULT AfxCallWndProc(CWnd* window, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto& state = thread_state();
    // Handlers send further messages. If one for WM_SIZE sets a text, the nested WM_SETTEXT is
    // recorded too; without the restoring below, a later Default would repeat WM_SETTEXT instead
    // of WM_SIZE.
    const MSG outer = state.last_sent;
    state.last_sent = MSG{hwnd, message, wParam, lParam, 0, {0, 0}};
    if (message == WM_INITDIALOG)
        window->m_nFlags |= WF_ININITDIALOG;
    const LRESULT result = window->WindowProc(message, wParam, lParam);
    // The handler may have destroyed the window and its object, so the map is asked before the
    // flags are touched.
    if (message == WM_INITDIALOG && maps::window(hwnd) == window)
        window->m_nFlags &= ~WF_ININITDIALOG;
    // A handler of WM_NCDESTROY that did not pass it to the framework still
    // leaves no stale entry in the map.
    if (message == WM_NCDESTROY && maps::window(hwnd) == window)
        window->finish_nc_destroy();
    // Lies in the thread state, so it can be restored even when the object is gone.
    state.last_sent = outer;
    return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // CallWindowProcA is needed because the saved value may be a system handle for a procedure of
    // the other character set, not a plain address.
    if (m_pfnSuper)
        return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// Repeats the message as it arrived; arguments that a handler has changed do not count.
LRESULT CWnd::Default() {
    const MSG& m = thread_state().last_sent;
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

// FALSE asks for default processing and leaves *pResult untouched; TRUE means it has been set.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT result = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *pResult = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (!header || !header->hwndFrom || !OnNotify(wParam, lParam, &result))
            return FALSE;
        *pResult = result;
        return TRUE;
    }
    // The child's own map sees its notification first, and consumes it
    // when it handles it.
    if (HWND child = reflected_child(message, wParam, lParam); child && child != m_hWnd) {
        // Only an attached object is asked; a temporary one has no map of its own to offer.
        CWnd* object = maps::window(child);
        if (object && object->OnChildNotify(message, wParam, lParam, &result)) {
            *pResult = result;
            return TRUE;
        }
    }
    // The colour messages share one map key, while m keeps the original number that tells the kind
    // of control.
    const UINT key = is_ctlcolor(message) ? WM_CTLCOLOR : message;
    const dw::afx::Message m{message, wParam, lParam, 0};
    if (!dw::afx::dispatch(this, key, 0, 0, m, result))
        return FALSE;
    *pResult = result;
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The id is in the low word, the code in the high: 0x030003E9 is code 0x0300 from control
    // 1001.
    const UINT id = LOWORD(wParam);
    HWND control = reinterpret_cast<HWND>(lParam);
    UINT code = HIWORD(wParam);
    if (!control) {
        // A menu command or an accelerator.
        if (id == 0)
            return FALSE;
        // The high word is 0 for a menu and 1 for an accelerator; one code lets the same map entry
        // serve both.
        code = CN_COMMAND;
    } else {
        // UpdateData's own writes into the controls notify nobody.
        if (thread_state().lockout_notify == m_hWnd)
            return TRUE;
        CWnd* object = maps::window(control);
        if (object && object != this && object->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr))
            return TRUE;
        // Tested after the reflection, so a control with id 0 can still handle its own
        // notification.
        if (id == 0)
            return FALSE;
    }
    return OnCmdMsg(id, static_cast<int>(code), nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    HWND control = header->hwndFrom;
    // Routed by the id of the window that sends it (the shared tooltip's is 0).
    const UINT id = static_cast<UINT>(::GetDlgCtrlID(control));
    // Claimed as handled with the result unchanged, which is 0 when OnWndMsg calls.
    if (thread_state().lockout_notify == m_hWnd)
        return TRUE;
    CWnd* object = maps::window(control);
    if (object && object != this && object->OnChildNotify(WM_NOTIFY, wParam, lParam, pResult))
        return TRUE;
    AFX_NOTIFY notify{pResult, header};
    // Packs code and message into one number: NM_CLICK, which is -2, has the low word 0xFFFE and
    // becomes 0x004EFFFE.
    return OnCmdMsg(id, static_cast<int>(MAKELONG(LOWORD(header->code), WM_NOTIFY)), &notify,
                    nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

// The base added to the message number keeps a child's entries for its own reflected notifications
// apart from those for messages sent to it directly. *pResult changes only when an entry handled
// the message.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT result = pResult ? *pResult : 0;
    const dw::afx::Message m{message, wParam, lParam, 0};
    bool handled = false;
    switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_DRAWITEM:
        handled = dw::afx::dispatch(this, WM_REFLECT_BASE + message, 0, 0, m, result);
        break;
    case WM_COMMAND:
        handled =
            dw::afx::dispatch(this, WM_REFLECT_BASE + WM_COMMAND, HIWORD(wParam), 0, m, result);
        result = 1;
        break;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<const NMHDR*>(lParam);
        handled = header && dw::afx::dispatch(this, WM_REFLECT_BASE + WM_NOTIFY,
                                              LOWORD(header->code), 0, m, result);
        break;
    }
    default:
        if (is_ctlcolor(message))
            handled = dw::afx::dispatch(this, WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, m, result);
        break;
    }
    if (handled && pResult)
        *pResult = result;
    return handled;
}

BOOL CWnd::ReflectLastMsg(HWND hwnd_child, LRESULT* pResult) {
    CWnd* object = FromHandlePermanent(hwnd_child);
    return object ? object->SendChildNotifyLastMsg(pResult) : FALSE;
}

// Offers the message now being handled to this child, so the parent's handler has to be still
// running.
BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult) {
    const MSG& m = thread_state().last_sent;
    return OnChildNotify(m.message, m.wParam, m.lParam, pResult);
}

// ---- Pre-translation and modal loops ----

BOOL CWnd::PreTranslateMessage(MSG* pMsg) {
    // The flag is set for the whole thread by the first EnableToolTips, which spares the work
    // until then.
    if (thread_state().tooltips_enabled)
        FilterToolTipMessage(pMsg);
    return FALSE;
}

BOOL CWnd::WalkPreTranslateTree(HWND hwnd_stop, MSG* pMsg) {
    // Includes hwnd_stop itself; a null stop walks to the end. For a popup GetParent gives the
    // owner, so the walk can pass from a dialog to its owner.
    for (HWND hwnd = pMsg->hwnd; hwnd; hwnd = ::GetParent(hwnd)) {
        if (CWnd* object = FromHandlePermanent(hwnd))
            if (object->PreTranslateMessage(pMsg))
                return TRUE;
        if (hwnd == hwnd_stop)
            break;
    }
    return FALSE;
}

BOOL dw::afx::pre_translate(MSG* msg) {
    if (CWinApp* app = AfxGetApp())
        return app->PreTranslateMessage(msg);
    return CWnd::WalkPreTranslateTree(nullptr, msg);
}

// Returns the result given to EndModalLoop, or -1 when WM_QUIT ended the loop. The object must
// outlive the loop, since its flags are read on each turn and after the end.
int CWnd::RunModalLoop(DWORD flags) {
    auto& state = thread_state();
    ++state.modal_depth;
    bool show_on_idle = (flags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    // A copy, because destroying the window clears m_hWnd.
    HWND hwnd = m_hWnd;
    m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
    bool quit = false;
    while (ContinueModal() && ::IsWindow(hwnd)) {
        MSG msg;
        if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            // Idle: the window shows once the queue has run dry for the
            // first time, after its initialisation's own messages.
            if (show_on_idle) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                show_on_idle = false;
                continue;
            }
            dw::afx::idle_free_temporaries();
            // Looked at again before the thread sleeps, so a message that has come meanwhile is
            // taken at once.
            if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
                ::WaitMessage();
            continue;
        }
        if (!::GetMessageA(&msg, nullptr, 0, 0)) {
            // WM_QUIT ends every loop: put it back for the one outside.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            quit = true;
            break;
        }
        if (!dw::afx::pre_translate(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    // WF_CONTINUEMODAL is still set when the window was destroyed or WM_QUIT came.
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    --state.modal_depth;
    return quit ? -1 : m_nModalResult;
}

BOOL CWnd::ContinueModal() {
    return (m_nFlags & WF_CONTINUEMODAL) != 0;
}

// Only marks the end: the loop leaves once the running handler has returned. A second call changes
// the result but posts nothing.
void CWnd::EndModalLoop(int result) {
    m_nModalResult = result;
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        // Wakes the loop so that it sees the end.
        PostMessage(WM_NULL);
    }
}

// ---- Data exchange ----

BOOL CWnd::UpdateData(BOOL save_and_validate) {
    if (!::IsWindow(m_hWnd))
        return FALSE;
    CDataExchange exchange(this, save_and_validate);
    auto& state = thread_state();
    // Restored afterwards, so an UpdateData of another window inside this one does not lift the
    // outer lock-out.
    HWND outer = state.lockout_notify;
    state.lockout_notify = m_hWnd;
    BOOL ok = FALSE;
    try {
        DoDataExchange(&exchange);
        ok = TRUE;
    } catch (const dw::afx::ExchangeFailed&) {
        // The user has been told and the field has the focus.
    }
    state.lockout_notify = outer;
    return ok;
}

void CWnd::DoDataExchange(CDataExchange*) {}

// ---- The framework's own map ----

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_NCDESTROY()
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

void CWnd::OnNcDestroy() {
    // Comes first, as default processing needs the handle and old procedure that finish_nc_destroy
    // clears. Nothing may follow that call, since the object may be deleted.
    Default();
    finish_nc_destroy();
}
