// The sample display: the colour pair as a line of text or as a rectangle,
// triangle or ellipse in the foreground colour on the background colour.
// It also holds the application's two colours.
#pragma once

#include "framework/afxwin.h"

class CSample : public CStatic {
  public:
    CSample();
    ~CSample() override;

    void SetForeColor(COLORREF color);
    COLORREF GetForeColor() const { return m_crFore; }
    void SetBackColor(COLORREF color);
    COLORREF GetBackColor() const { return m_crBack; }
    void SetText(const CString& text, BOOL bRepaint);
    // Keeps its own copy of pFont; the caller keeps pFont.
    void SetSampleFont(CFont* pFont, BOOL bRepaint);
    // Its own font, or the window's font while it has none.
    CFont* GetSampleFont();

    // The shape rectangle for a client size and shape size.
    static CRect ShapeRect(int cw, int ch, int width, int height);

    // Public as the dialog sets them directly; assigning does not repaint.
    BOOL m_bText;
    int m_nGraphic;
    int m_nWidth;
    int m_nHeight;

  protected:
    CString m_strText;
    CFont* m_pFont;
    COLORREF m_crBack;
    COLORREF m_crFore;

    void RepaintNow();
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
