// The module state and the handles read from it.
#include "framework/module_state.h"

#include "win32/resources.h"

AFX_MODULE_STATE* AfxGetModuleState() {
    // Constant-initialised, so that it is usable during static
    // initialisation in any order relative to this file.
    static constinit AFX_MODULE_STATE state{};
    return &state;
}

HINSTANCE AfxGetInstanceHandle() {
    const HINSTANCE current = AfxGetModuleState()->m_hCurrentInstanceHandle;
    return current ? current : ::GetModuleHandleA(nullptr);
}

HINSTANCE AfxGetResourceHandle() {
    const HINSTANCE chosen = AfxGetModuleState()->m_hCurrentResourceHandle;
    return chosen ? chosen : AfxGetInstanceHandle();
}

void AfxSetResourceHandle(HINSTANCE instance) {
    AfxGetModuleState()->m_hCurrentResourceHandle = instance;
}
