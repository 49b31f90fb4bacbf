// Device-context management, state, origins and device capabilities.
#include "dc.h"

#include "display/display.h"

#include <utility>

using namespace dw::gdi;

// The given DC is only checked, and nothing is copied from it. Null is accepted too. The result
// starts with the default objects and default bitmap, so a bitmap has to be selected before there
// is a useful area to draw on.
HDC CreateCompatibleDC(HDC hdc) {
    if (hdc && !get_dc(hdc))
        return nullptr;
    return new_dc(DcType::Memory);
}

BOOL DeleteDC(HDC hdc) {
    Dc* dc = get_dc(hdc);
    // Window and screen DCs go back with ReleaseDC, never DeleteDC.
    if (!dc || dc->type != DcType::Memory)
        return FALSE;
    table_remove(hdc);
    return TRUE;
}

// Returns the new depth, 1 for the first save, which leaves 0 free to mean failure. The copied
// handles add no selection counts, so a saved object may be gone by the time RestoreDC wants it.
int SaveDC(HDC hdc) {
    Dc* dc = get_dc(hdc);
    if (!dc)
        return 0;
    dc->saved.push_back(dc->state);
    return static_cast<int>(dc->saved.size());
}

namespace {
template <class T, class H> H valid_or(H handle, H fallback) {
    return lookup<T>(handle) ? handle : fallback;
}
} // namespace

BOOL RestoreDC(HDC hdc, int saved) {
    Dc* dc = get_dc(hdc);
    if (!dc || saved == 0)
        return FALSE;
    const long long depth = static_cast<long long>(dc->saved.size());
    // Positive numbers are what SaveDC returned; negative ones count back
    // from the most recent save (-1 is the last one).
    const long long index = saved > 0 ? saved - 1LL : depth + saved;
    // With three saves, 2 and -2 both give index 1, while 4 and -4 give 3 and -1 and are refused.
    if (index < 0 || index >= depth)
        return FALSE;
    // Moved out before the resize, which destroys this entry and every later save.
    DcState s = std::move(dc->saved[static_cast<size_t>(index)]);
    dc->saved.resize(static_cast<size_t>(index));
    // Objects deleted since the save fall back to the defaults.
    select_into(*dc, valid_or<Pen>(s.pen, default_pen()));
    // Each object goes through select_into while dc->state still holds the present selection, so
    // the old object's count drops and the new one's rises.
    select_into(*dc, valid_or<Brush>(s.brush, default_brush()));
    select_into(*dc, valid_or<Font>(s.font, default_font()));
    // Only memory DCs have a bitmap to restore. The saved one may meanwhile have been selected
    // into another memory DC, in which case select_into refuses it and the default bitmap is
    // taken.
    if (dc->type == DcType::Memory &&
        !select_into(*dc, valid_or<Bitmap>(s.bitmap, default_bitmap())))
        select_into(*dc, default_bitmap());
    // The handles really selected replace the saved ones, which may have been deleted or refused.
    // Otherwise overwriting the state would leave it naming objects that carry no count for this
    // DC.
    const DcState& now = dc->state;
    s.pen = now.pen;
    s.brush = now.brush;
    s.font = now.font;
    s.bitmap = now.bitmap;
    dc->state = std::move(s);
    // The restored clip region or bitmap may differ from what the cached list was built for.
    dc->invalidate_clip();
    return TRUE;
}

// The figures describe the screen whatever the type of the DC. An index not listed gives 0, the
// same as a bad handle.
int GetDeviceCaps(HDC hdc, int index) {
    Dc* dc = get_dc(hdc);
    if (!dc)
        return 0;
    dw::display::Display& d = dw::display::current();
    const dw::display::Rect screen = d.screen_rect();
    const int dpi = d.dpi() > 0 ? d.dpi() : 96;
    switch (index) {
    case HORZRES:
        return screen.width();
    case VERTRES:
        return screen.height();
    case HORZSIZE:
        // Millimetres, from 25.4 per inch with both sides scaled by ten: 1920 pixels at 96 dpi
        // give 1920 * 254 / 960 = 508.
        return MulDiv(screen.width(), 254, dpi * 10);
    case VERTSIZE:
        return MulDiv(screen.height(), 254, dpi * 10);
    case LOGPIXELSX:
    case LOGPIXELSY:
        return dpi;
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    case NUMCOLORS:
        return -1;
    case TECHNOLOGY:
        return DT_RASDISPLAY;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT;
    case SIZEPALETTE:
        return 0;
    default:
        return 0;
    }
}

