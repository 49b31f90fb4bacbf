#include "controls/memory_dc.h"

CMemoryDC::CMemoryDC(CDC* pDC, const CRect* pRect)
    : m_pOldBitmap(nullptr), m_pDC(pDC), m_bMemDC(!pDC->IsPrinting()), m_rect(*pRect) {
    if (m_bMemDC) {
        CreateCompatibleDC(pDC);
        // The clip box, not the passed rectangle, is what the bitmap covers.
        pDC->GetClipBox(&m_rect);
        m_bitmap.CreateCompatibleBitmap(pDC, m_rect.Width(), m_rect.Height());
        m_pOldBitmap = SelectObject(&m_bitmap);
        SetWindowOrg(m_rect.left, m_rect.top);
    } else {
        // A printer context is drawn on directly.
        m_bPrinting = pDC->IsPrinting();
        m_hDC = pDC->m_hDC;
        m_hAttribDC = pDC->m_hAttribDC;
    }
}

CMemoryDC::~CMemoryDC() {
    if (m_bMemDC) {
        m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left,
                      m_rect.top, SRCCOPY);
        SelectObject(m_pOldBitmap);
    } else {
        // The contexts belong to the target: do not release them here.
        m_hDC = m_hAttribDC = nullptr;
    }
}
