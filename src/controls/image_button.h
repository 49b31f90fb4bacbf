// An owner-drawn push button showing a bitmap of the resources inside a
// soft 3-D edge; greyed by a checker of button-face pixels when disabled.
#pragma once

#include "framework/afxwin.h"

class CImageButton : public CButton {
  public:
    CImageButton();
    void SetBitmaps(UINT nBitmapID, UINT nSelectedID, UINT nDisabledID);
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    // Where DrawItem puts things, for a content size, bitmap size and state.
    struct Layout {
        CPoint focus;  // top-left of the focus rectangle
        CPoint dest;   // where the copy is drawn
        CPoint source; // where the copy starts in the bitmap
        CSize copy;    // size of the copy
        CRect focus_rect;
    };
    static Layout Place(DWORD style, CSize content, CSize bitmap, CSize border, bool pushed);

  protected:
    UINT m_nBitmapID;
    UINT m_nSelectedID;
    UINT m_nDisabledID;
};
