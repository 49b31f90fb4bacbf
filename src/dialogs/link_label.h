// A static text control made a hyperlink: link colours (not yet opened,
// opened, under the pointer), an underline while the pointer is over it, the
// hand cursor, a tooltip with its target, a size that fits its text, and a
// click that opens the target with the desktop's opener or, when that
// fails, with the browser registered for web pages. A failure beeps and
// says why in a warning box.
#pragma once

#include "framework/afxwin.h"

class CLinkLabel : public CStatic {
  public:
    CLinkLabel();
    ~CLinkLabel() override;

    void SetTarget(CString strTarget);
    CString GetTarget() const;
    // (COLORREF)-1 stands for the system's highlight colour.
    void SetLinkColors(COLORREF crNormal, COLORREF crOpened, COLORREF crHot);
    COLORREF GetNormalColor() const;
    COLORREF GetOpenedColor() const;
    COLORREF GetHotColor() const;
    void SetOpened(BOOL bOpened);
    BOOL IsOpened() const;
    // A cursor handed in stays its giver's; null brings back the hand.
    void SetHandCursor(HCURSOR hCursor);
    HCURSOR GetHandCursor() const;
    // -1 underlines while the pointer is over the link, 0 never, 1 always.
    void SetUnderlineMode(int nMode);
    int GetUnderlineMode() const;
    void SetFitText(BOOL bFitText);
    BOOL IsFitText() const;

    void PreSubclassWindow() override;
    BOOL DestroyWindow() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

  protected:
    void FitToText();
    void LoadHandCursor();
    INT_PTR OpenTarget(const CString& strTarget, int nShowCmd);
    void ShowOpenError(INT_PTR nResult);
    static LONG QueryKeyDefault(HKEY hRoot, LPCSTR pszSubkey, LPSTR pszValue);

    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnClicked();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

    COLORREF m_crNormal;
    COLORREF m_crOpened;
    COLORREF m_crHot;
    BOOL m_bHot;
    BOOL m_bOpened;
    int m_nUnderlineMode;
    BOOL m_bFitText;
    CString m_strTarget;
    CFont m_fontUnderlined;
    CFont m_fontPlain;
    HCURSOR m_hHandCursor;
    CToolTipCtrl m_tip;
    UINT m_nHoverTimer;

  private:
    BOOL m_bOwnCursor; // m_hHandCursor is the control's own copy
    void ReleaseHandCursor();
};
