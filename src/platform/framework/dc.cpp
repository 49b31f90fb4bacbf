// CDC and the window device contexts over the layer's GDI.
#include "framework/afxwin.h"

#include "handle_maps.h"

#include <cstring>

namespace maps = dw::afx::maps;

// Wraps a device context as two handles: m_hDC receives output, while m_hAttribDC answers most
// queries. Attach makes them the same handle and records the object in the handle maps, where
// FromHandle finds it; m_hRegistered remembers what was recorded. Selections and attributes go to
// both handles, with a check that avoids doing it twice when they are equal. A CDC deletes the
// handle it still holds when destroyed, so the paint, client and window contexts at the end give
// theirs back and detach first.
CDC::CDC() : m_hDC(nullptr), m_hAttribDC(nullptr), m_bPrinting(FALSE), m_hRegistered(nullptr) {}

CDC::~CDC() {
    // Detach clears the members and the map entry before the handle is deleted, so the map never
    // points to a deleted context.
    if (m_hDC)
        ::DeleteDC(Detach());
    // Covers the case where m_hDC is already null but the map still holds this object.
    if (m_hRegistered)
        maps::detach_dc(m_hRegistered, this);
}

CDC* CDC::FromHandle(HDC hdc) {
    if (!hdc)
        return nullptr;
    // An attached object is preferred, so callers get the same CDC that owns the handle; a
    // temporary wrapper is used only when there is none.
    if (CDC* owned = maps::dc(hdc))
        return owned;
    return maps::temporary_dc(hdc);
}

BOOL CDC::Attach(HDC hdc) {
    // Refuses a null handle, a second handle for this object, and a handle that another CDC
    // already has, which keeps the map one to one. After FALSE the handle is not held by this
    // object.
    if (!hdc || m_hDC || maps::dc(hdc))
        return FALSE;
    m_hDC = m_hAttribDC = hdc;
    m_hRegistered = hdc;
    maps::attach_dc(hdc, this);
    return TRUE;
}

HDC CDC::Detach() {
    HDC hdc = m_hDC;
    // The map is keyed by the handle recorded in Attach, so that one is used here and not m_hDC.
    if (m_hRegistered)
        maps::detach_dc(m_hRegistered, this);
    m_hRegistered = nullptr;
    m_hDC = m_hAttribDC = nullptr;
    // The caller now has to delete or release the handle, as this object has forgotten it.
    return hdc;
}

BOOL CDC::DeleteDC() {
    return m_hDC ? ::DeleteDC(Detach()) : FALSE;
}

BOOL CDC::CreateCompatibleDC(CDC* dc) {
    // With no model context the null handle asks for a memory context compatible with the screen.
    return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr));
}

int CDC::SaveDC() {
    int saved = 0;
    // With a single context the attribute handle is the output handle, and its save level is the
    // result.
    if (m_hAttribDC)
        saved = ::SaveDC(m_hAttribDC);
    if (m_hDC && m_hDC != m_hAttribDC && ::SaveDC(m_hDC) != 0)
        saved = -1; // both saved: RestoreDC(-1) restores both
    return saved;
}

BOOL CDC::RestoreDC(int saved) {
    BOOL ok = TRUE;
    // The output context goes back one level whatever number was passed, because its levels need
    // not match those of the attribute context.
    if (m_hDC && m_hDC != m_hAttribDC)
        ok = ::RestoreDC(m_hDC, -1);
    if (m_hAttribDC)
        ok = ::RestoreDC(m_hAttribDC, saved) && ok;
    return ok;
}

// Objects go into both contexts; the one replaced is the attribute
// context's (the output context's when there is no other).
HGDIOBJ CDC::select(HGDIOBJ object) {
    // A null object leaves both contexts alone.
    if (!object)
        return nullptr;
    HGDIOBJ old = nullptr;
    if (m_hDC && m_hDC != m_hAttribDC)
        old = ::SelectObject(m_hDC, object);
    // This overwrites the output context's old object, so the attribute context's is the one
    // returned.
    if (m_hAttribDC)
        old = ::SelectObject(m_hAttribDC, object);
    // HGDI_ERROR is turned into null so that the FromHandle calls of the SelectObject overloads
    // don't wrap it as an object.
    return old == HGDI_ERROR ? nullptr : old;
}

// The result wraps the pen that was replaced; select it back before deleting the new pen. A null
// argument changes nothing and gives null, as in the brush, font, bitmap and general overloads.
CPen* CDC::SelectObject(CPen* pen) {
    return pen ? CPen::FromHandle(static_cast<HPEN>(select(pen->m_hObject))) : nullptr;
}

CBrush* CDC::SelectObject(CBrush* brush) {
    return brush ? CBrush::FromHandle(static_cast<HBRUSH>(select(brush->m_hObject))) : nullptr;
}

