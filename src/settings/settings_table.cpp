// The settings table: the main window's and the sample display's values in
// the store. Read once while the window opens (after the target, which the
// initialisation reads first) and written all together when it closes. A
// value that cannot be read leaves its default; a failed write is skipped.
#include "settings/settings_table.h"

#include "main/picker_dlg.h"
#include "settings/settings_key.h"

static_assert(sizeof(LOGFONTA) == kSettingsFontBytes, "the font is stored byte for byte");

namespace {

// The text of a string value that fits the buffer. The buffer holds one
// byte more than the read may fill, so that a value stored without its NUL
// still ends.
bool query_text(CSettingsKey& key, LPCSTR name, CString& text) {
    char buffer[kSettingsTextBytes + 1] = {};
    DWORD count = kSettingsTextBytes;
    if (key.QueryString(buffer, name, &count) != ERROR_SUCCESS)
        return false;
    text = buffer;
    return true;
}

bool query_check(CSettingsKey& key, LPCSTR name, CButton& box) {
    DWORD state = 0;
    if (key.QueryDword(state, name) != ERROR_SUCCESS)
        return false;
    box.SetCheck(static_cast<int>(state));
    return true;
}

} // namespace

void CPickerDlg::LoadSettings(CSettingsKey& key) {
    int left = 0, top = 0;
    key.QueryDword(left, "nLeft");
    key.QueryDword(top, "nTop");
    // No on-top state, no position either: the window opens centred.
    if (key.QueryDword(m_bOnTop, "bOnTop") == ERROR_SUCCESS)
        PlaceStored(left, top);
    if (query_check(key, "bHexadecimal", m_btnHex))
        OnHexadecimal();
    query_check(key, "bMagnify", m_btnMagnify);
    if (query_check(key, "bWebSafe", m_btnWebSafe))
        OnWebSafe();
    key.QueryDword(m_bTextType, "bTextType");
    if (query_text(key, "szSampleText", m_strSampleText))
        m_sample.SetText(m_strSampleText, FALSE);
    key.QueryDword(m_nPixels, "nPixels");
    key.QueryDword(m_nSize, "nSize");
    query_text(key, "szDecFormat", m_strDecFormat);
    query_text(key, "szHexFormat", m_strHexFormat);
    // The sample display's own fields; its first paint follows.
    key.QueryDword(m_sample.m_bText, "bText");
    key.QueryDword(m_sample.m_nGraphic, "nGraphic");
    key.QueryDword(m_sample.m_nWidth, "nWidth");
    key.QueryDword(m_sample.m_nHeight, "nHeight");
    LOGFONTA lf{};
    DWORD count = sizeof lf;
    if (key.QueryBinary(&lf, "Font", &count) == ERROR_SUCCESS && count == sizeof lf) {
        CFont font;
        if (font.CreateFontIndirect(&lf))
            m_sample.SetSampleFont(&font, TRUE);
    }
}

void CPickerDlg::SaveSettings(CSettingsKey& key, const CRect& window) {
    key.SetDword(window.top, "nTop");
    key.SetDword(window.left, "nLeft");
    key.SetDword(m_nTarget, "bForeground");
    key.SetDword(m_btnMagnify.GetCheck(), "bMagnify");
    key.SetDword(m_btnHex.GetCheck(), "bHexadecimal");
    key.SetDword(m_btnWebSafe.GetCheck(), "bWebSafe");
    key.SetDword(m_bTextType, "bTextType");
    key.SetString(m_strDecFormat, "szDecFormat");
    key.SetString(m_strHexFormat, "szHexFormat");
    key.SetString(m_strSampleText, "szSampleText");
    key.SetDword(m_nPixels, "nPixels");
    key.SetDword(m_nSize, "nSize");
    key.SetDword(m_bOnTop, "bOnTop");
    // The sample's own font, or the dialog's while it has none.
    LOGFONTA lf{};
    if (CFont* font = m_sample.GetSampleFont(); font && font->GetLogFont(&lf) == sizeof lf)
        key.SetBinary(&lf, sizeof lf, "Font");
    key.SetDword(m_sample.m_bText, "bText");
    key.SetDword(m_sample.m_nGraphic, "nGraphic");
    key.SetDword(m_sample.m_nWidth, "nWidth");
    key.SetDword(m_sample.m_nHeight, "nHeight");
}
