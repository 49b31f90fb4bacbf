#include "picking/magnifier_wnd.h"

#include "picking/pick_mode.h"

BEGIN_MESSAGE_MAP(CMagnifierWnd, CWnd)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_PAINT()
    ON_WM_KEYDOWN()
    ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

CMagnifierWnd::CMagnifierWnd()
    : m_bActive(FALSE), m_nPixels(1), m_nSavedDC(0), m_cyScreen(0), m_hBitmap(nullptr),
      m_hMemDC(nullptr), m_cxScreen(0), m_nSize(10) {}

CMagnifierWnd::~CMagnifierWnd() {
    FreeSnapshot();
    if (::IsWindow(m_hWnd))
        DestroyWindow();
}

BOOL CMagnifierWnd::Create(int nSize, int nPixels, CWnd* pParent) {
    m_nSize = nSize < 10 ? 10 : nSize;
    if (nPixels < 1)
        nPixels = 1;
    if (nPixels % 2 == 0)
        ++nPixels;
    m_nPixels = nPixels;
    // No cursor and the hollow brush: the window is never erased, so a move
    // shows no flash of a background before the picture.
    LPCSTR cls =
        AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH)), nullptr);
    return CreateEx(0, cls, "", WS_POPUP | WS_BORDER, 0, 0, m_nSize, m_nSize,
                    pParent ? pParent->GetSafeHwnd() : nullptr, nullptr);
}

void CMagnifierWnd::FreeSnapshot() {
    if (m_hMemDC) {
        ::RestoreDC(m_hMemDC, m_nSavedDC);
        ::DeleteDC(m_hMemDC);
        m_hMemDC = nullptr;
    }
    if (m_hBitmap) {
        ::DeleteObject(m_hBitmap);
        m_hBitmap = nullptr;
    }
}

BOOL CMagnifierWnd::Show() {
    if (!::IsWindow(m_hWnd))
        return FALSE;
    SetFocus();
    FreeSnapshot();

    // The whole screen while the magnifier is hidden, so that it never
    // shows itself. A BitBlt of the whole screen into a bitmap of its size
    // copies no pixels: the bitmap shares the display's snapshot until it
    // is deleted (the layer's PrepareScreenSnapshot, which pick mode calls,
    // makes that snapshot fast).
    HDC screen = ::GetDC(nullptr);
    m_cxScreen = ::GetDeviceCaps(screen, HORZRES);
    m_cyScreen = ::GetDeviceCaps(screen, VERTRES);
    m_hMemDC = ::CreateCompatibleDC(screen);
    m_nSavedDC = ::SaveDC(m_hMemDC);
    m_hBitmap = ::CreateCompatibleBitmap(screen, m_cxScreen, m_cyScreen);
    ::SelectObject(m_hMemDC, m_hBitmap);
    if (!::BitBlt(m_hMemDC, 0, 0, m_cxScreen, m_cyScreen, screen, 0, 0, SRCCOPY)) {
        // A screen that cannot be read shows as button face, never as
        // whatever the bitmap's memory held.
        const RECT all{0, 0, m_cxScreen, m_cyScreen};
        ::FillRect(m_hMemDC, &all, ::GetSysColorBrush(COLOR_BTNFACE));
    }
    ::ReleaseDC(nullptr, screen);

    // Centred on the pointer, and left partly off the screen near an edge.
    CPoint pt;
    ::GetCursorPos(&pt);
    SetWindowPos(&wndTopMost, pt.x - m_nSize / 2, pt.y - m_nSize / 2, 0, 0,
                 SWP_SHOWWINDOW | SWP_NOSIZE);
    SetCapture();
    m_bActive = TRUE;
    return TRUE;
}

void CMagnifierWnd::Hide() {
    if (!m_bActive)
        return;
    // First: releasing the capture sends WM_CAPTURECHANGED here, which must
    // then not end anything again.
    m_bActive = FALSE;
    ::ReleaseCapture();
    SetWindowPos(&wndNoTopMost, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE);
    FreeSnapshot();
    if (CWnd* pParent = GetParent())
        pParent->SetFocus();
}

void CMagnifierWnd::OnMouseMove(UINT, CPoint point) {
    if (GetCapture() != this)
        SetCapture();
    ClientToScreen(&point);
    MoveWindow(point.x - m_nSize / 2, point.y - m_nSize / 2, m_nSize, m_nSize, TRUE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CMagnifierWnd::OnLButtonDown(UINT, CPoint) {
    Hide();
    CWnd* pParent = GetParent();
    if (pParent && ::IsWindow(pParent->GetSafeHwnd()))
        pParent->PostMessage(WM_APP_PICKDONE, 0, 0);
}

// Each key-down moves the pointer by exactly one pixel, whatever its repeat
// count; the mouse move that follows moves and repaints the magnifier.
void CMagnifierWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    CPoint pt;
    ::GetCursorPos(&pt);
    switch (nChar) {
    case VK_RETURN:
    case VK_ESCAPE:
        OnLButtonDown(0, CPoint(0, 0));
        return;
    case VK_LEFT:
        --pt.x;
        break;
    case VK_UP:
        --pt.y;
        break;
    case VK_RIGHT:
        ++pt.x;
        break;
    case VK_DOWN:
        ++pt.y;
        break;
    default:
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    ::SetCursorPos(pt.x, pt.y);
}

void CMagnifierWnd::OnCaptureChanged(CWnd* pWnd) {
    if (m_bActive)
        OnLButtonDown(0, CPoint(0, 0));
    CWnd::OnCaptureChanged(pWnd);
}

// The n x n source square around the pointer (cut at the right and bottom
// screen edges, which shrinks the picture by whole cells) stretched over
// the window's s x s pixels. No background is drawn: where the picture does
// not reach, the last one stays, except beyond the left and top screen
// edges, where the source lies outside the snapshot and button face shows.
void CMagnifierWnd::OnPaint() {
    CPaintDC dc(this);
    if (!m_hMemDC)
        return;
    CPoint pt;
    ::GetCursorPos(&pt);
    const int n = m_nPixels, half = n / 2, s = m_nSize;
    int w = n, h = n;
    if (pt.x + half >= m_cxScreen)
        w = n - (pt.x + half - m_cxScreen + 1);
    if (pt.y + half >= m_cyScreen)
        h = n - (pt.y + half - m_cyScreen + 1);
    const int cx = s - (s / n) * (n - w), cy = s - (s / n) * (n - h);
    dc.SetStretchBltMode(COLORONCOLOR);
    if (pt.x - half < 0 || pt.y - half < 0) {
        const RECT picture{0, 0, cx, cy};
        ::FillRect(dc, &picture, ::GetSysColorBrush(COLOR_BTNFACE));
    }
    ::StretchBlt(dc, 0, 0, cx, cy, m_hMemDC, pt.x - half, pt.y - half, w, h, SRCCOPY);
}