CFont* CDC::SelectObject(CFont* font) {
    return font ? CFont::FromHandle(static_cast<HFONT>(select(font->m_hObject))) : nullptr;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    return bitmap ? CBitmap::FromHandle(static_cast<HBITMAP>(select(bitmap->m_hObject))) : nullptr;
}

CGdiObject* CDC::SelectObject(CGdiObject* object) {
    return object ? CGdiObject::FromHandle(select(object->m_hObject)) : nullptr;
}

int CDC::SelectObject(CRgn* region) {
    // Selecting a region sets the clip region and returns its complexity.
    return region ? ::SelectClipRgn(m_hDC, static_cast<HRGN>(region->m_hObject)) : ERROR;
}

CGdiObject* CDC::SelectStockObject(int index) {
    // Stock objects belong to the system, so the one selected here needs no deleting.
    return CGdiObject::FromHandle(select(::GetStockObject(index)));
}

// Fills by drawing an empty text with ETO_OPAQUE, which paints the rectangle in the background
// colour without needing a brush. The output context keeps color as its background colour
// afterwards.
void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
    if (!rect)
        return;
    // Win32 fills a rectangle given with its corners the wrong way round;
    // Draw3dRect's negative widths rely on it.
    CRect r(rect);
    // Swaps crossed edges: left 30 and right 29 become 29 and 30, a column one pixel wide.
    r.NormalizeRect();
    ::SetBkColor(m_hDC, color);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    const CRect r(x, y, x + cx, y + cy);
    FillSolidRect(&r, color);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF top_left, COLORREF bottom_right) {
    // Turns edges into a corner and a size; a null rect draws nothing.
    if (rect)
        Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
                   top_left, bottom_right);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF top_left, COLORREF bottom_right) {
    // The top and left strips stop one pixel short, leaving the top right and bottom left corners
    // to the second colour. For (10, 10, 20, 10) the top covers x 10 to 28 and the left covers y
    // 10 to 18.
    FillSolidRect(x, y, cx - 1, 1, top_left);
    FillSolidRect(x, y, 1, cy - 1, top_left);
    // A width of -1 steps back from the outer edge, so in the same example the right strip is
    // column 29 and the bottom strip is row 19, both inside the rectangle.
    FillSolidRect(x + cx, y, -1, cy, bottom_right);
    FillSolidRect(x, y + cy, cx, -1, bottom_right);
}

BOOL CDC::DrawEdge(LPRECT rect, UINT edge, UINT flags) {
    return ::DrawEdge(m_hDC, rect, edge, flags);
}

void CDC::DrawFocusRect(LPCRECT rect) {
    ::DrawFocusRect(m_hDC, rect);
}

void CDC::FillRect(LPCRECT rect, CBrush* brush) {
    ::FillRect(m_hDC, rect, brush ? static_cast<HBRUSH>(brush->m_hObject) : nullptr);
}

void CDC::FrameRect(LPCRECT rect, CBrush* brush) {
    ::FrameRect(m_hDC, rect, brush ? static_cast<HBRUSH>(brush->m_hObject) : nullptr);
}

void CDC::InvertRect(LPCRECT rect) {
    ::InvertRect(m_hDC, rect);
}

int CDC::DrawText(LPCSTR text, int count, LPRECT rect, UINT format) {
    return ::DrawTextA(m_hDC, text, count, rect, format);
}

int CDC::DrawText(const CString& text, LPRECT rect, UINT format) {
    return DrawText(text, text.GetLength(), rect, format);
}

// Measures with the font of the attribute context, which select keeps in step with the output one.
// The size stays 0 by 0 if the call fails.
CSize CDC::GetTextExtent(LPCSTR text, int count) const {
    SIZE size{0, 0};
    ::GetTextExtentPoint32A(m_hAttribDC, text, count, &size);
    return size;
}

CSize CDC::GetTextExtent(const CString& text) const {
    return GetTextExtent(text, text.GetLength());
}

BOOL CDC::TextOut(int x, int y, LPCSTR text, int count) {
    return ::TextOutA(m_hDC, x, y, text, count);
}

BOOL CDC::TextOut(int x, int y, const CString& text) {
    return TextOut(x, y, text, text.GetLength());
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT count, LPINT dx) {
    return ::ExtTextOutA(m_hDC, x, y, options, rect, text, count, dx);
}

