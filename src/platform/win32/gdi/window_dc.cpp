// Device contexts on windows and on the screen, over the window system's
// DcTarget contract.
#include "dc.h"

#include "win32/internal/window_dc.h"
#include "win32/user.h"

namespace dw::gdi {

HDC create_window_dc(HWND hwnd, bool whole_window, const Region* extra_clip) {
    user::DcTarget target;
    // Serves only as a check that the window can be drawn on; the target it fills is dropped on
    // return.
    if (!hwnd || !user::window_dc_target(hwnd, whole_window, target))
        return nullptr;
    HDC hdc = new_dc(DcType::Window, hwnd);
    if (Dc* dc = get_dc(hdc)) {
        dc->whole_window = whole_window;
        // Assigned by value, so the DC does not keep the caller's pointer.
        if (extra_clip)
            dc->extra_clip = *extra_clip;
    }
    return hdc;
}

bool release_window_dc(HWND hwnd, HDC hdc) {
    Dc* dc = get_dc(hdc);
    // A DC is released only through the window it was made for; on a mismatch it stays in the
    // table.
    if (!dc || dc->type != DcType::Window || dc->hwnd != hwnd)
        return false;
    // What was drawn goes to the screen at the next present.
    if (dc->has_drawn())
        user::mark_dirty(hwnd, dc->drawn());
    // Comes last because the drawn area is read through dc, which this handle looked up.
    table_remove(hdc);
    return true;
}

} // namespace dw::gdi

using namespace dw::gdi;

HDC GetDC(HWND hwnd) {
    if (!hwnd)
        return new_dc(DcType::Screen);
    return create_window_dc(hwnd, false, nullptr);
}

HDC GetWindowDC(HWND hwnd) {
    if (!hwnd)
        return new_dc(DcType::Screen);
    return create_window_dc(hwnd, true, nullptr);
}

int ReleaseDC(HWND hwnd, HDC hdc) {
    Dc* dc = get_dc(hdc);
    if (!dc)
        return 0;
    if (dc->type == DcType::Screen) {
        table_remove(hdc);
        return 1;
    }
    // A null hwnd takes the DC's own window, so the owner check passes; a different non-null
    // window yields 0.
    if (dc->type == DcType::Window)
        return release_window_dc(hwnd ? hwnd : dc->hwnd, hdc) ? 1 : 0;
    return 0;
}
