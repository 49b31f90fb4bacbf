/*
 * Answers tooltip and help requests for derived dialogs. Tooltip texts need no table here: the
 * control's number doubles as the string's resource number.
 */
#include "dialogs/help_dialog.h"

BEGIN_MESSAGE_MAP(CHelpDialog, CDialog)
    ON_NOTIFY_EX(TTN_NEEDTEXTA, 0, OnToolTipNeedText)
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

CHelpDialog::CHelpDialog(UINT nIDTemplate, CWnd* pParent, BOOL bContextHelp)
    : CDialog(nIDTemplate, pParent), m_bContextHelp(bContextHelp) {}

BOOL CHelpDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    EnableToolTips(TRUE);
    if (m_bContextHelp)
        ModifyStyleEx(0, WS_EX_CONTEXTHELP);
    return TRUE;
}

BOOL CHelpDialog::OnToolTipNeedText(UINT, NMHDR* pNMHDR, LRESULT*) {
    auto* tip = reinterpret_cast<TOOLTIPTEXTA*>(pNMHDR);
    if (CToolTipCtrl* shared = AfxGetThreadToolTip())
        shared->SetFont(GetFont(), FALSE);
    UINT_PTR id = pNMHDR->idFrom;
    // With this flag idFrom holds a window handle, not a number, so the control's number is looked
    // up first.
    if (tip->uFlags & TTF_IDISHWND)
        id = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(id)));
    if (id == 0)
        return FALSE;
    // A resource number in place of a pointer makes the tooltip load the string itself from hinst.
    tip->lpszText = MAKEINTRESOURCEA(id & 0xFFFF);
    tip->hinst = AfxGetResourceHandle();
    return TRUE;
}

BOOL CHelpDialog::OnHelpInfo(HELPINFO* pHelpInfo) {
    // With F1 held down the base class handles the request; other requests, such as a click with
    // the question-mark pointer, get the popup.
    if (GetKeyState(VK_F1) < 0)
        return CDialog::OnHelpInfo(pHelpInfo);
    if (pHelpInfo->dwContextId != 0)
        WinHelp(pHelpInfo->dwContextId, HELP_CONTEXTPOPUP);
    return TRUE;
}