BOOL CDC::GetTextMetrics(LPTEXTMETRICA metrics) const {
    return ::GetTextMetricsA(m_hAttribDC, metrics);
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* src, int sx, int sy, DWORD rop) {
    // A null src passes a null source handle, which suits raster operations that read no source.
    return ::BitBlt(m_hDC, x, y, width, height, src ? src->m_hDC : nullptr, sx, sy, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* src, int sx, int sy, int swidth,
                     int sheight, DWORD rop) {
    return ::StretchBlt(m_hDC, x, y, width, height, src ? src->m_hDC : nullptr, sx, sy, swidth,
                        sheight, rop);
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop) {
    return ::PatBlt(m_hDC, x, y, width, height, rop);
}

// Follows the pattern of select: both contexts are set and the attribute context's earlier mode is
// returned, or 0 when there is no context.
int CDC::SetStretchBltMode(int mode) {
    int old = 0;
    if (m_hDC && m_hDC != m_hAttribDC)
        old = ::SetStretchBltMode(m_hDC, mode);
    if (m_hAttribDC)
        old = ::SetStretchBltMode(m_hAttribDC, mode);
    return old;
}

int CDC::GetStretchBltMode() const {
    return ::GetStretchBltMode(m_hAttribDC);
}

// Moves the current position in both contexts and returns the attribute context's old one, or (0,
// 0) when there is none.
CPoint CDC::MoveTo(int x, int y) {
    POINT old{0, 0};
    if (m_hDC && m_hDC != m_hAttribDC)
        ::MoveToEx(m_hDC, x, y, &old);
    if (m_hAttribDC)
        ::MoveToEx(m_hAttribDC, x, y, &old);
    return old;
}

BOOL CDC::LineTo(int x, int y) {
    // Drawing moves the current position of the output context only, so a separate attribute
    // context is moved to the end point by hand. Without this the two would drift apart.
    if (m_hAttribDC && m_hAttribDC != m_hDC)
        ::MoveToEx(m_hAttribDC, x, y, nullptr);
    return ::LineTo(m_hDC, x, y);
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
    return ::Rectangle(m_hDC, left, top, right, bottom);
}

BOOL CDC::Rectangle(LPCRECT rect) {
    // A null rect gives FALSE without drawing, as it does in Ellipse.
    return rect ? Rectangle(rect->left, rect->top, rect->right, rect->bottom) : FALSE;
}

BOOL CDC::Ellipse(int left, int top, int right, int bottom) {
    return ::Ellipse(m_hDC, left, top, right, bottom);
}

BOOL CDC::Ellipse(LPCRECT rect) {
    return rect ? Ellipse(rect->left, rect->top, rect->right, rect->bottom) : FALSE;
}

BOOL CDC::Polygon(const POINT* points, int count) {
    return ::Polygon(m_hDC, points, count);
}

BOOL CDC::Polyline(const POINT* points, int count) {
    return ::Polyline(m_hDC, points, count);
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color) {
    return ::SetPixel(m_hDC, x, y, color);
}

// Reports only success or failure, where SetPixel returns the colour actually set.
BOOL CDC::SetPixelV(int x, int y, COLORREF color) {
    return ::SetPixelV(m_hDC, x, y, color);
}

COLORREF CDC::GetPixel(int x, int y) const {
    return ::GetPixel(m_hDC, x, y);
}

BOOL CDC::DrawIcon(int x, int y, HICON icon) {
    return ::DrawIcon(m_hDC, x, y, icon);
}

// Attributes are set in both contexts; the previous value is the
// attribute context's.
#define DW_SET_BOTH(function, value)                                                               \
    do {                                                                                           \
        if (m_hDC && m_hDC != m_hAttribDC)                                                         \
            old = ::function(m_hDC, value);                                                        \
        if (m_hAttribDC)                                                                           \
            old = ::function(m_hAttribDC, value);                                                  \
    } while (0)

COLORREF CDC::SetTextColor(COLORREF color) {
    // CLR_INVALID is what the caller gets when no context is held.
    COLORREF old = CLR_INVALID;
    DW_SET_BOTH(SetTextColor, color);
    return old;
}

COLORREF CDC::GetTextColor() const {
    return ::GetTextColor(m_hAttribDC);
}

COLORREF CDC::SetBkColor(COLORREF color) {
    COLORREF old = CLR_INVALID;
    DW_SET_BOTH(SetBkColor, color);
    return old;
}

COLORREF CDC::GetBkColor() const {
    return ::GetBkColor(m_hAttribDC);
}

int CDC::SetBkMode(int mode) {
    int old = 0;
    DW_SET_BOTH(SetBkMode, mode);
    return old;
}

int CDC::GetBkMode() const {
    return ::GetBkMode(m_hAttribDC);
}

UINT CDC::SetTextAlign(UINT align) {
    UINT old = 0;
    DW_SET_BOTH(SetTextAlign, align);
    return old;
}

#undef DW_SET_BOTH

// The origin has to change in both contexts, or coordinates converted through the attribute
// context would not match where output lands.
CPoint CDC::SetWindowOrg(int x, int y) {
    POINT old{0, 0};
    if (m_hDC && m_hDC != m_hAttribDC)
        ::SetWindowOrgEx(m_hDC, x, y, &old);
    if (m_hAttribDC)
        ::SetWindowOrgEx(m_hAttribDC, x, y, &old);
    return old;
}

CPoint CDC::GetWindowOrg() const {
    POINT pt{0, 0};
    ::GetWindowOrgEx(m_hAttribDC, &pt);
    return pt;
}

// Moves the origin by dx and dy from where it is, and returns the origin from before the move.
CPoint CDC::OffsetWindowOrg(int dx, int dy) {
    POINT old{0, 0};
    if (m_hDC && m_hDC != m_hAttribDC)
        ::OffsetWindowOrgEx(m_hDC, dx, dy, &old);
    if (m_hAttribDC)
        ::OffsetWindowOrgEx(m_hAttribDC, dx, dy, &old);
    return old;
}

CPoint CDC::SetViewportOrg(int x, int y) {
    POINT old{0, 0};
    if (m_hDC && m_hDC != m_hAttribDC)
        ::SetViewportOrgEx(m_hDC, x, y, &old);
    if (m_hAttribDC)
        ::SetViewportOrgEx(m_hAttribDC, x, y, &old);
    return old;
}

CPoint CDC::GetViewportOrg() const {
    POINT pt{0, 0};
    ::GetViewportOrgEx(m_hAttribDC, &pt);
    return pt;
}

void CDC::LPtoDP(LPPOINT points, int count) const {
    ::LPtoDP(m_hAttribDC, points, count);
}
// A RECT is laid out as two points, left-top and right-bottom, so it is converted in place as an
// array of 2. DPtoLP does the same in the other direction.
void CDC::LPtoDP(LPRECT rect) const {
    ::LPtoDP(m_hAttribDC, reinterpret_cast<LPPOINT>(rect), 2);
}
void CDC::DPtoLP(LPPOINT points, int count) const {
    ::DPtoLP(m_hAttribDC, points, count);
}
void CDC::DPtoLP(LPRECT rect) const {
    ::DPtoLP(m_hAttribDC, reinterpret_cast<LPPOINT>(rect), 2);
}

int CDC::GetClipBox(LPRECT rect) const {
    // Clipping is read from and applied to the output context alone, here and in the methods that
    // follow.
    return ::GetClipBox(m_hDC, rect);
}

int CDC::IntersectClipRect(int left, int top, int right, int bottom) {
    return ::IntersectClipRect(m_hDC, left, top, right, bottom);
}

int CDC::IntersectClipRect(LPCRECT rect) {
    // The rect is read without a check, so it must not be null, unlike in Rectangle and Ellipse.
    return IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom);
}

