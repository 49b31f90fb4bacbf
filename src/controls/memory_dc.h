// An off-screen device context: drawing goes to a bitmap covering the
// target's clip box, copied to the target in one block when the object is
// destroyed, so that a control's picture never flickers while it changes.
#pragma once

#include "framework/afxwin.h"

class CMemoryDC : public CDC {
  public:
    CMemoryDC(CDC* pDC, const CRect* pRect);
    ~CMemoryDC() override;

  private:
    CBitmap m_bitmap;
    CBitmap* m_pOldBitmap;
    CDC* m_pDC;
    BOOL m_bMemDC;
    CRect m_rect;
};
