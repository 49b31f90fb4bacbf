/*
 * Paints a trackbar with a colour gradient as its channel and its own thumb, and turns the arrow
 * keys that point across it into focus moves. OnPaint takes the channel and thumb rectangles from
 * the control and asks StripColor for the shade of each line. The base colour is kept in
 * m_crChannel, which SetChannelColor replaces.
 */
#include "controls/color_slider.h"

#include "controls/memory_dc.h"

#include <utility>

BEGIN_MESSAGE_MAP(CColorSlider, CSliderCtrl)
    ON_WM_PAINT()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CColorSlider::CColorSlider() : m_crChannel(GetSysColor(COLOR_BTNHIGHLIGHT)) {}

COLORREF CColorSlider::SetChannelColor(COLORREF crMask, BOOL bRedraw) {
    const COLORREF old = m_crChannel;
    m_crChannel = crMask;
    // RDW_UPDATENOW paints before returning, so the new colour must be stored by now.
    if (bRedraw)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return old;
}

// Runs from half of each channel upwards in whole-number steps. For a channel of 200 and len 100,
// i = 0 gives 100, i = 50 gives 150 and i = 99 gives 199. len must not be 0; OnPaint's loop does
// not run then.
COLORREF CColorSlider::StripColor(COLORREF crMask, int len, int i) {
    auto channel = [&](int m) { return (m / 2 + ((m / len) * i) / 2) & 0xFF; };
    return RGB(channel(GetRValue(crMask)), channel(GetGValue(crMask)), channel(GetBValue(crMask)));
}

void CColorSlider::OnPaint() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    CMemoryDC mem(&dc, &rc);
    mem.FillSolidRect(&rc, GetSysColor(COLOR_BTNFACE));

    // The trackbar reports a vertical channel with right and bottom swapped.
    GetChannelRect(&rc);
    const bool vertical = (GetStyle() & TBS_VERT) != 0;
    if (vertical)
        std::swap(rc.right, rc.bottom);
    const int len = vertical ? rc.Height() : rc.Width();
    for (int i = 0; i < len; ++i) {
        CPen pen(PS_SOLID, 1, StripColor(m_crChannel, len, i));
        CPen* old = mem.SelectObject(&pen);
        if (vertical) {
            mem.MoveTo(rc.left, rc.top + i);
            mem.LineTo(rc.right, rc.top + i);
        } else {
            mem.MoveTo(rc.left + i, rc.top);
            mem.LineTo(rc.left + i, rc.bottom);
        }
        // The pen must be out of the DC before it is destroyed at the end of this pass.
        mem.SelectObject(old);
    }
    mem.DrawEdge(&rc, EDGE_SUNKEN, BF_RECT);

    // The thumb's frame is one border unit wide (a pixel at 96 DPI, a
    // whole number of them at any DPI), the focus mark two units inside it.
    GetThumbRect(&rc);
    mem.FillSolidRect(&rc, GetSysColor(COLOR_BTNFACE));
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    const int bx = GetSystemMetrics(SM_CXBORDER), by = GetSystemMetrics(SM_CYBORDER);
    mem.FillSolidRect(rc.left, rc.top, rc.Width() - bx, by, light);
    mem.FillSolidRect(rc.left, rc.top, bx, rc.Height() - by, light);
    mem.FillSolidRect(rc.right - bx, rc.top, bx, rc.Height(), shadow);
    mem.FillSolidRect(rc.left, rc.bottom - by, rc.Width(), by, shadow);
    if (GetFocus() == this) {
        rc.DeflateRect(2 * bx, 2 * by);
        mem.DrawFocusRect(&rc);
    }
}

void CColorSlider::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    const bool vertical = (GetStyle() & TBS_VERT) != 0;
    // Left and right cross a vertical slider, up and down a horizontal one; the keys along it
    // still reach the base class.
    const UINT previous = vertical ? VK_LEFT : VK_UP;
    const UINT next = vertical ? VK_RIGHT : VK_DOWN;
    if (nChar == previous || nChar == next) {
        if (CWnd* parent = GetParent())
            if (CWnd* target = parent->GetNextDlgGroupItem(this, nChar == previous))
                target->SetFocus();
        return;
    }
    CSliderCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
}
