// Pick mode of the main window: while the Pick box is on, the window stays
// above all others, Ctrl+Alt+P ends the mode from anywhere, and every 80 ms
// the colour under the pointer becomes the target colour. The Pick box's
// check state is the mode itself.
#include "main/picker_dlg.h"

#include "picking/pick_mode.h"
#include "picking/pick_source.h"

namespace {
// While picking, or with the Magnify box on (also when the stored settings
// turned it on), the magnifier may be shown soon.
void ExpectMagnifier(CPickerDlg& dlg) {
    GetPickSource().ExpectMagnifier(dlg.m_btnPick.GetCheck() || dlg.m_btnMagnify.GetCheck());
}
} // namespace

void CPickerDlg::EndPick() {
    m_btnPick.SetCheck(BST_UNCHECKED);
    OnPick();
}

// Entering and leaving keep their order; leaving when already out of pick
// mode repeats the steps without harm.
void CPickerDlg::OnPick() {
    if (m_btnPick.GetCheck()) {
        SetWindowPos(&wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        // Taken by another program: picking goes on without the hotkey.
        ::RegisterHotKey(GetSafeHwnd(), IDHOTKEY_PICK, kPickHotKeyModifiers, kPickHotKeyVk);
        SetTimer(IDT_PICK, kPickPeriodMs, nullptr);
        GetPickSource().Begin(this);
        ExpectMagnifier(*this);
        // A picker of the desktop's own shows a magnifier of its own.
        if (m_btnMagnify.GetCheck() && GetPickSource().FollowsPointer()) {
            if (!::IsWindow(m_magnifier.GetSafeHwnd()))
                m_magnifier.Create(m_nSize, m_nPixels, this);
            m_magnifier.Show();
        }
        return;
    }
    m_magnifier.Hide();
    ::UnregisterHotKey(GetSafeHwnd(), IDHOTKEY_PICK);
    if (!m_bOnTop)
        SetWindowPos(&wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    KillTimer(IDT_PICK);
    GetPickSource().End();
    ExpectMagnifier(*this);
}

// One sampling step. Only changes reach the sample display, the sliders and
// the fields; the coordinates text is written at every step, with its own
// repaint only when the colour (whose setter repaints) stays the same. A
// picker of the desktop's own gives its one colour through the same step,
// wherever the pointer is.
void CPickerDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != IDT_PICK)
        return;
    CPickSource& source = GetPickSource();
    const BOOL bPointer = source.FollowsPointer();
    CPoint pt;
    ::GetCursorPos(&pt);
    // Without the magnifier the window never samples itself, so the user can
    // reach its controls and the colour taken last stays.
    if (bPointer && !m_btnMagnify.GetCheck()) {
        CRect rect;
        GetWindowRect(&rect);
        if (rect.PtInRect(pt))
            return;
    }
    COLORREF color = source.Sample(pt);
    // A screen that cannot be read here skips the step: the last colour stays.
    if (color == CLR_INVALID)
        return;
    if (m_btnWebSafe.GetCheck())
        MakeWebSafe(&color);
    if (m_bTextType && bPointer) {
        CString text;
        text.Format("%d, %d", pt.x, pt.y);
        m_sample.SetText(text, color == m_crCurrent);
    }
    if (color == m_crCurrent)
        return;
    if (m_btnForeground.GetCheck()) {
        m_sample.SetForeColor(color);
        OnForeground();
    } else {
        m_sample.SetBackColor(color);
        OnBackground();
    }
    m_crCurrent = color;
}

void CPickerDlg::OnHotKey(UINT nHotKeyId, UINT, UINT) {
    if (nHotKeyId == static_cast<UINT>(IDHOTKEY_PICK))
        EndPick();
}

LRESULT CPickerDlg::OnPickDone(WPARAM, LPARAM) {
    EndPick();
    return 0;
}

void CPickerDlg::OnMagnify() {
    ExpectMagnifier(*this);
    if (!m_btnPick.GetCheck() || !m_btnMagnify.GetCheck() || !GetPickSource().FollowsPointer())
        return;
    if (!::IsWindow(m_magnifier.GetSafeHwnd()))
        m_magnifier.Create(m_nSize, m_nPixels, this);
    m_magnifier.Show();
}

// The source has come to read the screen partway through the pick: the
// magnifier comes up as it would have when picking began.
LRESULT CPickerDlg::OnPickScreen(WPARAM, LPARAM) {
    OnMagnify();
    return 0;
}
