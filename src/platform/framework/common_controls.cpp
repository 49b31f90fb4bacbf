// CSliderCtrl, CSpinButtonCtrl and CToolTipCtrl over the common controls'
// messages.
#include "framework/afxwin.h"

namespace {

// Wraps sliders, spin buttons and tooltips by turning each operation into one or more window
// messages to m_hWnd and casting the LRESULT to the type the caller wants. Sliders and spin
// buttons are made through CWnd::Create, tooltips through CWnd::CreateEx. Nothing is cached here:
// position, range and tool list live in the control, so the window must exist before the other
// methods have anything to act on. Tooltip calls that name a tool first pass through
// FillInToolInfo, so a tool must be named later by the same window and id it was added with.
LRESULT send(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return ::SendMessageA(hwnd, message, wParam, lParam);
}

} // namespace

BOOL CSliderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(TRACKBAR_CLASSA, nullptr, style, rect, parent, id);
}

int CSliderCtrl::GetPos() const {
    return static_cast<int>(send(m_hWnd, TBM_GETPOS));
}
void CSliderCtrl::SetPos(int pos) {
    // The TRUE in wParam makes the control redraw the thumb at the new position.
    send(m_hWnd, TBM_SETPOS, TRUE, pos);
}
int CSliderCtrl::GetRangeMin() const {
    return static_cast<int>(send(m_hWnd, TBM_GETRANGEMIN));
}
int CSliderCtrl::GetRangeMax() const {
    return static_cast<int>(send(m_hWnd, TBM_GETRANGEMAX));
}

void CSliderCtrl::GetRange(int& min, int& max) const {
    min = GetRangeMin();
    max = GetRangeMax();
}

void CSliderCtrl::SetRangeMin(int min, BOOL redraw) {
    send(m_hWnd, TBM_SETRANGEMIN, redraw, min);
}
void CSliderCtrl::SetRangeMax(int max, BOOL redraw) {
    send(m_hWnd, TBM_SETRANGEMAX, redraw, max);
}

// The lower limit goes first with redraw off, so a call with redraw on repaints once, after both
// limits are in place.
void CSliderCtrl::SetRange(int min, int max, BOOL redraw) {
    SetRangeMin(min, FALSE);
    SetRangeMax(max, redraw);
}

int CSliderCtrl::GetLineSize() const {
    return static_cast<int>(send(m_hWnd, TBM_GETLINESIZE));
}
// The result is the line size that was in force before the call; SetPageSize answers the same way.
int CSliderCtrl::SetLineSize(int size) {
    return static_cast<int>(send(m_hWnd, TBM_SETLINESIZE, 0, size));
}
int CSliderCtrl::GetPageSize() const {
    return static_cast<int>(send(m_hWnd, TBM_GETPAGESIZE));
}
int CSliderCtrl::SetPageSize(int size) {
    return static_cast<int>(send(m_hWnd, TBM_SETPAGESIZE, 0, size));
}

void CSliderCtrl::GetChannelRect(LPRECT rect) const {
    send(m_hWnd, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(rect));
}

void CSliderCtrl::GetThumbRect(LPRECT rect) const {
    send(m_hWnd, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(rect));
}

// A null buddy sends a null window handle. The result wraps the buddy previously held at that end,
// where at_start picks the left or top end.
CWnd* CSliderCtrl::SetBuddy(CWnd* buddy, BOOL at_start) {
    return FromHandle(
        reinterpret_cast<HWND>(send(m_hWnd, TBM_SETBUDDY, at_start,
                                    reinterpret_cast<LPARAM>(buddy ? buddy->m_hWnd : nullptr))));
}

CWnd* CSliderCtrl::GetBuddy(BOOL at_start) const {
    return FromHandle(reinterpret_cast<HWND>(send(m_hWnd, TBM_GETBUDDY, at_start)));
}

