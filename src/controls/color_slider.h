// A channel slider: a trackbar whose picture is a strip in its channel's
// hue, brighter toward the bottom, with a sunken frame, a flat thumb and a
// focus mark; Left and Right move the focus among the sliders of its group.
#pragma once

#include "framework/afxcmn.h"

class CColorSlider : public CSliderCtrl {
  public:
    CColorSlider();
    // Returns the previous mask; repaints at once when bRedraw.
    COLORREF SetChannelColor(COLORREF crMask, BOOL bRedraw);

    // The strip's colour of line i of len: each mask byte m gives
    // m / 2 + ((m / len) * i) / 2, in integer arithmetic.
    static COLORREF StripColor(COLORREF crMask, int len, int i);

  protected:
    COLORREF m_crChannel;

    afx_msg void OnPaint();
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()
};
