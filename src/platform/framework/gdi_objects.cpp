// The GDI object classes over the layer's GDI objects.
#include "framework/afxwin.h"

#include "handle_maps.h"

namespace maps = dw::afx::maps;

CGdiObject::CGdiObject() : m_hObject(nullptr), m_hRegistered(nullptr) {}

// DeleteObject normally drops the map entry through Detach. The second step covers an object whose
// m_hObject was cleared on its own, since DeleteObject then returns early and the map would keep a
// dangling pointer.
CGdiObject::~CGdiObject() {
    DeleteObject();
    if (m_hRegistered)
        maps::detach_gdi(m_hRegistered, this);
}

// Prefers the registered owner, and otherwise hands out a temporary that must not be kept beyond
// the next idle cleanup.
template <class T> T* CGdiObject::typed_from_handle(HGDIOBJ object) {
    if (!object)
        return nullptr;
    // An owner of another class fails the cast. A CPen asked for through a handle registered by a
    // plain CGdiObject thus gets a temporary CPen instead.
    if (auto* owned = dynamic_cast<T*>(maps::gdi(object)))
        return owned;
    // The static_cast holds because the map keys temporaries by handle and type, and the maker
    // passed along creates exactly a T.
    return static_cast<T*>(
        maps::temporary_gdi(object, typeid(T), []() -> CGdiObject* { return new T; }));
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ object) {
    if (!object)
        return nullptr;
    // Any registered owner will do here, whatever its class, unlike in the typed lookups.
    if (CGdiObject* owned = maps::gdi(object))
        return owned;
    // A temporary object of the class that matches the object's type.
    switch (::GetObjectType(object)) {
    case OBJ_PEN:
        return typed_from_handle<CPen>(object);
    case OBJ_BRUSH:
        return typed_from_handle<CBrush>(object);
    case OBJ_FONT:
        return typed_from_handle<CFont>(object);
    case OBJ_BITMAP:
        return typed_from_handle<CBitmap>(object);
    case OBJ_REGION:
        return typed_from_handle<CRgn>(object);
    default:
        return typed_from_handle<CGdiObject>(object);
    }
}

// Takes ownership: the destructor will delete the handle. A null handle returns FALSE, which is
// how the Create and Load methods report a failed call. An object that already holds a handle
// refuses another, so empty it with DeleteObject or Detach before creating anew.
BOOL CGdiObject::Attach(HGDIOBJ object) {
    if (!object || m_hObject)
        return FALSE;
    m_hObject = object;
    // Stock objects may be attached by many; the map keeps the first.
    if (!maps::gdi(object)) {
        maps::attach_gdi(object, this);
        // Remembers that the map entry is this object's own. It stays null when another object
        // registered the handle first.
        m_hRegistered = object;
    }
    return TRUE;
}

// Gives the handle to the caller without deleting it; from then on the caller owns it. The result
// is null if nothing was attached.
HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ object = m_hObject;
    if (m_hRegistered)
        maps::detach_gdi(m_hRegistered, this);
    m_hRegistered = nullptr;
    m_hObject = nullptr;
    return object;
}

// Detaching comes first, so the map entry is gone before the handle dies and FromHandle cannot
// return this object for it. A second call finds no handle and returns FALSE.
BOOL CGdiObject::DeleteObject() {
    if (!m_hObject)
        return FALSE;
    // The layer ignores deleting a stock object, as Win32 does.
    return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int size, LPVOID buffer) const {
    return m_hObject ? ::GetObjectA(m_hObject, size, buffer) : 0;
}

UINT CGdiObject::GetObjectType() const {
    return m_hObject ? static_cast<UINT>(::GetObjectType(m_hObject)) : 0;
}

// Several objects may hold the same stock handle; FromHandle answers with the one registered
// first.
BOOL CGdiObject::CreateStockObject(int index) {
    return Attach(::GetStockObject(index));
}

// A constructor cannot return the result, so a failed creation shows only as a null m_hObject.
CPen::CPen(int style, int width, COLORREF color) {
    CreatePen(style, width, color);
}

CPen* CPen::FromHandle(HPEN pen) {
    return typed_from_handle<CPen>(pen);
}

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
    return Attach(::CreatePen(style, width, color));
}

// The width of a LOGPEN is a POINT of which only x counts.
BOOL CPen::CreatePenIndirect(const LOGPEN* logpen) {
    return logpen ? CreatePen(static_cast<int>(logpen->lopnStyle), logpen->lopnWidth.x,
                              logpen->lopnColor)
                  : FALSE;
}

// Returns what GetObject reports, 0 when no pen is attached.
int CPen::GetLogPen(LOGPEN* logpen) const {
    return GetObject(sizeof(LOGPEN), logpen);
}

CBrush::CBrush(COLORREF color) {
    CreateSolidBrush(color);
}

CBrush* CBrush::FromHandle(HBRUSH brush) {
    return typed_from_handle<CBrush>(brush);
}

BOOL CBrush::CreateSolidBrush(COLORREF color) {
    return Attach(::CreateSolidBrush(color));
}

BOOL CBrush::CreateSysColorBrush(int index) {
    return Attach(::GetSysColorBrush(index));
}

int CBrush::GetLogBrush(LOGBRUSH* logbrush) const {
    return GetObject(sizeof(LOGBRUSH), logbrush);
}

CFont* CFont::FromHandle(HFONT font) {
    return typed_from_handle<CFont>(font);
}

// A null logfont gives FALSE without touching the object.
BOOL CFont::CreateFontIndirect(const LOGFONTA* logfont) {
    return logfont ? Attach(::CreateFontIndirectA(logfont)) : FALSE;
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight,
                       BYTE italic, BYTE underline, BYTE strike_out, BYTE charset,
                       BYTE out_precision, BYTE clip_precision, BYTE quality, BYTE pitch_and_family,
                       LPCSTR face) {
    return Attach(::CreateFontA(height, width, escapement, orientation, weight, italic, underline,
                                strike_out, charset, out_precision, clip_precision, quality,
                                pitch_and_family, face));
}

int CFont::GetLogFont(LOGFONTA* logfont) const {
    return GetObject(sizeof(LOGFONTA), logfont);
}

CBitmap* CBitmap::FromHandle(HBITMAP bitmap) {
    return typed_from_handle<CBitmap>(bitmap);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel,
                           const void* bits) {
    return Attach(::CreateBitmap(width, height, planes, bits_per_pixel, bits));
}

BOOL CBitmap::LoadBitmap(UINT id) {
    return LoadBitmap(MAKEINTRESOURCEA(id));
}

BOOL CBitmap::LoadBitmap(LPCSTR name) {
    return Attach(::LoadBitmapA(AfxGetResourceHandle(), name));
}

// The size 0, 0 keeps the bitmap's own dimensions, and LR_LOADMAP3DCOLORS replaces its standard
// greys with the current 3D system colours.
BOOL CBitmap::LoadMappedBitmap(UINT id) {
    return Attach(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0,
                               LR_LOADMAP3DCOLORS));
}

int CBitmap::GetBitmap(BITMAP* info) const {
    return GetObject(sizeof(BITMAP), info);
}

CRgn* CRgn::FromHandle(HRGN region) {
    return typed_from_handle<CRgn>(region);
}

// The right and bottom edges lie outside the region: 0, 0, 10, 10 covers pixels 0 to 9 each way.
BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom) {
    return Attach(::CreateRectRgn(left, top, right, bottom));
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT rect) {
    return rect ? Attach(::CreateRectRgnIndirect(rect)) : FALSE;
}
