// CDialog: dialogs from templates, run modally in the framework's loop.
#include "framework/afxwin.h"

#include "thread_state.h"

using dw::afx::thread_state;

namespace {

// The active window when it is hwnd or one of the popups it owns (the
// framework's last active popup of hwnd), else hwnd.
HWND last_active_popup(HWND hwnd) {
    HWND active = ::GetActiveWindow();
    for (HWND w = active; w; w = ::GetWindow(w, GW_OWNER))
        if (w == hwnd)
            return active;
    return hwnd;
}

} // namespace

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
END_MESSAGE_MAP()

CDialog::CDialog()
    : m_lpszTemplateName(nullptr), m_nIDHelp(0), m_lpDialogTemplate(nullptr), m_pParentWnd(nullptr),
      m_pCreatedFrom(nullptr), m_hWndDisabledOwner(nullptr) {}

CDialog::CDialog(UINT template_id, CWnd* parent) : CDialog() {
    m_lpszTemplateName = MAKEINTRESOURCEA(template_id);
    m_nIDHelp = template_id;
    m_pParentWnd = parent;
}

CDialog::CDialog(LPCSTR template_name, CWnd* parent) : CDialog() {
    m_lpszTemplateName = template_name;
    m_pParentWnd = parent;
}

CDialog::~CDialog() {
    if (m_hWnd && ::IsWindow(m_hWnd))
        CWnd::DestroyWindow();
}

BOOL CDialog::InitModalIndirect(const DLGTEMPLATE* dialog_template, CWnd* parent) {
    m_lpDialogTemplate = dialog_template;
    m_pParentWnd = parent;
    return dialog_template != nullptr;
}

const DLGTEMPLATE* CDialog::find_template() const {
    if (m_lpDialogTemplate)
        return m_lpDialogTemplate;
    return m_lpszTemplateName ? dw::res::find_dialog(AfxGetResourceHandle(), m_lpszTemplateName)
                              : nullptr;
}

BOOL CDialog::create_from(const DLGTEMPLATE* dialog_template, HWND owner) {
    // The dialog procedure attaches this object on the dialog's first
    // message, before its controls and WM_INITDIALOG.
    auto& state = thread_state();
    CWnd* outer = state.creating_dialog;
    state.creating_dialog = this;
    m_pCreatedFrom = dialog_template;
    HWND hwnd = ::CreateDialogIndirectParamA(AfxGetResourceHandle(), dialog_template, owner,
                                             &AfxDlgProc, 0);
    state.creating_dialog = outer;
    if (!hwnd) {
        DW_TRACE(framework, "CDialog: the dialog could not be created");
        return FALSE;
    }
    if (!m_hWnd) {
        Attach(hwnd);
        m_pfnSuper = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    }
    return TRUE;
}

INT_PTR CALLBACK AfxDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* window = CWnd::FromHandlePermanent(hwnd);
    if (!window) {
        auto& state = thread_state();
        if (!state.creating_dialog || state.creating_dialog->m_hWnd)
            return FALSE;
        window = state.creating_dialog;
        state.creating_dialog = nullptr;
        window->Attach(hwnd);
        auto old = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
        window->m_pfnSuper = old == &AfxWndProc ? nullptr : old;
        // This first message (the dialog's font) keeps its default processing.
        if (message != WM_INITDIALOG)
            return FALSE;
        return AfxCallWndProc(window, hwnd, message, wParam, lParam);
    }
    // WM_INITDIALOG that came to the dialog procedure itself rather than
    // through the window procedure.
    if (message == WM_INITDIALOG && !(window->m_nFlags & WF_ININITDIALOG))
        return AfxCallWndProc(window, hwnd, message, wParam, lParam);
    return FALSE;
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
    CRect before;
    GetWindowRect(&before);
    const DWORD style_before = GetStyle();
    const BOOL result = OnInitDialog();
    // The framework centres a dialog at template position 0,0 that its
    // initialisation did not move: over its owner when it has one, else in
    // the work area. An owner still enabled means a modeless dialog, which
    // opens where it is.
    if (!::IsWindow(m_hWnd) || !m_pCreatedFrom || m_pCreatedFrom->x != 0 ||
        m_pCreatedFrom->y != 0 || (style_before & WS_VISIBLE) ||
        (GetStyle() & (WS_VISIBLE | WS_CHILD)))
        return result;
    CRect after;
    GetWindowRect(&after);
    if (after.left != before.left || after.top != before.top)
        return result;
    HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    if (owner && ::IsWindowEnabled(owner))
        return result;
    CenterWindow();
    return result;
}

BOOL CDialog::OnInitDialog() {
    if (!UpdateData(FALSE)) {
        DW_TRACE(framework, "CDialog::OnInitDialog: the data exchange failed");
        EndDialog(-1);
        return FALSE;
    }
    // There is no help to offer, so a help button would lead nowhere.
    if (CWnd* help = GetDlgItem(ID_HELP))
        help->ShowWindow(SW_HIDE);
    return TRUE;
}

