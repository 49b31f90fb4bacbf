// The application object and the framework's global functions. A program
// defines exactly one object derived from CWinApp, at namespace scope; the
// framework's entry point (AfxWinMain, called by the dw_framework_main
// library's main) starts the display, registers the program's resources,
// runs InitInstance and, when that returns TRUE, the message loop.
#pragma once

#include "framework/cmdtarget.h"
#include "framework/cstring.h"
#include "framework/module_state.h"

#include <optional>
#include <string>

class CWnd;
class CToolTipCtrl;

namespace dw::res {
struct Module;
} // namespace dw::res

class CWinThread : public CCmdTarget {
  public:
    CWinThread();
    CWnd* m_pMainWnd; // the main window; its destruction ends the message loop
    MSG m_msgCur;     // the message the loop retrieved last

    virtual BOOL InitInstance();
    // The message loop: until WM_QUIT, each message is pre-translated
    // (PreTranslateMessage), then translated and dispatched; OnIdle runs
    // whenever the queue is empty. Returns ExitInstance().
    virtual int Run();
    // Walks the message's window and its parents up to the main window,
    // offering the message to PreTranslateMessage of each attached object.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Idle work; the first call of an idle period frees the temporary
    // objects of the handle maps. TRUE asks for another call.
    virtual BOOL OnIdle(LONG count);
    virtual int ExitInstance();
    virtual CWnd* GetMainWnd();
};

class CWinApp : public CWinThread {
  public:
    // With no name, the name shown to the user is string AFX_IDS_APP_TITLE
    // of the resources, or else the program's file name with a capital.
    explicit CWinApp(LPCSTR app_name = nullptr);
    ~CWinApp() override;

    LPCSTR m_pszAppName;
    LPCSTR m_pszExeName;
    LPCSTR m_pszHelpFilePath;
    HINSTANCE m_hInstance;
    LPSTR m_lpCmdLine;
    int m_nCmdShow;

    HICON LoadIcon(UINT id) const;
    HICON LoadIcon(LPCSTR name) const;
    HICON LoadStandardIcon(LPCSTR name) const;
    HCURSOR LoadCursor(UINT id) const;
    HCURSOR LoadCursor(LPCSTR name) const;
    HCURSOR LoadStandardCursor(LPCSTR name) const;

    // The look of every control is the layer's classic 3-D look already,
    // so there is nothing to switch on: TRUE.
    BOOL Enable3dControlsStatic();
    BOOL Enable3dControls();

    // Help through the main window (which fails: there is no help viewer).
    virtual void WinHelp(DWORD_PTR data, UINT command = HELP_CONTEXT);
    // The message boxes of AfxMessageBox, captioned with the application name.
    virtual int DoMessageBox(LPCSTR prompt, UINT type, UINT help_id);
    int ExitInstance() override;

    // The help command's handler, for maps that bind ID_HELP to it.
    afx_msg void OnHelp();
    afx_msg void OnAppExit();

    // Fills in the names and the instance (of the module state too, for
    // the one application object); the entry point calls it.
    void SetCurrentHandles(HINSTANCE instance, const char* program_path);

    DECLARE_MESSAGE_MAP()

  private:
    std::string m_name;
    std::string m_exe_name;
    bool m_name_given;
    friend int AfxWinMain(int argc, char** argv, const dw::res::Module* resources);
};

// The one application object, or null.
CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
LPCSTR AfxGetAppName();

// A message box owned by the main window's active popup and captioned with
// the application name; MB_OK and MB_OKCANCEL get MB_ICONEXCLAMATION and
// the yes/no kinds MB_ICONQUESTION when no icon is given.
int AfxMessageBox(LPCSTR text, UINT type = MB_OK, UINT help_id = 0);
// The text of string id (of the resources, or the framework's own).
int AfxMessageBox(UINT id, UINT type = MB_OK, UINT help_id = static_cast<UINT>(-1));

// A window class of the framework's window procedure with these
// attributes, registered once per combination; the name lives as long as
// the program.
LPCSTR AfxRegisterWndClass(UINT class_style, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                           HICON icon = nullptr);
// The window procedure of every attached window.
LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
WNDPROC AfxGetAfxWndProc();
// Delivers a message to an attached window's object as AfxWndProc does.
LRESULT AfxCallWndProc(CWnd* window, HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// The dialog procedure of the framework's dialogs.
INT_PTR CALLBACK AfxDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// There are no OLE controls on this system, so dialogs need no control
// container: nothing to do.
void AfxEnableControlContainer();

// The thread's shared tooltip (of EnableToolTips), or null before the
// first tip was needed.
CToolTipCtrl* AfxGetThreadToolTip();

// The program's run: display, resources registered under the program's
// instance, the application's names, InitInstance, then Run or (when
// InitInstance returned FALSE) ExitInstance. Returns the exit code.
int AfxWinMain(int argc, char** argv, const dw::res::Module* resources);

namespace dw::afx {
// The program's compiled resources, which the framework's main() hands to
// AfxWinMain. The program defines it (next to its application object).
const dw::res::Module& program_resources();
// What the program makes of its arguments before anything starts (no
// display, no window, no running copy): an exit code to end with at once
// (it has answered --help, say), or nothing to run as usual. The program
// defines it.
std::optional<int> program_arguments(int argc, char** argv);
} // namespace dw::afx
