// CWnd's thin wrappers over the window functions.
#include "framework/afxwin.h"

// Passes calls on to the system with m_hWnd and turns returned handles into objects through
// FromHandle. Such an object may be a temporary one, to be used within the handler and not stored.
// Optional window arguments may be null and then become null handles, whose meaning the system
// function decides. More logic lies in modify_style, the two climbs to a top window, the text
// readers and CenterWindow.
DWORD CWnd::GetStyle() const {
    return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE));
}

DWORD CWnd::GetExStyle() const {
    return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE));
}

namespace {

// Removes first and adds second, so a bit in both masks ends up set: 0x5 without 0x1 and with 0x2
// is 0x6. FALSE means that nothing had to change.
BOOL modify_style(HWND hwnd, int index, DWORD remove, DWORD add, UINT flags) {
    const DWORD style = static_cast<DWORD>(::GetWindowLongA(hwnd, index));
    const DWORD changed = (style & ~remove) | add;
    if (style == changed)
        return FALSE;
    ::SetWindowLongA(hwnd, index, static_cast<LONG>(changed));
    // The system caches frame data, so a change of border or caption shows only after a call with
    // SWP_FRAMECHANGED in flags. With flags 0 just the style bits are written.
    if (flags)
        ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

} // namespace

// The static forms take a bare handle and need no object.
BOOL CWnd::ModifyStyle(HWND hwnd, DWORD remove, DWORD add, UINT flags) {
    return modify_style(hwnd, GWL_STYLE, remove, add, flags);
}

BOOL CWnd::ModifyStyleEx(HWND hwnd, DWORD remove, DWORD add, UINT flags) {
    return modify_style(hwnd, GWL_EXSTYLE, remove, add, flags);
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
    return modify_style(m_hWnd, GWL_STYLE, remove, add, flags);
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags) {
    return modify_style(m_hWnd, GWL_EXSTYLE, remove, add, flags);
}

int CWnd::GetDlgCtrlID() const {
    return ::GetDlgCtrlID(m_hWnd);
}

// Returns the former id; 0 can also mean failure.
int CWnd::SetDlgCtrlID(int id) {
    return static_cast<int>(::SetWindowLongA(m_hWnd, GWL_ID, id));
}

CWnd* CWnd::GetDlgItem(int id) const {
    return FromHandle(::GetDlgItem(m_hWnd, id));
}

// Creates no temporary object. *out becomes null when there is no such child.
void CWnd::GetDlgItem(int id, HWND* out) const {
    if (out)
        *out = ::GetDlgItem(m_hWnd, id);
}

CWnd* CWnd::GetParent() const {
    return FromHandle(::GetParent(m_hWnd));
}

// A null parent moves the window to the desktop. The system does not adjust WS_CHILD or WS_POPUP,
// which is left to the caller.
CWnd* CWnd::SetParent(CWnd* parent) {
    return FromHandle(::SetParent(m_hWnd, parent ? parent->m_hWnd : nullptr));
}

// Climbs only while the window is a child, so it stops at the first top-level window, possibly
// this one, and never goes on to an owner.
CWnd* CWnd::GetParentOwner() const {
    HWND hwnd = m_hWnd;
    while (hwnd && (::GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD))
        hwnd = ::GetParent(hwnd);
    return FromHandle(hwnd);
}

// Follows owners too, as GetParent gives them for popups. For a button in a dialog owned by the
// main window this gives the main window, while GetParentOwner gives the dialog.
CWnd* CWnd::GetTopLevelParent() const {
    HWND hwnd = m_hWnd;
    for (HWND up = ::GetParent(hwnd); up; up = ::GetParent(up))
        hwnd = up;
    return FromHandle(hwnd);
}

// Null for a child window, which has a parent but no owner.
CWnd* CWnd::GetOwner() const {
    return FromHandle(::GetWindow(m_hWnd, GW_OWNER));
}

CWnd* CWnd::GetWindow(UINT command) const {
    return FromHandle(::GetWindow(m_hWnd, command));
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* control, BOOL previous) const {
    return FromHandle(::GetNextDlgGroupItem(m_hWnd, control ? control->m_hWnd : nullptr, previous));
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* control, BOOL previous) const {
    return FromHandle(::GetNextDlgTabItem(m_hWnd, control ? control->m_hWnd : nullptr, previous));
}

// True for descendants at any depth, but not for the window itself.
BOOL CWnd::IsChild(const CWnd* window) const {
    return window ? ::IsChild(m_hWnd, window->m_hWnd) : FALSE;
}

// GetActiveWindow knows only the calling thread's windows, so this is false while another thread's
// window is active.
BOOL CWnd::IsTopParentActive() const {
    const CWnd* top = GetParentOwner();
    return top && ::GetActiveWindow() == top->m_hWnd;
}

CWnd* CWnd::GetDesktopWindow() {
    return FromHandle(::GetDesktopWindow());
}

// Returns after the message has been handled; a message that destroys the window may have deleted
// this object by then.
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

// Returns without waiting for the message to be handled, so lParam must not point to data that
// ends with the caller.
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostMessageA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendDlgItemMessageA(m_hWnd, id, message, wParam, lParam);
}

