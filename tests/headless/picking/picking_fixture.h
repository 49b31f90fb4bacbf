// The main window with a painted desktop around it, for pick mode and the
// magnifier: the window sits centred on the 1920 x 1080 screen, and tests
// paint the desktop where they point.
#pragma once

#include "../app/main_window.h"

#include "picking/pick_mode.h"
#include "win32/internal/pixel_buffer.h"

class Picking : public MainWindow {
  protected:
    dw::display::HeadlessDisplay& screen() { return h.display(); }
    void paint(RECT r, COLORREF c) {
        screen().fill_desktop({r.left, r.top, r.right, r.bottom}, dw::colorref_to_pixel(c));
    }
    void paint(POINT p, COLORREF c) { paint({p.x, p.y, p.x + 1, p.y + 1}, c); }
    // A colour of its own for every pixel of r: red the column, green the
    // row, blue their high bits.
    static COLORREF unique(int x, int y) {
        return RGB(x & 0xFF, y & 0xFF, (x >> 8) | (y >> 8) << 4);
    }
    void paint_unique(RECT r) {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                paint(POINT{x, y}, unique(x, y));
    }

    bool picking() const { return checked(IDC_PICK); }
    // The Pick box turned on or off by its mnemonic, the pointer staying where it is.
    void toggle_pick() { h.alt('p'); }
    void tick() { h.advance(kPickPeriodMs); }
    COLORREF fore() const { return dlg->m_sample.GetForeColor(); }
    COLORREF back() const { return dlg->m_sample.GetBackColor(); }

    // The main window on the display, and whether it is in the topmost band.
    bool topmost() {
        const RECT r = h.window_rect(wnd());
        return screen().surface_topmost(screen().surface_at({r.left + 1, r.top + 1}));
    }
    // Whether another window could take Ctrl+Alt+P now (it is free).
    bool hotkey_free() {
        HWND other = dw::test::create_test_window("other", WS_POPUP, {0, 0, 10, 10});
        const bool free = ::RegisterHotKey(other, 1, MOD_CONTROL | MOD_ALT, 'P') != FALSE;
        ::DestroyWindow(other);
        return free;
    }
};