void CSliderCtrl::ClearTics(BOOL redraw) {
    send(m_hWnd, TBM_CLEARTICS, redraw);
}
void CSliderCtrl::SetTicFreq(int frequency) {
    send(m_hWnd, TBM_SETTICFREQ, static_cast<WPARAM>(frequency));
}
void CSliderCtrl::SetSelection(int start, int end) {
    // Start travels in the low word and end in the high word, so each has 16 bits. The FALSE in
    // wParam leaves the repaint to a later redraw.
    send(m_hWnd, TBM_SETSEL, FALSE, MAKELPARAM(start, end));
}
void CSliderCtrl::ClearSel(BOOL redraw) {
    send(m_hWnd, TBM_CLEARSEL, redraw);
}

BOOL CSpinButtonCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(UPDOWN_CLASSA, nullptr, style, rect, parent, id);
}

BOOL CSpinButtonCtrl::SetAccel(int count, UDACCEL* accel) {
    // The count must match the number of UDACCEL entries behind the pointer, since the control
    // reads that many.
    return static_cast<BOOL>(
        send(m_hWnd, UDM_SETACCEL, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(accel)));
}

UINT CSpinButtonCtrl::GetAccel(int count, UDACCEL* accel) const {
    return static_cast<UINT>(
        send(m_hWnd, UDM_GETACCEL, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(accel)));
}

int CSpinButtonCtrl::SetBase(int base) {
    // Returns the base used before the call.
    return static_cast<int>(send(m_hWnd, UDM_SETBASE, static_cast<WPARAM>(base)));
}
UINT CSpinButtonCtrl::GetBase() const {
    return static_cast<UINT>(send(m_hWnd, UDM_GETBASE));
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy) {
    return FromHandle(reinterpret_cast<HWND>(
        send(m_hWnd, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy ? buddy->m_hWnd : nullptr))));
}

CWnd* CSpinButtonCtrl::GetBuddy() const {
    return FromHandle(reinterpret_cast<HWND>(send(m_hWnd, UDM_GETBUDDY)));
}

int CSpinButtonCtrl::SetPos(int pos) {
    // The message carries 16-bit positions. The old one is sign-extended through SHORT, so a
    // previous -5, held as 0xFFFB, comes back as -5 and not 65531.
    return static_cast<SHORT>(LOWORD(send(m_hWnd, UDM_SETPOS, 0, MAKELPARAM(pos, 0))));
}

int CSpinButtonCtrl::GetPos() const {
    return static_cast<int>(send(m_hWnd, UDM_GETPOS));
}
int CSpinButtonCtrl::SetPos32(int pos) {
    return static_cast<int>(send(m_hWnd, UDM_SETPOS32, 0, pos));
}

int CSpinButtonCtrl::GetPos32(BOOL* error) const {
    return static_cast<int>(send(m_hWnd, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(error)));
}

void CSpinButtonCtrl::SetRange(int lower, int upper) {
    // The message wants upper in the low word and lower in the high word, the reverse of the
    // parameter order: SetRange(-10, 100) packs to 0xFFF60064.
    send(m_hWnd, UDM_SETRANGE, 0, MAKELPARAM(upper, lower));
}

void CSpinButtonCtrl::SetRange32(int lower, int upper) {
    // Each limit has a parameter of its own here, so nothing is cut to 16 bits.
    send(m_hWnd, UDM_SETRANGE32, static_cast<WPARAM>(lower), upper);
}

DWORD CSpinButtonCtrl::GetRange() const {
    return static_cast<DWORD>(send(m_hWnd, UDM_GETRANGE));
}

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const {
    const DWORD range = GetRange();
    // Undoes the packing of SetRange with sign extension: 0xFFF60064 gives lower -10 and upper
    // 100.
    lower = static_cast<SHORT>(HIWORD(range));
    upper = static_cast<SHORT>(LOWORD(range));
}

void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const {
    // The control writes both limits through these pointers, so there is no packed result to
    // split.
    send(m_hWnd, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower),
         reinterpret_cast<LPARAM>(&upper));
}

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
    // WS_POPUP is added whatever the caller's style, as a tooltip is a top-level window; parent
    // therefore acts as its owner.
    return CWnd::CreateEx(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | style, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                          parent ? parent->m_hWnd : nullptr, nullptr, nullptr);
}

