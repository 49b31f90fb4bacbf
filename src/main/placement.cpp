// Window placement: the corner moves of the corner buttons and the context
// menu, and the moments that set the window's always-on-top state.
#include "main/picker_dlg.h"

#include "res/resource.h"

namespace {

CRect work_area() {
    CRect area;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

// A window position message carries 16-bit coordinates; a stored value
// beyond them comes from no screen and would overflow the caption's sums.
bool fits_a_screen(int v) {
    return v >= -32768 && v <= 32767;
}

} // namespace

// The corner moves keep the size and the z-order (and so the on-top state).
void CPickerDlg::OnTopLeft() {
    const CRect area = work_area();
    // One pixel above the work area, two above the screen when they meet.
    SetWindowPos(nullptr, area.left, area.top == 0 ? -2 : area.top - 1, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
}

void CPickerDlg::OnTopRight() {
    CRect window;
    GetWindowRect(&window);
    const CRect area = work_area();
    // The screen's top edge, whatever the work area's top.
    SetWindowPos(nullptr, area.right - window.Width(), 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void CPickerDlg::OnBottomLeft() {
    CRect window;
    GetWindowRect(&window);
    const CRect area = work_area();
    SetWindowPos(nullptr, area.left, area.bottom - window.Height(), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
}

void CPickerDlg::OnBottomRight() {
    CRect window;
    GetWindowRect(&window);
    const CRect area = work_area();
    SetWindowPos(nullptr, area.right - window.Width(), area.bottom - window.Height(), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
}

// A mouse click leaves the pointer over the same spot of the button, which
// moves with the window; a click from the keyboard leaves the pointer alone.
void CPickerDlg::MoveKeepingPointer(CWnd& button, void (CPickerDlg::*move)()) {
    CPoint pointer;
    ::GetCursorPos(&pointer);
    CRect rect;
    button.GetWindowRect(&rect);
    const BOOL inside = ::PtInRect(&rect, pointer);
    ScreenToClient(&pointer);
    (this->*move)();
    if (!inside)
        return;
    ClientToScreen(&pointer);
    ::SetCursorPos(pointer.x, pointer.y);
}

void CPickerDlg::OnTopLeftButton() {
    MoveKeepingPointer(m_btnTopLeft, &CPickerDlg::OnTopLeft);
}
void CPickerDlg::OnTopRightButton() {
    MoveKeepingPointer(m_btnTopRight, &CPickerDlg::OnTopRight);
}
void CPickerDlg::OnBottomLeftButton() {
    MoveKeepingPointer(m_btnBottomLeft, &CPickerDlg::OnBottomLeft);
}
void CPickerDlg::OnBottomRightButton() {
    MoveKeepingPointer(m_btnBottomRight, &CPickerDlg::OnBottomRight);
}

// A request from the keyboard comes at -1,-1, outside the window: the menu
// then opens at the client area's top-left corner. One on the caption or
// the frame is the system's own.
void CPickerDlg::OnContextMenu(CWnd*, CPoint point) {
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    ClientToScreen(&client);
    if (!window.PtInRect(point)) {
        point = client.TopLeft();
    } else if (!client.PtInRect(point)) {
        Default();
        return;
    }
    CMenu menu;
    if (!menu.LoadMenu(IDR_CORNER_MENU))
        return;
    if (CMenu* popup = menu.GetSubMenu(0))
        popup->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
    menu.DestroyMenu();
}

// At start, from the stored settings: the stored place and the on-top state
// in one call. A place whose caption no screen shows any more (a monitor
// gone, a smaller resolution) would leave the window out of reach, so the
// window keeps the place the framework gives it, centred.
void CPickerDlg::PlaceStored(int left, int top) {
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    ClientToScreen(&client);
    UINT flags = SWP_NOSIZE;
    if (!fits_a_screen(left) || !fits_a_screen(top)) {
        flags |= SWP_NOMOVE;
    } else {
        // The caption and the frame around it: the band above the client area.
        const CRect caption(left, top, left + window.Width(), top + client.top - window.top);
        if (!::MonitorFromRect(&caption, MONITOR_DEFAULTTONULL))
            flags |= SWP_NOMOVE;
    }
    SetWindowPos(m_bOnTop ? &wndTopMost : &wndNoTopMost, left, top, 0, 0, flags);
}

// After the options dialog's OK, changed or not.
void CPickerDlg::ApplyOnTop() {
    SetWindowPos(m_bOnTop ? &wndTopMost : &wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}
