// The module state: the instance the program runs as and the module the
// framework loads its resources from. The string class and the application
// object both use it, so it depends on neither of them.
#pragma once

#include "win32/types.h"

struct AFX_MODULE_STATE {
    HINSTANCE m_hCurrentInstanceHandle; // set by the application object; null before
    HINSTANCE m_hCurrentResourceHandle; // AfxSetResourceHandle's choice; null: the instance
};

// The program's one module state.
AFX_MODULE_STATE* AfxGetModuleState();

// The program's instance: what the application object was given, else the
// program's own module handle.
HINSTANCE AfxGetInstanceHandle();
// Where the framework loads templates, strings, icons and bitmaps from:
// the program's instance unless AfxSetResourceHandle chose another.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE instance);
