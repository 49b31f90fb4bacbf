// The options dialog (dialog 134): every setting the main window does not
// edit itself, on copies that the main window applies only after OK.
#pragma once

#include "dialogs/help_dialog.h"

class COptionsDlg : public CHelpDialog {
  public:
    explicit COptionsDlg(CWnd* pParent);

    // The sample display's client size: the spins' upper ends and the base
    // of the Default shape size.
    int m_cxSample;
    int m_cySample;
    // The sample font being edited; the font dialog edits it in place.
    LOGFONTA m_logFont;

    CButton m_btnCursorCoords;
    CButton m_btnSample;
    CSpinButtonCtrl m_spinSize;
    CSpinButtonCtrl m_spinPixels;
    CEdit m_editWidth;
    CEdit m_editText;
    CEdit m_editHeight;
    CButton m_btnRectangle;
    CButton m_btnTriangle;
    CButton m_btnFont;
    CButton m_btnEllipse;
    CStatic m_labelWidth;
    CStatic m_labelHeight;
    CSpinButtonCtrl m_spinWidth;
    CSpinButtonCtrl m_spinHeight;

    // The exchanged values.
    int m_nHeight;
    int m_nWidth;
    int m_nGraphic; // 0 rectangle, 1 triangle, 2 ellipse
    int m_bText;    // 0 shape, 1 text
    CString m_strSampleText;
    CString m_strDecFormat;
    CString m_strHexFormat;
    int m_nPixels;
    int m_nSize;
    BOOL m_bOnTop;
    int m_bTextType; // 0 the user's text, 1 the cursor's screen coordinates

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnText();
    afx_msg void OnShape();
    afx_msg void OnFont();
    afx_msg void OnDefault();
    afx_msg void OnSample();
    afx_msg void OnCursorCoords();
    DECLARE_MESSAGE_MAP()

  private:
    void ReadParentFont(CWnd* pParent);
    void EnableMode(BOOL bText);
};
