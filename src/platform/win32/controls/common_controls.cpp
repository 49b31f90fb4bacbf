// The common controls' initialisation. Every system class is registered
// before the first window is created anyway, so this only makes sure of it.
#include "win32/controls.h"
#include "win32/internal/standard_classes.h"

void InitCommonControls() {
    dw::user::register_standard_classes();
}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
    if (!init || init->dwSize != sizeof(INITCOMMONCONTROLSEX))
        return FALSE;
    dw::user::register_standard_classes();
    return TRUE;
}
