// Copy: the current colour as text on the clipboard.
#include "main/picker_dlg.h"

#include "rules/clipboard_text.h"

#include <cstring>

CString CPickerDlg::FormatClipboardText(COLORREF color, CString format, BOOL bHex) {
    const std::string text = dw::app::format_clipboard_text(
        color, std::string_view(format, format.GetLength()), bHex != FALSE);
    return CString(text.c_str());
}

void CPickerDlg::OnCopy() {
    if (!::OpenClipboard(GetSafeHwnd()))
        return;
    EmptyClipboard();
    const CString text =
        FormatClipboardText(m_crCurrent, m_bHex ? m_strHexFormat : m_strDecFormat, m_bHex);
    const size_t size = static_cast<size_t>(text.GetLength()) + 1;
    // The clipboard is open and emptied: close it whatever happens here.
    if (HGLOBAL block = GlobalAlloc(GMEM_DDESHARE, size)) {
        if (void* data = GlobalLock(block)) {
            std::memcpy(data, static_cast<LPCSTR>(text), size);
            GlobalUnlock(block);
            SetClipboardData(CF_TEXT, block);
        } else {
            GlobalFree(block);
        }
    }
    CloseClipboard();
}
