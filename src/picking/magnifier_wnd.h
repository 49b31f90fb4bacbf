// The magnifier of pick mode: a small square popup centred on the pointer
// that shows an enlarged part of a frozen snapshot of the screen around it.
// It follows the mouse, the arrow keys move the pointer by one pixel, and a
// click, Enter, Escape or the loss of the mouse capture ends it and posts
// WM_APP_PICKDONE to its parent, the main window.
#pragma once

#include "framework/afxwin.h"

class CMagnifierWnd : public CWnd {
  public:
    CMagnifierWnd();
    ~CMagnifierWnd() override;

    // The hidden popup, nSize pixels square (at least 10) showing nPixels
    // screen pixels across (at least 1, made odd so that the centre cell is
    // the pixel under the pointer). Callers create it only when it does not
    // exist yet.
    virtual BOOL Create(int nSize, int nPixels, CWnd* pParent);
    // Snapshots the screen and shows the window on the pointer with the
    // focus and the mouse capture; FALSE when there is no window.
    BOOL Show();
    // Ends magnifying; nothing when it is not magnifying.
    void Hide();

  protected:
    BOOL m_bActive;
    int m_nPixels;
    int m_nSavedDC;
    int m_cyScreen;
    HBITMAP m_hBitmap;
    HDC m_hMemDC;
    int m_cxScreen;
    int m_nSize;

    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnPaint();
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    DECLARE_MESSAGE_MAP()

  private:
    void FreeSnapshot();
};
