// The main window: the colour pair's editor, built from dialog 102.
#pragma once

#include "controls/color_slider.h"
#include "controls/image_button.h"
#include "controls/sample.h"
#include "controls/value_edit.h"
#include "dialogs/help_dialog.h"
#include "picking/magnifier_wnd.h"
#include "picking/pick_mode.h"

// Edits a foreground and a background colour, both held by the sample control, while the sliders
// and fields show the one the radio group selects. A slider move or field edit goes through
// SetTarget into the sample and m_crCurrent; a change of target comes back through LoadTarget and
// OnHexadecimal. Web-safe mode changes the slider scale, so handlers convert between positions and
// channel values by a factor of 51.
class CSettingsKey;

class CPickerDlg : public CHelpDialog {
  public:
    explicit CPickerDlg(CWnd* pParent = nullptr);

    // The clipboard text of a colour; uses no member.
    CString FormatClipboardText(COLORREF color, CString format, BOOL bHex);
    // Snaps the three channels of *pColor to the web-safe grid.
    void MakeWebSafe(COLORREF* pColor);

    CButton m_btnMagnify;
    CColorSlider m_sliderRed;
    CColorSlider m_sliderGreen;
    CColorSlider m_sliderBlue;
    CValueEdit m_editRed;
    CValueEdit m_editGreen;
    CValueEdit m_editBlue;
    CButton m_btnForeground;
    CButton m_btnPick;
    CButton m_btnHex;
    CButton m_btnWebSafe;
    CImageButton m_btnTopLeft;
    CImageButton m_btnBottomLeft;
    CImageButton m_btnTopRight;
    CImageButton m_btnBottomRight;
    CSample m_sample;
    int m_nTarget;
    CString m_strSampleText;
    BOOL m_bTextType;
    BOOL m_bOnTop;
    CString m_strDecFormat;
    CString m_strHexFormat;
    int m_nPixels;
    int m_nSize;
    CMagnifierWnd m_magnifier;
    // While TRUE, OnChangeChannel returns at once. Set it around code that rewrites the fields and
    // clear it afterwards, or user edits stay ignored.
    BOOL m_bUpdating;
    // The colour OnCopy formats. It can be finer than the controls show: in web-safe mode a loaded
    // channel of 240 gives position 240 / 51 = 4 and a field of 204, yet stays 240 here.
    COLORREF m_crCurrent;
    // The base last given to the fields; OnHexadecimal compares it with the check box and calls
    // SetHex only on a change.
    BOOL m_bHex;
    HICON m_hIcon;

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Does not call the base class, so Enter leaves the window open; in web-safe mode it snaps the
    // focused field.
    void OnOK() override;

    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnBackground();
    afx_msg void OnForeground();
    afx_msg void OnPick();
    afx_msg void OnHexadecimal();
    afx_msg void OnOptions();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnCopy();
    afx_msg void OnBottomLeftButton();
    afx_msg void OnBottomRightButton();
    afx_msg void OnTopLeftButton();
    afx_msg void OnTopRightButton();
    afx_msg void OnReset();
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    // Turning the mode on snaps both sample colours, and turning it off does not restore them.
    afx_msg void OnWebSafe();
    afx_msg void OnChangeBlue();
    afx_msg void OnChangeGreen();
    afx_msg void OnChangeRed();
    afx_msg void OnMagnify();
    afx_msg void OnClose();
    afx_msg void OnBottomLeft();
    afx_msg void OnBottomRight();
    afx_msg void OnTopLeft();
    afx_msg void OnTopRight();
    afx_msg void OnHotKey(UINT nHotKeyId, UINT nKey1, UINT nKey2);
    afx_msg LRESULT OnPickDone(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPickScreen(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnInstanceQuery(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

  private:
    // Every way of ending pick mode from code: the Pick box off, then OnPick.
    void EndPick();
    void LoadTarget(COLORREF color);
    void SetTarget(COLORREF color);
    // The shift picks the slider's byte from the colour of all three fields: 0x336699 shifted by 8
    // gives 0x66, or 102, which is position 2 in web-safe mode.
    void OnChangeChannel(CColorSlider& slider, int shift);

    // Window placement.
    void MoveKeepingPointer(CWnd& button, void (CPickerDlg::*move)());
    void PlaceStored(int left, int top);
    // Takes no argument, so m_bOnTop is set before the call, as OnOptions does.
    void ApplyOnTop();

    // The settings store's read (after the target) and write orders.
    void LoadSettings(CSettingsKey& key);
    void SaveSettings(CSettingsKey& key, const CRect& window);
};
