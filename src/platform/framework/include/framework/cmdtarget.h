// CCmdTarget: the root of every class with a message map (windows and the
// application object). It owns the root of the map chain and the search of
// commands and notifications by code and control id.
#pragma once

#include "framework/defs.h"
#include "framework/message_map.h"

struct NMHDR;

// The extra data of a notification passed through OnCmdMsg.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};
// Filled by command-routing queries; the framework does not use it.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
};

namespace dw::afx {
bool dispatch(CCmdTarget* target, UINT message, UINT code, UINT id, const Message& m,
              LRESULT& result);
} // namespace dw::afx

class CCmdTarget {
  public:
    CCmdTarget() = default;
    virtual ~CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // Routes a command (nCode CN_COMMAND or a control notification code) or
    // a notification (nCode MAKELONG(code, WM_NOTIFY), pExtra an AFX_NOTIFY)
    // from control nID through the message map; TRUE when handled.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

  protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    friend bool dw::afx::dispatch(CCmdTarget*, UINT, UINT, UINT, const dw::afx::Message&, LRESULT&);
};
