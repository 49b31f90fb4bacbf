// CFontDialog over the layer's font dialog.
#include "framework/afxwin.h"

#include <cstring>

// The template name is null, so CDialog::DoModal would find no template and return -1; a derived
// class has to supply its own DoModal.
CCommonDialog::CCommonDialog(CWnd* parent) : CDialog(static_cast<LPCSTR>(nullptr), parent) {}

CFontDialog::CFontDialog(LOGFONTA* initial, DWORD flags, CDC* printer, CWnd* parent)
    : CCommonDialog(parent), m_cf{}, m_lf{}, m_style_name{} {
    m_cf.lStructSize = sizeof m_cf;
    m_cf.Flags = flags;
    m_cf.hDC = printer ? printer->m_hDC : nullptr;
    m_cf.lpszStyle = m_style_name;
    if (initial) {
        // The dialog works on the caller's structure itself, not a copy, so it must outlive
        // DoModal.
        m_cf.lpLogFont = initial;
        m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
        m_lf = *initial;
    } else {
        m_cf.lpLogFont = &m_lf;
    }
}

// Skips the template and modal loop of CDialog, using PreModal only to find the owner window.
INT_PTR CFontDialog::DoModal() {
    m_cf.hwndOwner = PreModal();
    const BOOL chosen = ::ChooseFontA(&m_cf);
    PostModal();
    if (!chosen)
        return IDCANCEL;
    // The getters read m_lf, so a choice made in the caller's structure is copied back here.
    if (m_cf.lpLogFont)
        m_lf = *m_cf.lpLogFont;
    return IDOK;
}

void CFontDialog::GetCurrentFont(LOGFONTA* logfont) const {
    if (logfont)
        *logfont = m_lf;
}

CString CFontDialog::GetFaceName() const {
    return CString(m_lf.lfFaceName);
}
CString CFontDialog::GetStyleName() const {
    return CString(m_style_name);
}
int CFontDialog::GetSize() const {
    // In tenths of a point: 120 means 12 points.
    return m_cf.iPointSize;
}
COLORREF CFontDialog::GetColor() const {
    return m_cf.rgbColors;
}
int CFontDialog::GetWeight() const {
    return m_lf.lfWeight;
}
BOOL CFontDialog::IsStrikeOut() const {
    return m_lf.lfStrikeOut != 0;
}
BOOL CFontDialog::IsUnderline() const {
    return m_lf.lfUnderline != 0;
}
BOOL CFontDialog::IsBold() const {
    // Semibold (600) and heavier count as bold; medium (500) does not.
    return m_lf.lfWeight >= FW_SEMIBOLD;
}
BOOL CFontDialog::IsItalic() const {
    return m_lf.lfItalic != 0;
}
