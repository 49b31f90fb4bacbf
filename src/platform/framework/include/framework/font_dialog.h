// The common dialogs' classes: CCommonDialog, and CFontDialog over
// ChooseFontA, which edits a LOGFONT in place.
#pragma once

#include "framework/dialog.h"

class CCommonDialog : public CDialog {
  public:
    explicit CCommonDialog(CWnd* parent = nullptr);
};

class CFontDialog : public CCommonDialog {
  public:
    // With initial, the dialog starts from that font and writes the chosen
    // one back into it on OK; otherwise it works on m_lf.
    explicit CFontDialog(LOGFONTA* initial = nullptr, DWORD flags = CF_EFFECTS | CF_SCREENFONTS,
                         CDC* printer = nullptr, CWnd* parent = nullptr);

    // IDOK with the chosen font in m_cf.lpLogFont (and m_lf), else IDCANCEL.
    INT_PTR DoModal() override;

    void GetCurrentFont(LOGFONTA* logfont) const;
    CString GetFaceName() const;
    CString GetStyleName() const;
    // Tenths of a point.
    int GetSize() const;
    COLORREF GetColor() const;
    int GetWeight() const;
    BOOL IsStrikeOut() const;
    BOOL IsUnderline() const;
    BOOL IsBold() const;
    BOOL IsItalic() const;

    CHOOSEFONTA m_cf;
    LOGFONTA m_lf;

  private:
    char m_style_name[64];
};
