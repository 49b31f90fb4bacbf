#include "controls/image_button.h"

#include <algorithm>

CImageButton::CImageButton() : m_nBitmapID(0), m_nSelectedID(0), m_nDisabledID(0) {}

void CImageButton::SetBitmaps(UINT nBitmapID, UINT nSelectedID, UINT nDisabledID) {
    m_nBitmapID = nBitmapID;
    m_nSelectedID = nSelectedID;
    m_nDisabledID = nDisabledID;
}

namespace {
// One axis of the placement: the start of the focus rectangle and the
// offset into the bitmap, by the style's alignment on that axis.
void place_axis(int align, int content, int bitmap, int border, LONG& focus, LONG& source) {
    focus = 0;
    source = 0;
    if (align == 1) { // left or top
        focus = 2 * border;
        return;
    }
    if (align == 2) { // right or bottom
        focus = content - bitmap;
        if (focus < 2 * border) {
            source = bitmap - content;
            focus = 2 * border;
        }
        return;
    }
    focus = (content - bitmap) / 2 + border;
    if (focus < 2 * border) {
        source = (bitmap - content) / 2;
        focus = 2 * border;
    }
}
} // namespace

CImageButton::Layout CImageButton::Place(DWORD style, CSize content, CSize bitmap, CSize border,
                                         bool pushed) {
    Layout l;
    const DWORD h = style & BS_CENTER, v = style & BS_VCENTER;
    place_axis(h == BS_LEFT    ? 1
               : h == BS_RIGHT ? 2
                               : 0,
               content.cx, bitmap.cx, border.cx, l.focus.x, l.source.x);
    place_axis(v == BS_TOP      ? 1
               : v == BS_BOTTOM ? 2
                                : 0,
               content.cy, bitmap.cy, border.cy, l.focus.y, l.source.y);
    const CPoint at(l.focus.x + border.cx, l.focus.y + border.cy);
    // The copy ends at the content size measured from the picture's place at
    // rest. A push moves the whole picture by the offset and cuts nothing
    // more off, so the pressed button shows what the raised one shows; the
    // moved copy still lies inside the content rectangle.
    l.copy = CSize(std::min<int>(bitmap.cx, content.cx - at.x),
                   std::min<int>(bitmap.cy, content.cy - at.y));
    const CPoint offset = pushed ? CPoint(border.cx, border.cy) : CPoint(0, 0);
    l.dest = at + offset;
    l.focus_rect = CRect(l.focus.x, l.focus.y, l.focus.x + bitmap.cx + 2 * border.cx,
                         l.focus.y + bitmap.cy + 2 * border.cy);
    l.focus_rect.OffsetRect(offset);
    return l;
}

void CImageButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    const int saved = dc->SaveDC();
    const CSize border(GetSystemMetrics(SM_CXBORDER), GetSystemMetrics(SM_CYBORDER));
    const CRect item(lpDrawItemStruct->rcItem);
    CRect content = item;
    content.DeflateRect(2 * border.cx, 2 * border.cy);

    const UINT state = lpDrawItemStruct->itemState;
    const bool pushed = (state & ODS_SELECTED) != 0;
    const bool disabled = (state & (ODS_GRAYED | ODS_DISABLED)) != 0;
    UINT id = m_nBitmapID;
    bool checker = false;
    if (pushed) {
        if (m_nSelectedID)
            id = m_nSelectedID;
    } else if (disabled) {
        if (m_nDisabledID)
            id = m_nDisabledID;
        else
            checker = true;
    }

    HBITMAP bitmap =
        static_cast<HBITMAP>(LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id & 0xFFFF),
                                        IMAGE_BITMAP, 0, 0, LR_SHARED | LR_LOADMAP3DCOLORS));
    BITMAP info{};
    if (bitmap)
        GetObjectA(bitmap, sizeof info, &info);
    // The picture grows by the border unit, the whole number of pixels that
    // a line of the classic look is wide at the screen's DPI, each of its
    // pixels a block of that size: sharp at any DPI, and as it always was
    // at 96.
    const CSize bitmap_size(info.bmWidth * border.cx, info.bmHeight * border.cy);
    const Layout l = Place(GetStyle(), content.Size(), bitmap_size, border, pushed);

    CRect edge = item;
    dc->DrawEdge(&edge, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_SOFT);

    if (bitmap) {
        CDC mem;
        mem.CreateCompatibleDC(dc);
        const int mem_saved = mem.SaveDC();
        mem.SelectObject(CBitmap::FromHandle(bitmap));
        if (checker) {
            const COLORREF face = GetSysColor(COLOR_BTNFACE);
            for (int x = 0; x < info.bmWidth; x += 2)
                for (int y = 0; y < info.bmHeight; ++y)
                    mem.SetPixelV(x + (y % 2), y, face);
        }
        CDC* picture = &mem;
        CDC scaled_dc;
        CBitmap scaled;
        int scaled_saved = 0;
        if (bitmap_size != CSize(info.bmWidth, info.bmHeight)) {
            scaled_dc.CreateCompatibleDC(dc);
            scaled_saved = scaled_dc.SaveDC();
            scaled.CreateCompatibleBitmap(dc, bitmap_size.cx, bitmap_size.cy);
            scaled_dc.SelectObject(&scaled);
            scaled_dc.SetStretchBltMode(COLORONCOLOR);
            scaled_dc.StretchBlt(0, 0, bitmap_size.cx, bitmap_size.cy, &mem, 0, 0, info.bmWidth,
                                 info.bmHeight, SRCCOPY);
            picture = &scaled_dc;
        }
        dc->BitBlt(l.dest.x, l.dest.y, l.copy.cx, l.copy.cy, picture, l.source.x, l.source.y,
                   SRCCOPY);
        if (scaled_saved)
            scaled_dc.RestoreDC(scaled_saved);
        mem.RestoreDC(mem_saved);
    }
    // Each load gives a bitmap of its own (the checker must not outlive the
    // draw), freed here.
    if (bitmap)
        DeleteObject(bitmap);
    if (state & ODS_FOCUS) {
        CRect focus = l.focus_rect;
        dc->DrawFocusRect(&focus);
    }
    dc->RestoreDC(saved);
}
