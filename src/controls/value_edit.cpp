/*
 * Keeps the field's text and m_nValue in step. Typing raises EN_UPDATE, OnUpdate parses the text,
 * and SetValue stores the number and writes it back in the current base. That write raises
 * EN_UPDATE again, so m_bEnableUpdate is off while it lasts.
 */
#include "controls/value_edit.h"

#include "controls/color_slider.h"
#include "res/resource.h"
#include "rules/value_text.h"
#include "rules/web_safe.h"

BEGIN_MESSAGE_MAP(CValueEdit, CEdit)
    ON_CONTROL_REFLECT(EN_UPDATE, OnUpdate)
    ON_WM_KEYDOWN()
    ON_CONTROL_REFLECT(EN_KILLFOCUS, OnKillfocus)
    ON_CONTROL_REFLECT(EN_SETFOCUS, OnSetfocus)
END_MESSAGE_MAP()

CValueEdit::CValueEdit()
    : m_bEnableUpdate(TRUE), m_bHexadecimal(FALSE), m_bWebSafe(FALSE), m_pSlider(nullptr),
      m_nValue(0) {}

void CValueEdit::SetValue(int nValue) {
    // An out-of-range number falls back to the current value, and the text is still rewritten:
    // typing 256 over 25 brings back 25.
    if (nValue > 255 || nValue < 0)
        nValue = m_nValue;
    m_nValue = nValue;
    CString text;
    text.Format(m_bHexadecimal ? IDS_VALUE_HEX : IDS_VALUE_DECIMAL, m_nValue);
    // The write raises EN_UPDATE at this field too; it is our own.
    m_bEnableUpdate = FALSE;
    SetWindowText(text);
    SetSel(text.GetLength(), text.GetLength());
    m_bEnableUpdate = TRUE;
}

void CValueEdit::SetHex(BOOL bHex) {
    if (bHex == m_bHexadecimal)
        return;
    m_bHexadecimal = bHex;
    // Same number, new base: SetValue rewrites the text.
    SetValue(m_nValue);
}

void CValueEdit::OnUpdate() {
    if (!m_bEnableUpdate)
        return;
    // Read before SetValue, which moves the caret to the end; the decimal branch below puts it
    // back.
    const DWORD selection = GetSel();
    char text[8] = {};
    GetWindowText(text, sizeof text);
    // An emptied field becomes zero at once, with the caret after the digits.
    if (!text[0]) {
        SetValue(0);
        const int caret = m_bHexadecimal ? 2 : 1;
        SetSel(caret, caret);
        return;
    }
    std::optional<long> parsed = dw::app::parse_value_text(text, m_bHexadecimal);
    // Seven characters always fit an int; SetValue keeps the value for
    // anything outside 0..255.
    SetValue(parsed ? static_cast<int>(*parsed) : m_nValue);
    if (m_bHexadecimal)
        SetSel(2, 2);
    else
        SetSel(LOWORD(selection), HIWORD(selection));
}

void CValueEdit::OnKillfocus() {
    if (m_bWebSafe)
        SetValue(dw::app::web_safe_channel(m_nValue));
}

void CValueEdit::OnSetfocus() {
    SetSel(0, -1);
}

void CValueEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (m_pSlider &&
        (nChar == VK_PRIOR || nChar == VK_NEXT || nChar == VK_UP || nChar == VK_DOWN)) {
        // The edit control never sees these keys; the slider gets them with the focus still here.
        m_pSlider->SendMessage(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags));
        SetSel(0, -1);
        return;
    }
    CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}
