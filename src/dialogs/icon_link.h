// The About box's picture link: a static control that shows a small picture
// built in memory (the author's initials in a rounded outline), the hand
// cursor and a tooltip with its target, and opens the target when clicked.
#pragma once

#include "framework/afxwin.h"

class CIconLink : public CStatic {
  public:
    CIconLink();
    ~CIconLink() override;

    void SetTarget(CString strTarget);
    // A cursor handed in stays its giver's; null brings back the hand.
    void SetHandCursor(HCURSOR hCursor);

    void PreSubclassWindow() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

  protected:
    void LoadHandCursor();

    afx_msg void OnClicked();
    afx_msg void OnPaint();
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()

    CString m_strTarget;
    CToolTipCtrl m_tip;
    HCURSOR m_hHandCursor;
    HICON m_hIcon;

  private:
    BOOL m_bOwnCursor; // m_hHandCursor is the control's own copy
    void ReleaseHandCursor();
    static CSize PictureSize();
};
