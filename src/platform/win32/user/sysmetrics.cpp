// System metrics of the classic look at 96 DPI, at the program's DPI, the
// system parameters the application reads, and the one monitor. Sizes
// scale; borders and edges are whole strokes (win32/internal/dpi.h), so
// that they are drawn as crisp lines. A window's frame is a size: the frame
// painter draws its raised edge in strokes and fills the rest of it with
// the face colour, so that a window grows by the DPI's factor however a
// stroke rounds.
#include "internal.h"

#include "win32/internal/dpi.h"

namespace {
int scale(int px) {
    return dw::dpi::scale(px);
}
int strokes(int n) {
    return n * dw::dpi::stroke();
}
} // namespace

int GetSystemMetrics(int index) {
    dw::display::Rect screen = dw::display::current().screen_rect();
    dw::display::Rect work = dw::display::current().work_area();
    switch (index) {
    case SM_CXSCREEN:
        return screen.width();
    case SM_CYSCREEN:
        return screen.height();
    case SM_CXFULLSCREEN:
        return work.width();
    case SM_CYFULLSCREEN:
        return work.height() - scale(19);
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
        return scale(16);
    case SM_CYCAPTION:
        return scale(19);
    case SM_CXBORDER:
    case SM_CYBORDER:
        return strokes(1);
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return scale(3);
    case SM_CXFRAME:
    case SM_CYFRAME:
        return scale(4);
    case SM_CXEDGE:
    case SM_CYEDGE:
        return strokes(2);
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return scale(32);
    case SM_CXSMICON:
    case SM_CYSMICON:
        return scale(16);
    case SM_CYSMCAPTION:
        return scale(15);
    case SM_CYMENU:
        return scale(19);
    case SM_CXSIZE:
    case SM_CYSIZE:
        return scale(18);
    case SM_CXMIN:
        return scale(112);
    case SM_CYMIN:
        return scale(27);
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG:
        return scale(4); // the same distance for the hand at any DPI
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
        return scale(13);
    default:
        return 0;
    }
}

BOOL SystemParametersInfoA(UINT action, UINT, PVOID pv, UINT) {
    switch (action) {
    case SPI_GETWORKAREA: {
        if (!pv)
            return FALSE;
        dw::display::Rect r = dw::display::current().work_area();
        *static_cast<RECT*>(pv) = {r.left, r.top, r.right, r.bottom};
        return TRUE;
    }
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
}

HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags) {
    // The one monitor's handle: a constant, as there is nothing to look up.
    const auto primary = reinterpret_cast<HMONITOR>(uintptr_t{1});
    if (!rect)
        return flags == MONITOR_DEFAULTTONULL ? nullptr : primary;
    const dw::display::Rect s = dw::display::current().screen_rect();
    // Right and bottom are exclusive on both sides: touching is not meeting.
    const bool meets = rect->left < s.right && s.left < rect->right && rect->top < s.bottom &&
                       s.top < rect->bottom;
    return meets || flags != MONITOR_DEFAULTTONULL ? primary : nullptr;
}