void CWnd::SetWindowText(LPCSTR text) {
    ::SetWindowTextA(m_hWnd, text);
}

// The size counts the terminating zero, the result does not: a buffer of 8 holds at most 7
// characters.
int CWnd::GetWindowText(LPSTR buffer, int size) const {
    return ::GetWindowTextA(m_hWnd, buffer, size);
}

void CWnd::GetWindowText(CString& text) const {
    const int length = ::GetWindowTextLengthA(m_hWnd);
    // The length excludes the terminating zero, hence the + 1. The system may report more than the
    // text needs, so the string is cut to the count actually copied.
    const int copied = ::GetWindowTextA(m_hWnd, text.GetBuffer(length), length + 1);
    text.ReleaseBuffer(copied);
}

int CWnd::GetWindowTextLength() const {
    return ::GetWindowTextLengthA(m_hWnd);
}

// A null font selects the system font. The window does not take the font over, so it must live as
// long as the window uses it.
void CWnd::SetFont(CFont* font, BOOL redraw) {
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr), redraw);
}

// The control answers null while it uses the system font.
CFont* CWnd::GetFont() const {
    return CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)));
}

void CWnd::SetDlgItemText(int id, LPCSTR text) {
    ::SetDlgItemTextA(m_hWnd, id, text);
}

int CWnd::GetDlgItemText(int id, LPSTR buffer, int size) const {
    return static_cast<int>(::GetDlgItemTextA(m_hWnd, id, buffer, size));
}

int CWnd::GetDlgItemText(int id, CString& text) const {
    // Emptied first, so a missing control gives an empty text and length 0.
    text.Empty();
    if (CWnd* item = GetDlgItem(id))
        item->GetWindowText(text);
    return text.GetLength();
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL is_signed) {
    ::SetDlgItemInt(m_hWnd, id, value, is_signed);
}

// 0 is both a value and the answer on failure; translated tells them apart.
UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL is_signed) const {
    return ::GetDlgItemInt(m_hWnd, id, translated, is_signed);
}

void CWnd::CheckDlgButton(int id, UINT check) {
    ::CheckDlgButton(m_hWnd, id, check);
}

// Not a plain yes or no: the indeterminate state of a three-state button gives 2.
UINT CWnd::IsDlgButtonChecked(int id) const {
    return ::IsDlgButtonChecked(m_hWnd, id);
}

void CWnd::CheckRadioButton(int first, int last, int check) {
    ::CheckRadioButton(m_hWnd, first, last, check);
}

// Expects the group's ids to be consecutive, both ends included: with 1001 to 1003 and the second
// checked it returns 1002. 0 means none.
int CWnd::GetCheckedRadioButton(int first, int last) {
    for (int id = first; id <= last; ++id)
        if (::IsDlgButtonChecked(m_hWnd, id))
            return id;
    return 0;
}

