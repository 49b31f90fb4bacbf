// A channel's value field: shows 0..255 in decimal or as two hexadecimal
// digits, turns whatever is typed into a valid value at once, forwards the
// vertical navigation keys to its slider and, in web-safe mode, snaps to
// the grid when it loses the focus.
#pragma once

#include "framework/afxwin.h"

class CColorSlider;

class CValueEdit : public CEdit {
  public:
    CValueEdit();
    void SetValue(int nValue);
    int GetValue() const { return m_nValue; }
    void SetHex(BOOL bHex);
    void SetWebSafe(BOOL bWebSafe) { m_bWebSafe = bWebSafe; }
    void SetSlider(CColorSlider* pSlider) { m_pSlider = pSlider; }
    CColorSlider* GetSlider() const { return m_pSlider; }

  protected:
    BOOL m_bEnableUpdate;
    BOOL m_bHexadecimal;
    BOOL m_bWebSafe;
    CColorSlider* m_pSlider;
    int m_nValue;

    afx_msg void OnUpdate();
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKillfocus();
    afx_msg void OnSetfocus();
    DECLARE_MESSAGE_MAP()
};
