// How a standard control talks to the window above it. Its notifications
// and colour requests go to its parent as GetParent names it when they go
// out (for a pop-up control, its owner), so a control moved with SetParent
// talks to its new parent and a destroyed one says nothing more. Win32's
// own edit and common controls remember the parent they were created in;
// nothing here relies on that, and a remembered parent would keep talking
// to a window that no longer holds the control. A tooltip talks to the
// window of each tool instead, through send_from.
//
// Each control keeps one helper of its own through which everything it
// sends goes, colour requests included, so that its order reads in one
// place; that helper is built on these.
#pragma once

#include "win32/user.h"

namespace dw::controls {

// The window a control talks to now; null when it has none.
HWND parent_of(HWND control);

// Sends a control's message to a window; 0 when `to` is no window. A
// colour request (WM_CTLCOLOR*) that gets no brush, from `to` or from
// nobody, gets DefWindowProc's default colours, so that a control always
// has the system's brush and text colours to paint with.
LRESULT send_from(HWND control, HWND to, UINT msg, WPARAM wp, LPARAM lp);

// send_from to the control's parent.
LRESULT send_to_parent(HWND control, UINT msg, WPARAM wp, LPARAM lp);

} // namespace dw::controls
