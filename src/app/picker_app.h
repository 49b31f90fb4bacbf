// The application object: one copy per desktop login, the main window run
// as a modal dialog.
#pragma once

#include "framework/afxwin.h"

class CPickerApp : public CWinApp {
  public:
    CPickerApp() = default;
    BOOL InitInstance() override;

  protected:
    DECLARE_MESSAGE_MAP()
};

// The one application object.
extern CPickerApp theApp;

BOOL CALLBACK EnumInstanceProc(HWND hwnd, LPARAM lParam);