void CToolTipCtrl::FillInToolInfo(TOOLINFOA& info, CWnd* wnd, UINT_PTR id) const {
    // Callers pass an uninitialised structure. Clearing it leaves an empty rect and no text unless
    // the caller fills them in afterwards.
    info = TOOLINFOA{};
    // This size covers the structure up to lpszText, which takes in all the fields set in this
    // class.
    info.cbSize = TTTOOLINFOA_V1_SIZE;
    HWND hwnd = wnd ? wnd->m_hWnd : nullptr;
    if (id == 0) {
        // The window itself is the tool, reported to its parent.
        info.hwnd = ::GetParent(hwnd);
        // The flag tells the control that uId holds a window handle, so the tool covers that whole
        // window and the rect is not used.
        info.uFlags = TTF_IDISHWND;
        info.uId = reinterpret_cast<UINT_PTR>(hwnd);
    } else {
        // With a nonzero id the tool is an area inside wnd, named by the pair of window and id.
        info.hwnd = hwnd;
        info.uId = id;
    }
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, LPCSTR text, LPCRECT rect, UINT_PTR id) {
    TOOLINFOA info;
    FillInToolInfo(info, wnd, id);
    if (rect)
        info.rect = *rect;
    info.lpszText = const_cast<LPSTR>(text);
    return static_cast<BOOL>(send(m_hWnd, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info)));
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, UINT text_id, LPCRECT rect, UINT_PTR id) {
    TOOLINFOA info;
    FillInToolInfo(info, wnd, id);
    if (rect)
        info.rect = *rect;
    // The text is a string resource: hinst says which module holds it, and lpszText carries the id
    // in place of a pointer.
    info.hinst = AfxGetResourceHandle();
    info.lpszText = MAKEINTRESOURCEA(text_id);
    return static_cast<BOOL>(send(m_hWnd, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info)));
}

void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR id) {
    TOOLINFOA info;
    // The window and id are enough to find the tool, so text and rect stay empty.
    FillInToolInfo(info, wnd, id);
    send(m_hWnd, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(LPCSTR text, CWnd* wnd, UINT_PTR id) {
    TOOLINFOA info;
    FillInToolInfo(info, wnd, id);
    info.lpszText = const_cast<LPSTR>(text);
    send(m_hWnd, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(UINT text_id, CWnd* wnd, UINT_PTR id) {
    TOOLINFOA info;
    FillInToolInfo(info, wnd, id);
    info.hinst = AfxGetResourceHandle();
    info.lpszText = MAKEINTRESOURCEA(text_id);
    send(m_hWnd, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::SetToolRect(CWnd* wnd, UINT_PTR id, LPCRECT rect) {
    TOOLINFOA info;
    FillInToolInfo(info, wnd, id);
    // A null rect sends the empty rectangle left by FillInToolInfo.
    if (rect)
        info.rect = *rect;
    send(m_hWnd, TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&info));
}

// FillInToolInfo never sets TTF_SUBCLASS, so the control learns of mouse movement over these tools
// from the messages relayed here.
void CToolTipCtrl::RelayEvent(LPMSG msg) {
    send(m_hWnd, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
}
void CToolTipCtrl::Activate(BOOL activate) {
    send(m_hWnd, TTM_ACTIVATE, activate);
}
void CToolTipCtrl::SetDelayTime(UINT delay) {
    // TTDT_AUTOMATIC makes the control work out its initial, reshow and display times from this
    // one value; the other overload sets the time picked by which.
    send(m_hWnd, TTM_SETDELAYTIME, TTDT_AUTOMATIC, static_cast<LPARAM>(delay));
}
void CToolTipCtrl::SetDelayTime(DWORD which, int time) {
    send(m_hWnd, TTM_SETDELAYTIME, which, time);
}
int CToolTipCtrl::GetToolCount() const {
    return static_cast<int>(send(m_hWnd, TTM_GETTOOLCOUNT));
}
// Hides a tip that is showing without removing its tool or deactivating the control.
void CToolTipCtrl::Pop() {
    send(m_hWnd, TTM_POP);
}
void CToolTipCtrl::Update() {
    send(m_hWnd, TTM_UPDATE);
}
