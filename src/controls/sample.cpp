/*
 * Paints the sample off-screen and copies it to the window in one block. The colour setters, and
 * the text and font setters when asked, store a value and then call RepaintNow, which makes
 * OnPaint run before the setter returns. m_bText chooses between the text and the shape that
 * m_nGraphic selects. OnPaint also fills in what is still unset: a negative shape size and a
 * missing font.
 */
#include "controls/sample.h"

#include "res/resource.h"
#include "win32/trace.h"

BEGIN_MESSAGE_MAP(CSample, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CSample::CSample()
    : m_bText(TRUE), m_nGraphic(0), m_nWidth(-1), m_nHeight(-1), m_pFont(nullptr),
      m_crBack(GetSysColor(COLOR_WINDOW)), m_crFore(GetSysColor(COLOR_WINDOWTEXT)) {
    m_strText.LoadString(IDS_SAMPLE_TEXT);
}

CSample::~CSample() {
    delete m_pFont;
}

// Does nothing without a window, so the setters also work before the control is attached; the
// first paint then shows the stored values.
void CSample::RepaintNow() {
    if (GetSafeHwnd())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CSample::SetForeColor(COLORREF color) {
    m_crFore = color;
    RepaintNow();
}

void CSample::SetBackColor(COLORREF color) {
    m_crBack = color;
    RepaintNow();
}

void CSample::SetText(const CString& text, BOOL bRepaint) {
    m_strText = text;
    if (bRepaint)
        RepaintNow();
}

// Replaces the owned font with one built from pFont's description. If pFont is null or cannot be
// read, the old font still goes and m_pFont stays null.
void CSample::SetSampleFont(CFont* pFont, BOOL bRepaint) {
    // Read first: pFont may be our own font.
    LOGFONTA lf{};
    const bool have = pFont && pFont->GetLogFont(&lf);
    delete m_pFont;
    m_pFont = nullptr;
    if (have) {
        m_pFont = new CFont;
        m_pFont->CreateFontIndirect(&lf);
    }
    if (bRepaint)
        RepaintNow();
}

CFont* CSample::GetSampleFont() {
    return m_pFont ? m_pFont : GetFont();
}

// Each half is divided separately, so an odd size loses a pixel: cw 101 and width 61 give 50 - 30
// = 20 to 50 + 30 = 80, which is 60 wide.
CRect CSample::ShapeRect(int cw, int ch, int width, int height) {
    return CRect(cw / 2 - width / 2, ch / 2 - height / 2, cw / 2 + width / 2, ch / 2 + height / 2);
}

void CSample::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const int cw = client.Width(), ch = client.Height();
    // The default size is stored, not just used: once it is zero or more, later paints keep it
    // even if the client area changes.
    if (m_nWidth < 0)
        m_nWidth = cw - 40;
    if (m_nHeight < 0)
        m_nHeight = ch - 20;
    const CRect shape = ShapeRect(cw, ch, m_nWidth, m_nHeight);

    CDC mem;
    mem.CreateCompatibleDC(&dc);
    const int saved = mem.SaveDC();
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, cw, ch);
    mem.SelectObject(&bitmap);
    CPen pen(PS_SOLID, 1, m_crFore);
    CBrush brush(m_crFore);
    mem.SelectObject(&pen);
    mem.SelectObject(&brush);
    mem.FillSolidRect(&client, m_crBack);

    if (m_bText) {
        // Must not repaint: RepaintNow would ask for another paint from inside this one.
        if (!m_pFont)
            SetSampleFont(GetFont(), FALSE);
        if (m_pFont)
            mem.SelectObject(m_pFont);
        mem.SetTextColor(m_crFore);
        mem.SetBkColor(m_crBack);
        CRect text_rect = client;
        mem.DrawText(m_strText, &text_rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    } else {
        switch (m_nGraphic) {
        case 0:
            mem.Rectangle(&shape);
            break;
        case 1: {
            POINT points[3] = {{shape.left, shape.bottom},
                               {shape.left + (shape.right - shape.left) / 2, shape.top},
                               {shape.right, shape.bottom}};
            mem.Polygon(points, 3);
            break;
        }
        case 2:
            mem.Ellipse(&shape);
            break;
        default:
            DW_TRACE(app, "CSample::OnPaint - Invalid graphic object\n");
            break;
        }
    }
    dc.BitBlt(0, 0, cw, ch, &mem, 0, 0, SRCCOPY);
    // Deselects the bitmap, pen, brush and font before they are destroyed.
    mem.RestoreDC(saved);
}
