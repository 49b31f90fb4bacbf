// Help: the framework's F1 handling and WinHelp, which fails here since
// the system has no help viewer, and says so as the framework always has.
#include "framework/afxwin.h"

BOOL CWnd::OnHelpInfo(HELPINFO*) {
    // F1 in a top-level window with no modifier asks the main window for
    // the application's help (ID_HELP); whoever maps that command answers.
    if (!(GetStyle() & WS_CHILD)) {
        CWnd* main = AfxGetMainWnd();
        if (main && main->m_hWnd && ::GetKeyState(VK_SHIFT) >= 0 &&
            ::GetKeyState(VK_CONTROL) >= 0 && ::GetKeyState(VK_MENU) >= 0) {
            main->SendMessage(WM_COMMAND, ID_HELP, 0);
            return TRUE;
        }
    }
    return static_cast<BOOL>(Default());
}

void CWnd::WinHelp(DWORD_PTR data, UINT command) {
    // Closing help that never opened succeeds.
    if (command == HELP_QUIT)
        return;
    // Whatever tracks the mouse lets go before the message box appears.
    SendMessage(WM_CANCELMODE);
    if (CWnd* top = GetTopLevelParent(); top && top != this)
        top->SendMessage(WM_CANCELMODE);
    if (HWND capture = ::GetCapture())
        ::SendMessageA(capture, WM_CANCELMODE, 0, 0);
    DW_TRACE(framework, "WinHelp(%lu, %u): there is no help viewer",
             static_cast<unsigned long>(data), command);
    AfxMessageBox(AFX_IDP_FAILED_TO_LAUNCH_HELP);
}