// Returns the previous icon. The window does not destroy either of them.
HICON CWnd::SetIcon(HICON icon, BOOL big) {
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

HICON CWnd::GetIcon(BOOL big) const {
    return reinterpret_cast<HICON>(
        ::SendMessageA(m_hWnd, WM_GETICON, big ? ICON_BIG : ICON_SMALL, 0));
}

void CWnd::GetClientRect(LPRECT rect) const {
    ::GetClientRect(m_hWnd, rect);
}
void CWnd::GetWindowRect(LPRECT rect) const {
    ::GetWindowRect(m_hWnd, rect);
}
void CWnd::ScreenToClient(LPPOINT pt) const {
    ::ScreenToClient(m_hWnd, pt);
}

// A RECT is laid out as two points, left with top and right with bottom, so each corner is
// converted in place.
void CWnd::ScreenToClient(LPRECT rect) const {
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}

void CWnd::ClientToScreen(LPPOINT pt) const {
    ::ClientToScreen(m_hWnd, pt);
}

void CWnd::ClientToScreen(LPRECT rect) const {
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}

// A null target stands for the screen.
void CWnd::MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const {
    ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, points, count);
}

// Given exactly two points, the system treats them as a rectangle and keeps left and right in
// order for mirrored windows.
void CWnd::MapWindowPoints(CWnd* to, LPRECT rect) const {
    ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, reinterpret_cast<LPPOINT>(rect), 2);
}

// A null insert_after equals HWND_TOP, so a caller that wants the order kept passes SWP_NOZORDER.
// The wndTop family supplies the special positions.
BOOL CWnd::SetWindowPos(const CWnd* insert_after, int x, int y, int cx, int cy, UINT flags) {
    return ::SetWindowPos(m_hWnd, insert_after ? insert_after->m_hWnd : nullptr, x, y, cx, cy,
                          flags);
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

// The system wants a size, not edges: left 20 and right 120 become a width of 100.
void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
    MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

// Tells whether the window was visible before, not whether the call succeeded.
BOOL CWnd::ShowWindow(int command) {
    return ::ShowWindow(m_hWnd, command);
}
// Also false when a parent is hidden; a window merely covered by others still counts as visible.
BOOL CWnd::IsWindowVisible() const {
    return ::IsWindowVisible(m_hWnd);
}
BOOL CWnd::IsIconic() const {
    return ::IsIconic(m_hWnd);
}
BOOL CWnd::IsZoomed() const {
    return ::IsZoomed(m_hWnd);
}
// Nonzero means that the window was disabled before the call.
BOOL CWnd::EnableWindow(BOOL enable) {
    return ::EnableWindow(m_hWnd, enable);
}
BOOL CWnd::IsWindowEnabled() const {
    return ::IsWindowEnabled(m_hWnd);
}
CWnd* CWnd::SetActiveWindow() {
    return FromHandle(::SetActiveWindow(m_hWnd));
}
CWnd* CWnd::GetActiveWindow() {
    return FromHandle(::GetActiveWindow());
}
BOOL CWnd::SetForegroundWindow() {
    return ::SetForegroundWindow(m_hWnd);
}
CWnd* CWnd::GetForegroundWindow() {
    return FromHandle(::GetForegroundWindow());
}
void CWnd::BringWindowToTop() {
    ::BringWindowToTop(m_hWnd);
}

// Sends WM_PAINT straight away if there is an update region, whereas Invalidate only marks the
// area for a later one.
void CWnd::UpdateWindow() {
    ::UpdateWindow(m_hWnd);
}

BOOL CWnd::RedrawWindow(LPCRECT rect, CRgn* region, UINT flags) {
    return ::RedrawWindow(m_hWnd, rect, region ? static_cast<HRGN>(region->m_hObject) : nullptr,
                          flags);
}

void CWnd::Invalidate(BOOL erase) {
    ::InvalidateRect(m_hWnd, nullptr, erase);
}
void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) {
    ::InvalidateRect(m_hWnd, rect, erase);
}
void CWnd::ValidateRect(LPCRECT rect) {
    ::ValidateRect(m_hWnd, rect);
}
BOOL CWnd::GetUpdateRect(LPRECT rect, BOOL erase) {
    return ::GetUpdateRect(m_hWnd, rect, erase);
}
// Turning drawing back on does not repaint by itself; the caller invalidates the window
// afterwards.
void CWnd::SetRedraw(BOOL redraw) {
    SendMessage(WM_SETREDRAW, redraw, 0);
}

