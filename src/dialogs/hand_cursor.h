// The hand cursor of the link controls.
#pragma once

#include "framework/afxwin.h"

// A copy of the system's hand cursor for a link control to own (it destroys
// it with DestroyCursor), or null when none can be had. There is no help
// program on this desktop whose cursor could be borrowed; the system's own
// hand is the pointing hand the desktop shows over links.
HCURSOR CopyHandCursor();
