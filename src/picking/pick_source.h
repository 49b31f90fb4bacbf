// Where pick mode takes its colours from. Pick mode asks at every tick for
// the colour at the pointer; how a source finds it is its own affair. The
// screen sampler reads the screen's pixel there, and keeps what the
// magnifier's snapshot of the screen needs ready while it may be wanted. A
// desktop that lets no program read its screen (a Wayland session, whose
// portal runs a colour picker of its own) comes in as another source: it
// starts its picker in Begin, gives CLR_INVALID until the user has chosen,
// then the chosen colour once, and ends pick mode by posting
// WM_APP_PICKDONE to the owner.
#pragma once

#include "framework/afxwin.h"

class CPickSource {
  public:
    virtual ~CPickSource() = default;

    // Pick mode begins (pOwner is the main window) or ends.
    virtual void Begin(CWnd* pOwner) = 0;
    virtual void End() = 0;
    // Whether the magnifier's snapshot of the screen may be wanted soon
    // (pick mode or the Magnify box is on), so that what it needs is ready.
    virtual void ExpectMagnifier(BOOL bSoon) = 0;
    // The colour at pt (screen coordinates), or CLR_INVALID when there is
    // none to take at this tick.
    virtual COLORREF Sample(CPoint pt) = 0;
    // Whether the colours are those under the pointer, read from this
    // screen. Only then does pick mode show its magnifier, skip the pointer
    // over its own window and show the pointer's coordinates; a picker of
    // the desktop's own shows its own magnifier and knows where it picked.
    // A source that comes to read the screen partway through a pick posts
    // WM_APP_PICKSCREEN to the owner.
    virtual BOOL FollowsPointer() { return TRUE; }
};

// The source of this desktop, chosen once, at the first call, as
// picker_choice.h says.
CPickSource& GetPickSource();
// Tests put a source of their own in its place; nullptr gives the chosen
// one back.
void SetPickSource(CPickSource* pSource);
