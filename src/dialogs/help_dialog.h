// The base of the dialogs with tooltips: every control shows the string of
// the string table that bears its own number; help requests with a context
// number show a help popup.
#pragma once

#include "framework/afxwin.h"

class CHelpDialog : public CDialog {
  public:
    CHelpDialog(UINT nIDTemplate, CWnd* pParent, BOOL bContextHelp);

  protected:
    BOOL m_bContextHelp;

    BOOL OnInitDialog() override;
    afx_msg BOOL OnToolTipNeedText(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    DECLARE_MESSAGE_MAP()
};