namespace {
// Shared by the window origin, the viewport origin and the current position, chosen by member
// pointer. No clip is invalidated, because clip lists are kept in device or buffer coordinates and
// begin adds the origins afterwards.
BOOL set_point(HDC hdc, POINT DcState::*field, int x, int y, LPPOINT old, bool relative) {
    Dc* dc = get_dc(hdc);
    if (!dc)
        return FALSE;
    POINT& p = dc->state.*field;
    // Stored before the change, so the caller gets the previous point in relative mode too.
    if (old)
        *old = p;
    if (relative) {
        p.x += x;
        p.y += y;
    } else {
        p = {x, y};
    }
    return TRUE;
}
BOOL get_point(HDC hdc, POINT DcState::*field, LPPOINT out) {
    Dc* dc = get_dc(hdc);
    if (!dc || !out)
        return FALSE;
    *out = dc->state.*field;
    return TRUE;
}
} // namespace

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old) {
    return set_point(hdc, &DcState::window_org, x, y, old, false);
}
BOOL GetWindowOrgEx(HDC hdc, LPPOINT org) {
    return get_point(hdc, &DcState::window_org, org);
}
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
    return set_point(hdc, &DcState::window_org, dx, dy, old, true);
}
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) {
    return set_point(hdc, &DcState::viewport_org, x, y, old, false);
}
BOOL GetViewportOrgEx(HDC hdc, LPPOINT org) {
    return get_point(hdc, &DcState::viewport_org, org);
}
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
    return set_point(hdc, &DcState::viewport_org, dx, dy, old, true);
}
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old) {
    return set_point(hdc, &DcState::position, x, y, old, false);
}
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT pos) {
    return get_point(hdc, &DcState::position, pos);
}

namespace {
// A sign of 1 maps logical to device and -1 maps back, by the same offset begin uses and without
// scaling. With a window origin of 10 and a viewport origin of 25, logical 5 becomes 20, and
// device 20 becomes 5 again. A count of 0 succeeds even with null points.
BOOL map_points(HDC hdc, LPPOINT points, int count, int sign) {
    Dc* dc = get_dc(hdc);
    if (!dc || count < 0 || (count > 0 && !points))
        return FALSE;
    const long long dx = static_cast<long long>(dc->state.viewport_org.x) - dc->state.window_org.x;
    const long long dy = static_cast<long long>(dc->state.viewport_org.y) - dc->state.window_org.y;
    for (int i = 0; i < count; ++i) {
        points[i].x = static_cast<LONG>(points[i].x + sign * dx);
        points[i].y = static_cast<LONG>(points[i].y + sign * dy);
    }
    return TRUE;
}
} // namespace

BOOL LPtoDP(HDC hdc, LPPOINT points, int count) {
    return map_points(hdc, points, count, 1);
}
BOOL DPtoLP(HDC hdc, LPPOINT points, int count) {
    return map_points(hdc, points, count, -1);
}

namespace {
// An attribute of the DC's state: the setters store value and return the old
// one, the getters read it; both give failure for a bad handle or value.
template <class T, class Field>
T set_attribute(HDC hdc, Field field, T value, T failure, bool valid = true) {
    // The caller works out valid beforehand; on either failure the state stays untouched.
    Dc* dc = get_dc(hdc);
    if (!dc || !valid)
        return failure;
    return std::exchange(dc->state.*field, value);
}
template <class T, class Field> T get_attribute(HDC hdc, Field field, T failure) {
    Dc* dc = get_dc(hdc);
    return dc ? dc->state.*field : failure;
}
using State = decltype(Dc::state);
} // namespace

// Dropping the top byte means a stored colour can never equal CLR_INVALID, so the returned old
// colour is not mistaken for a failure.
COLORREF SetTextColor(HDC hdc, COLORREF color) {
    return set_attribute<COLORREF>(hdc, &State::text_color, color & 0xFFFFFF, CLR_INVALID);
}
COLORREF GetTextColor(HDC hdc) {
    return get_attribute<COLORREF>(hdc, &State::text_color, CLR_INVALID);
}
COLORREF SetBkColor(HDC hdc, COLORREF color) {
    return set_attribute<COLORREF>(hdc, &State::bk_color, color & 0xFFFFFF, CLR_INVALID);
}
COLORREF GetBkColor(HDC hdc) {
    return get_attribute<COLORREF>(hdc, &State::bk_color, CLR_INVALID);
}
// Both accepted modes are non-zero, so a result of 0 can only mean failure.
int SetBkMode(HDC hdc, int mode) {
    return set_attribute(hdc, &State::bk_mode, mode, 0, mode == TRANSPARENT || mode == OPAQUE);
}
int GetBkMode(HDC hdc) {
    return get_attribute(hdc, &State::bk_mode, 0);
}
// Any combination of flags is stored unchecked. The explicit UINT gives the value and GDI_ERROR
// one common type for the template.
UINT SetTextAlign(HDC hdc, UINT align) {
    return set_attribute<UINT>(hdc, &State::text_align, align, GDI_ERROR);
}
UINT GetTextAlign(HDC hdc) {
    return get_attribute<UINT>(hdc, &State::text_align, GDI_ERROR);
}
int SetPolyFillMode(HDC hdc, int mode) {
    return set_attribute(hdc, &State::poly_fill_mode, mode, 0,
                         mode == ALTERNATE || mode == WINDING);
}
int GetPolyFillMode(HDC hdc) {
    return get_attribute(hdc, &State::poly_fill_mode, 0);
}
// The stretch modes are consecutive numbers, so a range test covers them.
int SetStretchBltMode(HDC hdc, int mode) {
    return set_attribute(hdc, &State::stretch_mode, mode, 0,
                         mode >= BLACKONWHITE && mode <= HALFTONE);
}
int GetStretchBltMode(HDC hdc) {
    return get_attribute(hdc, &State::stretch_mode, 0);
}
