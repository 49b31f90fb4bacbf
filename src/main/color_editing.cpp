// Keeping the sliders, the value fields and the sample display's colours in
// step. m_bUpdating marks the dialog's own writes into the fields, whose
// EN_CHANGE would otherwise be taken for the user's edits.
#include "main/picker_dlg.h"

#include "rules/web_safe.h"

namespace {
COLORREF make_color(int r, int g, int b) {
    return RGB(r & 0xFF, g & 0xFF, b & 0xFF);
}
} // namespace

void CPickerDlg::MakeWebSafe(COLORREF* pColor) {
    *pColor = dw::app::web_safe_color(*pColor);
}

// A slider's step ends with its key's release, which reports the position
// the step already showed: the sample then has nothing new to show.
void CPickerDlg::SetTarget(COLORREF color) {
    const bool fore = m_btnForeground.GetCheck() != 0;
    if (color == m_crCurrent && color == (fore ? m_sample.GetForeColor() : m_sample.GetBackColor()))
        return;
    if (fore)
        m_sample.SetForeColor(color);
    else
        m_sample.SetBackColor(color);
    m_crCurrent = color;
}

void CPickerDlg::OnVScroll(UINT, UINT, CScrollBar* pScrollBar) {
    if (m_btnPick.GetCheck())
        EndPick();
    // The sender is one of our sliders; find it, and its field (its buddy
    // below it), by identity rather than by casting what the framework hands
    // over as a scroll bar.
    CWnd* sender = reinterpret_cast<CWnd*>(pScrollBar);
    CColorSlider* slider = sender == &m_sliderRed     ? &m_sliderRed
                           : sender == &m_sliderGreen ? &m_sliderGreen
                           : sender == &m_sliderBlue  ? &m_sliderBlue
                                                      : nullptr;
    if (!slider)
        return;
    const bool ws = m_btnWebSafe.GetCheck() != 0;
    const int position = slider->GetPos();
    CWnd* buddy = slider->GetBuddy(FALSE);
    CValueEdit* field = buddy == &m_editRed     ? &m_editRed
                        : buddy == &m_editGreen ? &m_editGreen
                        : buddy == &m_editBlue  ? &m_editBlue
                                                : nullptr;
    m_bUpdating = TRUE;
    if (field)
        field->SetValue(ws ? position * 51 : position);
    m_bUpdating = FALSE;
    const int k = ws ? 51 : 1;
    SetTarget(make_color(m_sliderRed.GetPos() * k, m_sliderGreen.GetPos() * k,
                         m_sliderBlue.GetPos() * k));
}

// Loads a colour into the sliders and, through OnHexadecimal, the fields.
void CPickerDlg::LoadTarget(COLORREF c) {
    const bool ws = m_btnWebSafe.GetCheck() != 0;
    const int d = ws ? 51 : 1;
    m_sliderRed.SetPos(GetRValue(c) / d);
    m_sliderGreen.SetPos(GetGValue(c) / d);
    m_sliderBlue.SetPos(GetBValue(c) / d);
    m_crCurrent = c;
    OnHexadecimal();
}

void CPickerDlg::OnForeground() {
    LoadTarget(m_sample.GetForeColor());
}

void CPickerDlg::OnBackground() {
    LoadTarget(m_sample.GetBackColor());
}

void CPickerDlg::OnHexadecimal() {
    const bool ws = m_btnWebSafe.GetCheck() != 0;
    const int k = ws ? 51 : 1;
    const int r = m_sliderRed.GetPos(), g = m_sliderGreen.GetPos(), b = m_sliderBlue.GetPos();
    const BOOL hex = m_btnHex.GetCheck() ? TRUE : FALSE;
    // A change of base changes no value, so the fields' rewrites in the new
    // base are the dialog's own writes too. Taken for edits, they would put
    // the fields' values into the sample display: in web-safe mode those are
    // the grid levels, not an off-grid colour that Reset has loaded.
    m_bUpdating = TRUE;
    if (m_bHex != hex) {
        m_bHex = hex;
        m_editRed.SetHex(m_bHex);
        m_editBlue.SetHex(m_bHex);
        m_editGreen.SetHex(m_bHex);
    }
    m_editRed.SetValue(r * k);
    m_editGreen.SetValue(g * k);
    m_editBlue.SetValue(b * k);
    m_bUpdating = FALSE;
}

void CPickerDlg::OnWebSafe() {
    const BOOL ws = m_btnWebSafe.GetCheck() ? TRUE : FALSE;
    m_editRed.SetWebSafe(ws);
    m_editGreen.SetWebSafe(ws);
    m_editBlue.SetWebSafe(ws);
    const int max = ws ? 5 : 255;
    if (ws) {
        COLORREF back = m_sample.GetBackColor();
        MakeWebSafe(&back);
        m_sample.SetBackColor(back);
        COLORREF fore = m_sample.GetForeColor();
        MakeWebSafe(&fore);
        m_sample.SetForeColor(fore);
    }
    m_sliderRed.SetRange(0, max, FALSE);
    m_sliderGreen.SetRange(0, max, FALSE);
    m_sliderBlue.SetRange(0, max, FALSE);
    if (m_btnForeground.GetCheck())
        OnForeground();
    else
        OnBackground();
}

void CPickerDlg::OnReset() {
    if (m_btnPick.GetCheck())
        EndPick();
    m_sample.SetBackColor(GetSysColor(COLOR_WINDOW));
    m_sample.SetForeColor(GetSysColor(COLOR_WINDOWTEXT));
    if (m_btnForeground.GetCheck())
        OnForeground();
    else
        OnBackground();
}

void CPickerDlg::OnChangeChannel(CColorSlider& slider, int shift) {
    if (m_bUpdating)
        return;
    const bool ws = m_btnWebSafe.GetCheck() != 0;
    COLORREF color =
        make_color(m_editRed.GetValue(), m_editGreen.GetValue(), m_editBlue.GetValue());
    if (ws)
        MakeWebSafe(&color);
    const int value = (color >> shift) & 0xFF;
    slider.SetPos(ws ? value / 51 : value);
    SetTarget(color);
}

void CPickerDlg::OnChangeRed() {
    OnChangeChannel(m_sliderRed, 0);
}
void CPickerDlg::OnChangeGreen() {
    OnChangeChannel(m_sliderGreen, 8);
}
void CPickerDlg::OnChangeBlue() {
    OnChangeChannel(m_sliderBlue, 16);
}

void CPickerDlg::OnOK() {
    if (!m_btnWebSafe.GetCheck())
        return;
    m_bUpdating = TRUE;
    CWnd* focus = GetFocus();
    for (CValueEdit* field : {&m_editRed, &m_editGreen, &m_editBlue})
        if (focus == field)
            field->SetValue(dw::app::web_safe_channel(field->GetValue()));
    m_bUpdating = FALSE;
}
