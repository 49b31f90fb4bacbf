// CDialog and dialog data exchange. A dialog is built from a template of
// the resource module (or one given in memory) and run modally by DoModal
// in the framework's own loop, its owner disabled meanwhile; the
// framework's message map sends IDOK and IDCANCEL to OnOK and OnCancel.
// DoDataExchange moves values between members and controls in both
// directions; a value that does not convert stops the exchange with a
// message, its field focused, and UpdateData returns FALSE.
#pragma once

#include "framework/wnd.h"

class CDialog : public CWnd {
  public:
    CDialog();
    explicit CDialog(UINT template_id, CWnd* parent = nullptr);
    explicit CDialog(LPCSTR template_name, CWnd* parent = nullptr);
    ~CDialog() override;

    // A template in memory in place of one of the resources.
    BOOL InitModalIndirect(const DLGTEMPLATE* dialog_template, CWnd* parent = nullptr);
    // A modeless dialog.
    BOOL Create(UINT template_id, CWnd* parent = nullptr);
    BOOL Create(LPCSTR template_name, CWnd* parent = nullptr);
    BOOL CreateIndirect(const DLGTEMPLATE* dialog_template, CWnd* parent = nullptr);

    // Runs the dialog; returns what EndDialog was given, or -1 when the
    // dialog could not be created.
    virtual INT_PTR DoModal();
    void EndDialog(int result);

    // UpdateData(FALSE); TRUE lets the dialog manager focus the first tab stop.
    virtual BOOL OnInitDialog();
    // UpdateData(TRUE), then EndDialog(IDOK) only when that succeeded.
    virtual void OnOK();
    virtual void OnCancel();

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* control);
    void SetDefID(UINT id);
    DWORD GetDefID() const;
    void MapDialogRect(LPRECT rect) const;

    LPCSTR m_lpszTemplateName; // MAKEINTRESOURCE(id) or a name
    UINT m_nIDHelp;
    const DLGTEMPLATE* m_lpDialogTemplate; // a template given in memory
    CWnd* m_pParentWnd;

  protected:
    afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    // The owner of the dialog about to run: the parent's top-level window,
    // or the main window's last active popup.
    HWND PreModal();
    void PostModal();
    const DLGTEMPLATE* find_template() const;

    DECLARE_MESSAGE_MAP()

  private:
    BOOL create_from(const DLGTEMPLATE* dialog_template, HWND owner);
    const DLGTEMPLATE* m_pCreatedFrom; // the template of the window, for its placement
    HWND m_hWndDisabledOwner;          // the owner DoModal disabled, until the dialog ends
};

class CDataExchange {
  public:
    CDataExchange(CWnd* dialog, BOOL save_and_validate);

    BOOL m_bSaveAndValidate; // TRUE: controls to members
    CWnd* m_pDlgWnd;
    HWND m_hWndLastControl; // where a failure puts the focus
    BOOL m_bEditLastControl;

    // The control id of the dialog, remembered for Fail (an edit control's
    // text is then selected).
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id);
    // Ends the exchange: in save mode the last control gets the focus (its
    // whole text selected when it is an edit control); UpdateData returns
    // FALSE. Only UpdateData may run an exchange that can fail.
    [[noreturn]] void Fail();
};

// Attaches (subclasses) control id to the member object, once.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);
// The radio group starting at id: the button at index value is checked and
// the others cleared; saving gives the checked index, -1 when none is.
void DDX_Radio(CDataExchange* pDX, int id, int& value);
// A check box's state 0..2; a value outside that range is first set to 0.
void DDX_Check(CDataExchange* pDX, int id, int& value);
// Decimal text. Saving text that is not a signed decimal integer in range
// shows "Please enter an integer." and fails the exchange.
void DDX_Text(CDataExchange* pDX, int id, int& value);
void DDX_Text(CDataExchange* pDX, int id, UINT& value);
void DDX_Text(CDataExchange* pDX, int id, long& value);
void DDX_Text(CDataExchange* pDX, int id, CString& value);
// Limits the edit control of the last exchange to count characters.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int count);