int CDC::ExcludeClipRect(int left, int top, int right, int bottom) {
    return ::ExcludeClipRect(m_hDC, left, top, right, bottom);
}

int CDC::ExcludeClipRect(LPCRECT rect) {
    return ExcludeClipRect(rect->left, rect->top, rect->right, rect->bottom);
}

int CDC::SelectClipRgn(CRgn* region) {
    // A null region removes the clip region, so output is no longer limited by it.
    return ::SelectClipRgn(m_hDC, region ? static_cast<HRGN>(region->m_hObject) : nullptr);
}

BOOL CDC::PtVisible(int x, int y) const {
    return ::PtVisible(m_hDC, x, y);
}

BOOL CDC::RectVisible(LPCRECT rect) const {
    return ::RectVisible(m_hDC, rect);
}

int CDC::GetDeviceCaps(int index) const {
    return ::GetDeviceCaps(m_hDC, index);
}

// ---- Window contexts ----

CPaintDC::CPaintDC(CWnd* window) : m_ps{}, m_hWnd(window ? window->m_hWnd : nullptr) {
    // m_ps has to live as long as this object, because EndPaint needs what BeginPaint stored in
    // it.
    Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC() {
    ::EndPaint(m_hWnd, &m_ps);
    // Empties the object once painting has ended, so the base destructor finds no handle to
    // delete.
    Detach();
}

CClientDC::CClientDC(CWnd* window) : m_hWnd(window ? window->m_hWnd : nullptr) {
    // A null window gives a null handle, for which GetDC returns the context of the whole screen.
    Attach(::GetDC(m_hWnd));
}

// Detach supplies the handle and clears the members in one step. The context goes back through
// ReleaseDC, and the base destructor has nothing left to delete.
CClientDC::~CClientDC() {
    ::ReleaseDC(m_hWnd, Detach());
}

CWindowDC::CWindowDC(CWnd* window) : m_hWnd(window ? window->m_hWnd : nullptr) {
    // This context covers the whole window with its frame and caption, and its origin is the
    // window's top left corner, not the client area's.
    Attach(::GetWindowDC(m_hWnd));
}

// As in CClientDC, the handle must be detached here, since a window's context is released and not
// deleted.
CWindowDC::~CWindowDC() {
    ::ReleaseDC(m_hWnd, Detach());
}
