// CButton, CEdit and CStatic over the standard controls' messages.
#include "framework/afxwin.h"

// Wraps buttons, edit boxes and static controls by sending the matching message to m_hWnd and
// casting the answer. The controls hold the state, so each getter asks the window afresh and
// Create has to succeed first. Drawing runs the other way: a parent's WM_DRAWITEM reaches
// CButton::OnChildNotify, which hands it to DrawItem. The image setters return the handle they
// replace, and nothing here deletes either the old or the new one.
BOOL CButton::Create(LPCSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_BUTTONA, caption, style, rect, parent, id);
}

int CButton::GetCheck() const {
    return static_cast<int>(::SendMessageA(m_hWnd, BM_GETCHECK, 0, 0));
}
void CButton::SetCheck(int check) {
    ::SendMessageA(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(check), 0);
}
UINT CButton::GetState() const {
    return static_cast<UINT>(::SendMessageA(m_hWnd, BM_GETSTATE, 0, 0));
}
void CButton::SetState(BOOL highlight) {
    ::SendMessageA(m_hWnd, BM_SETSTATE, highlight, 0);
}
UINT CButton::GetButtonStyle() const {
    // The low 16 bits hold the button's own style and the high bits the general window style:
    // 0x50010003 gives 0x0003.
    return GetStyle() & 0xFFFF;
}

void CButton::SetButtonStyle(UINT style, BOOL redraw) {
    ::SendMessageA(m_hWnd, BM_SETSTYLE, style, redraw);
}

HBITMAP CButton::SetBitmap(HBITMAP bitmap) {
    return reinterpret_cast<HBITMAP>(
        ::SendMessageA(m_hWnd, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}

HBITMAP CButton::GetBitmap() const {
    return reinterpret_cast<HBITMAP>(::SendMessageA(m_hWnd, BM_GETIMAGE, IMAGE_BITMAP, 0));
}

// Runs when a derived class has put no drawing of its own in place. It leaves a trace and the
// button's area untouched.
void CButton::DrawItem(LPDRAWITEMSTRUCT) {
    DW_TRACE(framework, "CButton::DrawItem: an owner-drawn button whose class draws nothing");
}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // The parent's WM_DRAWITEM for this button is the button's to draw.
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    // For WM_DRAWITEM, lParam is the pointer to the DRAWITEMSTRUCT that describes the item.
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (pResult)
        *pResult = TRUE;
    // TRUE marks the message as handled, whether or not the caller gave a place for the result.
    return TRUE;
}

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_EDITA, nullptr, style, rect, parent, id);
}

DWORD CEdit::GetSel() const {
    return static_cast<DWORD>(::SendMessageA(m_hWnd, EM_GETSEL, 0, 0));
}

// Splits the packed result, with start in the low word and end in the high word: 0x00070003 gives
// 3 and 7. Positions are read as unsigned, so they run up to 65535.
void CEdit::GetSel(int& start, int& end) const {
    const DWORD selection = GetSel();
    start = LOWORD(selection);
    end = HIWORD(selection);
}

void CEdit::SetSel(DWORD selection, BOOL no_scroll) {
    // Sign extension keeps -1 meaningful: 0xFFFF0000 becomes start 0 and end -1, which selects all
    // the text. Read as unsigned, the end would be 65535.
    SetSel(static_cast<int>(static_cast<SHORT>(LOWORD(selection))),
           static_cast<int>(static_cast<SHORT>(HIWORD(selection))), no_scroll);
}

void CEdit::SetSel(int start, int end, BOOL no_scroll) {
    ::SendMessageA(m_hWnd, EM_SETSEL, static_cast<WPARAM>(start), end);
    // Scrolling comes after the selection is set, because EM_SCROLLCARET brings the caret's
    // current place into view.
    if (!no_scroll)
        ::SendMessageA(m_hWnd, EM_SCROLLCARET, 0, 0);
}

// With can_undo FALSE the replacement can't be taken back through Undo.
void CEdit::ReplaceSel(LPCSTR text, BOOL can_undo) {
    ::SendMessageA(m_hWnd, EM_REPLACESEL, can_undo, reinterpret_cast<LPARAM>(text));
}

void CEdit::LimitText(int max_chars) {
    ::SendMessageA(m_hWnd, EM_LIMITTEXT, static_cast<WPARAM>(max_chars), 0);
}

// EM_SETLIMITTEXT is a newer name for EM_LIMITTEXT, so this does the same as LimitText. The limit
// applies to what the user enters and does not shorten text already present.
void CEdit::SetLimitText(UINT max_chars) {
    ::SendMessageA(m_hWnd, EM_SETLIMITTEXT, max_chars, 0);
}

UINT CEdit::GetLimitText() const {
    return static_cast<UINT>(::SendMessageA(m_hWnd, EM_GETLIMITTEXT, 0, 0));
}

BOOL CEdit::SetReadOnly(BOOL read_only) {
    return static_cast<BOOL>(::SendMessageA(m_hWnd, EM_SETREADONLY, read_only, 0));
}

BOOL CEdit::GetModify() const {
    return static_cast<BOOL>(::SendMessageA(m_hWnd, EM_GETMODIFY, 0, 0));
}
void CEdit::SetModify(BOOL modified) {
    ::SendMessageA(m_hWnd, EM_SETMODIFY, modified, 0);
}
BOOL CEdit::CanUndo() const {
    return static_cast<BOOL>(::SendMessageA(m_hWnd, EM_CANUNDO, 0, 0));
}
BOOL CEdit::Undo() {
    return static_cast<BOOL>(::SendMessageA(m_hWnd, EM_UNDO, 0, 0));
}
// Deletes the selection without touching the clipboard, where Cut puts it there first.
void CEdit::Clear() {
    ::SendMessageA(m_hWnd, WM_CLEAR, 0, 0);
}
void CEdit::Copy() {
    ::SendMessageA(m_hWnd, WM_COPY, 0, 0);
}
void CEdit::Cut() {
    ::SendMessageA(m_hWnd, WM_CUT, 0, 0);
}
void CEdit::Paste() {
    ::SendMessageA(m_hWnd, WM_PASTE, 0, 0);
}

BOOL CStatic::Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_STATICA, text, style, rect, parent, id);
}

// STM_SETICON takes the handle in wParam, unlike STM_SETIMAGE in SetBitmap, which has the image
// type there and the handle in lParam.
HICON CStatic::SetIcon(HICON icon) {
    return reinterpret_cast<HICON>(
        ::SendMessageA(m_hWnd, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0));
}

HICON CStatic::GetIcon() const {
    return reinterpret_cast<HICON>(::SendMessageA(m_hWnd, STM_GETICON, 0, 0));
}

HBITMAP CStatic::SetBitmap(HBITMAP bitmap) {
    return reinterpret_cast<HBITMAP>(
        ::SendMessageA(m_hWnd, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}

HBITMAP CStatic::GetBitmap() const {
    return reinterpret_cast<HBITMAP>(::SendMessageA(m_hWnd, STM_GETIMAGE, IMAGE_BITMAP, 0));
}