void CDialog::OnOK() {
    // A failed exchange has told the user and focused the field.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::EndDialog(int result) {
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL))
        EndModalLoop(result);
    // The owner gets its input back before the dialog hides, so that the
    // activation returns to it.
    if (m_hWndDisabledOwner) {
        ::EnableWindow(m_hWndDisabledOwner, TRUE);
        m_hWndDisabledOwner = nullptr;
    }
    ::EndDialog(m_hWnd, result);
}

HWND CDialog::PreModal() {
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!owner)
        if (CWnd* main = AfxGetMainWnd(); main && main != this)
            owner = main->m_hWnd;
    // A popup is owned by a top-level window, never by a child.
    while (owner && (::GetWindowLongA(owner, GWL_STYLE) & WS_CHILD))
        owner = ::GetParent(owner);
    if (!m_pParentWnd && owner)
        owner = last_active_popup(owner);
    return owner;
}

void CDialog::PostModal() {
    m_pCreatedFrom = nullptr;
}

INT_PTR CDialog::DoModal() {
    const DLGTEMPLATE* dialog_template = find_template();
    if (!dialog_template) {
        DW_TRACE(framework, "CDialog::DoModal: no dialog template");
        return -1;
    }
    HWND owner = PreModal();
    if (owner == ::GetDesktopWindow())
        owner = nullptr;
    m_hWndDisabledOwner = nullptr;
    if (owner && ::IsWindowEnabled(owner)) {
        ::EnableWindow(owner, FALSE);
        m_hWndDisabledOwner = owner;
    }
    m_nModalResult = -1;
    m_nFlags |= WF_CONTINUEMODAL;
    if (create_from(dialog_template, owner)) {
        // EndDialog during the initialisation ends the dialog at once.
        if (m_nFlags & WF_CONTINUEMODAL) {
            DWORD flags = MLF_SHOWONIDLE;
            if (GetStyle() & DS_NOIDLEMSG)
                flags |= MLF_NOIDLEMSG;
            RunModalLoop(flags);
        }
        if (m_hWnd)
            SetWindowPos(nullptr, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
    m_nFlags &= ~WF_CONTINUEMODAL;
    if (m_hWndDisabledOwner) {
        ::EnableWindow(m_hWndDisabledOwner, TRUE);
        m_hWndDisabledOwner = nullptr;
    }
    if (owner && m_hWnd && ::GetActiveWindow() == m_hWnd)
        ::SetActiveWindow(owner);
    DestroyWindow();
    PostModal();
    return m_nModalResult;
}

BOOL CDialog::Create(UINT template_id, CWnd* parent) {
    return Create(MAKEINTRESOURCEA(template_id), parent);
}

BOOL CDialog::Create(LPCSTR template_name, CWnd* parent) {
    m_lpszTemplateName = template_name;
    if (IS_INTRESOURCE(template_name))
        m_nIDHelp = LOWORD(reinterpret_cast<ULONG_PTR>(template_name));
    m_lpDialogTemplate = nullptr;
    const DLGTEMPLATE* dialog_template = find_template();
    return dialog_template ? CreateIndirect(dialog_template, parent) : FALSE;
}

BOOL CDialog::CreateIndirect(const DLGTEMPLATE* dialog_template, CWnd* parent) {
    if (!dialog_template || m_hWnd)
        return FALSE;
    m_pParentWnd = parent;
    HWND owner = parent ? parent->m_hWnd : nullptr;
    if (!owner)
        if (CWnd* main = AfxGetMainWnd(); main && main != this)
            owner = main->m_hWnd;
    return create_from(dialog_template, owner);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    // The dialog's keyboard interface (Tab, arrows, mnemonics, Enter,
    // Escape) for its input messages and its children's.
    const UINT m = pMsg->message;
    const bool input =
        (m >= WM_KEYFIRST && m <= WM_KEYLAST) || (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST);
    return input && ::IsDialogMessageA(m_hWnd, pMsg);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // Menu and accelerator commands (not control notifications, not system
    // commands) go on to the owner, then to the application.
    if (static_cast<UINT>(nCode) != CN_COMMAND || !IS_COMMAND_ID(nID) || nID >= 0xF000)
        return FALSE;
    if (CWnd* owner = GetParent(); owner && owner != this)
        if (owner->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    if (CWinApp* app = AfxGetApp())
        return app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    return FALSE;
}

void CDialog::NextDlgCtrl() const {
    ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 0, 0);
}
void CDialog::PrevDlgCtrl() const {
    ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 1, 0);
}

void CDialog::GotoDlgCtrl(CWnd* control) {
    if (control)
        ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->m_hWnd), 1);
}

void CDialog::SetDefID(UINT id) {
    ::SendMessageA(m_hWnd, DM_SETDEFID, id, 0);
}

DWORD CDialog::GetDefID() const {
    return static_cast<DWORD>(::SendMessageA(m_hWnd, DM_GETDEFID, 0, 0));
}

void CDialog::MapDialogRect(LPRECT rect) const {
    ::MapDialogRect(m_hWnd, rect);
}
