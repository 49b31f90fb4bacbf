#include "app/picker_app.h"

#include "app/instance.h"
#include "dyewell_resources.h"
#include "main/picker_dlg.h"

BEGIN_MESSAGE_MAP(CPickerApp, CWinApp)
END_MESSAGE_MAP()

CPickerApp theApp;

const dw::res::Module& dw::afx::program_resources() {
    return dw::res::dyewell_resources();
}

BOOL CALLBACK EnumInstanceProc(HWND hwnd, LPARAM lParam) {
    // A registration that failed gives 0, the number of WM_NULL, which every
    // window answers with 0: such a query would take any window for a
    // running copy, so it finds none.
    if (WM_INSTANCE_QUERY() == 0)
        return FALSE;
    DWORD_PTR reply = 0;
    if (SendMessageTimeoutA(hwnd, WM_INSTANCE_QUERY(), 0, 0, SMTO_BLOCK | SMTO_ABORTIFHUNG, 200,
                            &reply) &&
        reply == WM_INSTANCE_QUERY()) {
        *reinterpret_cast<HWND*>(lParam) = hwnd;
        return FALSE;
    }
    return TRUE;
}

BOOL CPickerApp::InitInstance() {
    // The query is registered first, before the instance check, so that it
    // exists for the whole run and not only from the first query on.
    WM_INSTANCE_QUERY();
    // Never closed: the name stays taken exactly as long as this process lives.
    ::CreateMutexA(nullptr, FALSE, kInstanceName);
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        HWND found = nullptr;
        ::EnumWindows(EnumInstanceProc, reinterpret_cast<LPARAM>(&found));
        if (found) {
            ::SetForegroundWindow(found);
            if (::IsIconic(found))
                ::ShowWindow(found, SW_RESTORE);
        }
        return FALSE;
    }
    AfxEnableControlContainer();
    Enable3dControlsStatic();
    CPickerDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    return FALSE;
}
