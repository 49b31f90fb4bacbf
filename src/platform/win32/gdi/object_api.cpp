// Pens, brushes and the calls common to every GDI object.
#include "dc.h"
#include "objects.h"

#include <algorithm>
#include <cstring>

using namespace dw::gdi;

// PS_NULL lies inside the accepted range, so a pen that draws nothing is still a real object with
// a handle; draw_line returns at once for it. A style outside the range gives a null handle.
HPEN CreatePen(int style, int width, COLORREF color) {
    if (style < PS_SOLID || style > PS_INSIDEFRAME)
        return nullptr;
    auto p = std::make_unique<Pen>();
    p->style = style;
    // Width 0 is the one-pixel cosmetic pen, as in Win32.
    p->width = std::max(1, width);
    // The top byte of the COLORREF is dropped: 0x02112233 is stored as 0x00112233.
    p->color = color & 0xFFFFFF;
    return add_object<HPEN>(std::move(p));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    auto b = std::make_unique<Brush>();
    b->color = color & 0xFFFFFF;
    return add_object<HBRUSH>(std::move(b));
}

// The order of the tests matters: permanent objects are answered before the selection count is
// looked at, so a stock object that is selected still reports TRUE. A stale or made-up handle
// fails in table_get.
BOOL DeleteObject(HGDIOBJ object) {
    Object* o = table_get(object);
    if (!o || o->kind == Kind::Dc || o->kind == Kind::Icon)
        return FALSE;
    // Deleting a stock object is harmless and reported as done.
    if (o->permanent)
        return TRUE;
    if (o->select_count > 0)
        return FALSE;
    // A bitmap records the memory DC that holds it in selected_in, so this is checked besides
    // select_count.
    if (o->kind == Kind::Bitmap && static_cast<Bitmap*>(o)->selected_in)
        return FALSE;
    table_remove(object);
    return TRUE;
}

namespace {
// A null buffer asks for the size needed and copies nothing. Otherwise at most size bytes are
// copied, so a short buffer gets a truncated structure and the return value tells how much was
// written.
int copy_out(const void* data, int needed, int size, LPVOID buffer) {
    if (!buffer)
        return needed;
    if (size <= 0)
        return 0;
    const int n = std::min(size, needed);
    std::memcpy(buffer, data, static_cast<size_t>(n));
    return n;
}
} // namespace

int GetObjectA(HGDIOBJ object, int size, LPVOID buffer) {
    Object* o = table_get(object);
    if (!o)
        return 0;
    switch (o->kind) {
    case Kind::Pen: {
        auto* p = static_cast<Pen*>(o);
        LOGPEN lp{static_cast<UINT>(p->style), {p->width, 0}, p->color};
        return copy_out(&lp, sizeof lp, size, buffer);
    }
    case Kind::Brush: {
        auto* b = static_cast<Brush*>(o);
        LOGBRUSH lb{static_cast<UINT>(b->null ? BS_NULL : BS_SOLID), b->null ? 0 : b->color, 0};
        return copy_out(&lb, sizeof lb, size, buffer);
    }
    case Kind::Font:
        return copy_out(&static_cast<Font*>(o)->logfont, sizeof(LOGFONTA), size, buffer);
    case Kind::Bitmap: {
        auto* b = static_cast<Bitmap*>(o);
        // Zeroing leaves bmBits null. The row size is rounded up to whole 16-bit words: 17 pixels
        // at 1 bit give (17 + 15) / 16 * 2 = 4 bytes.
        BITMAP bm{};
        bm.bmWidth = b->width();
        bm.bmHeight = b->height();
        bm.bmPlanes = 1;
        bm.bmBitsPixel = static_cast<WORD>(b->bits_pixel);
        // Device-dependent bitmaps report word-aligned rows and no bits.
        bm.bmWidthBytes = ((b->width() * b->bits_pixel + 15) / 16) * 2;
        return copy_out(&bm, sizeof bm, size, buffer);
    }
    default:
        return 0;
    }
}

DWORD GetObjectType(HGDIOBJ object) {
    Object* o = table_get(object);
    if (!o)
        return 0;
    switch (o->kind) {
    case Kind::Pen:
        return OBJ_PEN;
    case Kind::Brush:
        return OBJ_BRUSH;
    case Kind::Font:
        return OBJ_FONT;
    case Kind::Bitmap:
        return OBJ_BITMAP;
    case Kind::Region:
        return OBJ_REGION;
    case Kind::Dc:
        // Dc is the one kind that maps to two type codes, chosen by whether it is a memory DC.
        return static_cast<Dc*>(o)->type == DcType::Memory ? OBJ_MEMDC : OBJ_DC;
    default:
        return 0;
    }
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
    Dc* dc = get_dc(hdc);
    if (!dc)
        return nullptr;
    switch (type) {
    case OBJ_PEN:
        return dc->state.pen;
    case OBJ_BRUSH:
        return dc->state.brush;
    case OBJ_FONT:
        return dc->state.font;
    case OBJ_BITMAP:
        return dc->state.bitmap;
    default:
        return nullptr;
    }
}

// Regions are tried first because their result is a region type cast to a handle, not a previous
// object that can be selected back.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
    Dc* dc = get_dc(hdc);
    if (!dc)
        return nullptr;
    // Selecting a region sets the clip region and answers with its type.
    if (auto* r = lookup<RegionObject>(object))
        return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(select_clip(*dc, &r->region)));
    return select_into(*dc, object);
}
