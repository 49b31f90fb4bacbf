// The root of the message-map chain and the search through it.
#include "framework/afxwin.h"

namespace dw::afx {

namespace {

bool matches(const AFX_MSGMAP_ENTRY& e, UINT message, UINT code, UINT id) {
    if (e.pnRegistered)
        return message >= 0xC000 && code == 0 && id == 0 && *e.pnRegistered == message;
    return e.nMessage == message && e.nCode == code && id >= e.nID && id <= e.nLastID;
}

} // namespace

bool dispatch(CCmdTarget* target, UINT message, UINT code, UINT id, const Message& m,
              LRESULT& result) {
    for (const AFX_MSGMAP* map = target->GetMessageMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e) {
            if (!matches(*e, message, code, id))
                continue;
            if (e->pfn(target, m, result))
                return true;
            // Declined (an _EX handler's FALSE): later entries may take it.
        }
    }
    return false;
}

} // namespace dw::afx

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO*) {
    // The code of a notification comes packed with WM_NOTIFY (or a
    // reflected message number) in its high word; WM_COMMAND is implied.
    UINT message = HIWORD(static_cast<UINT>(nCode));
    UINT code = LOWORD(static_cast<UINT>(nCode));
    if (message == 0)
        message = WM_COMMAND;
    if (static_cast<UINT>(nCode) == CN_UPDATE_COMMAND_UI)
        return FALSE; // no frames, so no command-state updates to route
    dw::afx::Message m{message, 0, 0, nID};
    LRESULT result = 0;
    auto* notify = static_cast<AFX_NOTIFY*>(pExtra);
    if (notify && (message == WM_NOTIFY || message == WM_REFLECT_BASE + WM_NOTIFY)) {
        m.lParam = reinterpret_cast<LPARAM>(notify->pNMHDR);
        if (notify->pResult)
            result = *notify->pResult;
    }
    if (!dw::afx::dispatch(this, message, code, nID, m, result))
        return FALSE;
    if (notify && notify->pResult)
        *notify->pResult = result;
    return TRUE;
}
