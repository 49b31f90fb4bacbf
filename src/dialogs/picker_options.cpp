// The main window's side of the options dialog: it fills the dialog with
// copies of its settings and applies them only after OK. Nothing reaches the
// store here; the next close writes it.
#include "dialogs/options_dlg.h"
#include "main/picker_dlg.h"

void CPickerDlg::OnOptions() {
    // No pick tick runs while the dialog is open.
    if (m_btnPick.GetCheck())
        KillTimer(IDT_PICK);

    COptionsDlg dlg(this);
    if (CFont* font = m_sample.GetSampleFont())
        font->GetLogFont(&dlg.m_logFont);
    CRect client;
    m_sample.GetClientRect(&client);
    dlg.m_cxSample = client.Width();
    dlg.m_cySample = client.Height();
    dlg.m_nWidth = m_sample.m_nWidth;
    dlg.m_nHeight = m_sample.m_nHeight;
    dlg.m_nGraphic = m_sample.m_nGraphic;
    dlg.m_bText = m_sample.m_bText;
    dlg.m_strSampleText = m_strSampleText;
    dlg.m_bOnTop = m_bOnTop;
    dlg.m_strDecFormat = m_strDecFormat;
    dlg.m_strHexFormat = m_strHexFormat;
    dlg.m_nPixels = m_nPixels;
    dlg.m_nSize = m_nSize;
    dlg.m_bTextType = m_bTextType;

    if (dlg.DoModal() == IDOK) {
        // The sample keeps its own copy; this one goes at the end of the block.
        CFont font;
        font.CreateFontIndirect(&dlg.m_logFont);
        m_sample.SetSampleFont(&font, TRUE);
        m_sample.m_bText = dlg.m_bText;
        m_sample.m_nGraphic = dlg.m_nGraphic;
        m_sample.m_nWidth = dlg.m_nWidth;
        m_sample.m_nHeight = dlg.m_nHeight;
        m_bOnTop = dlg.m_bOnTop;
        ApplyOnTop();
        m_strDecFormat = dlg.m_strDecFormat;
        m_strHexFormat = dlg.m_strHexFormat;
        m_nPixels = dlg.m_nPixels;
        m_nSize = dlg.m_nSize;
        // Pick mode makes it again, with the new size and pixel count.
        if (::IsWindow(m_magnifier.GetSafeHwnd()))
            m_magnifier.DestroyWindow();
        m_strSampleText = dlg.m_strSampleText;
        m_bTextType = dlg.m_bTextType;
        m_sample.SetText(m_strSampleText, TRUE);
    }

    if (m_btnPick.GetCheck())
        SetTimer(IDT_PICK, kPickPeriodMs, nullptr);
}