// Must be matched by ReleaseDC on the same window.
CDC* CWnd::GetDC() {
    return CDC::FromHandle(::GetDC(m_hWnd));
}
CDC* CWnd::GetWindowDC() {
    return CDC::FromHandle(::GetWindowDC(m_hWnd));
}
int CWnd::ReleaseDC(CDC* dc) {
    return dc ? ::ReleaseDC(m_hWnd, dc->m_hDC) : 0;
}

CWnd* CWnd::SetFocus() {
    return FromHandle(::SetFocus(m_hWnd));
}
CWnd* CWnd::GetFocus() {
    return FromHandle(::GetFocus());
}
CWnd* CWnd::SetCapture() {
    return FromHandle(::SetCapture(m_hWnd));
}
CWnd* CWnd::GetCapture() {
    return FromHandle(::GetCapture());
}

// An id already used by this window replaces that timer. With a null proc the window gets
// WM_TIMER.
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse_ms, TIMERPROC proc) {
    return ::SetTimer(m_hWnd, id, elapse_ms, proc);
}

BOOL CWnd::KillTimer(UINT_PTR id) {
    return ::KillTimer(m_hWnd, id);
}

// TRUE for revert resets the menu to the system's default, and the system then returns null.
CMenu* CWnd::GetSystemMenu(BOOL revert) const {
    return CMenu::FromHandle(::GetSystemMenu(m_hWnd, revert));
}

int CWnd::MessageBox(LPCSTR text, LPCSTR caption, UINT type) {
    return ::MessageBoxA(m_hWnd, text, caption ? caption : AfxGetAppName(), type);
}

// Centres on the given window, else on the parent of a child or the owner of a top-level window,
// and keeps the result inside an area. The position is in screen coordinates for a top-level
// window and in the parent's client coordinates for a child, as SetWindowPos expects.
void CWnd::CenterWindow(CWnd* alternate_owner) {
    const DWORD style = GetStyle();
    HWND centre_on = alternate_owner ? alternate_owner->m_hWnd : nullptr;
    if (!alternate_owner)
        centre_on = (style & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
    CRect window, area, centre;
    ::GetWindowRect(m_hWnd, &window);
    if (!(style & WS_CHILD)) {
        // Never over an owner that cannot be seen.
        if (centre_on && (!::IsWindowVisible(centre_on) || ::IsIconic(centre_on)))
            centre_on = nullptr;
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
        // Without a usable owner the window is centred in the work area, which leaves out the
        // taskbar.
        if (centre_on)
            ::GetWindowRect(centre_on, &centre);
        else
            centre = area;
    } else {
        // The three rectangles are brought into the parent's client coordinates, so that they can
        // be compared.
        HWND parent = ::GetParent(m_hWnd);
        ::GetClientRect(parent, &area);
        ::GetClientRect(centre_on, &centre);
        ::MapWindowPoints(centre_on, parent, reinterpret_cast<LPPOINT>(&centre), 2);
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<LPPOINT>(&window), 2);
    }
    // A centre from 0 to 800 and a width of 300 give 400 - 150 = 250.
    int x = (centre.left + centre.right) / 2 - window.Width() / 2;
    int y = (centre.top + centre.bottom) / 2 - window.Height() / 2;
    // Kept inside the area, the left and top edges winning.
    if (x + window.Width() > area.right)
        x = area.right - window.Width();
    // Tested after the right edge, so it wins for a window that is too wide: in an area from 0 to
    // 800 a width of 1000 moves x from -100 to -200 and then to 0.
    if (x < area.left)
        x = area.left;
    // The same order vertically keeps the top edge, and with it the caption, inside the area.
    if (y + window.Height() > area.bottom)
        y = area.bottom - window.Height();
    if (y < area.top)
        y = area.top;
    ::SetWindowPos(m_hWnd, nullptr, x, y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
