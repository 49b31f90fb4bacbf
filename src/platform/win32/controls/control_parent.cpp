// The one way a standard control reaches the window above it
// (control_parent.h).
#include "control_parent.h"

#include "win32/trace.h"

namespace dw::controls {

namespace {

bool is_colour_request(UINT msg) {
    return msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC;
}

void trace(HWND control, HWND to, UINT msg, WPARAM wp) {
    if (!trace::enabled(trace::Channel::controls))
        return;
    char cls[32] = "";
    GetClassNameA(control, cls, sizeof cls);
    trace::write(trace::Channel::controls, "%s %p to %p: message %#x wparam %#lx", cls,
                 static_cast<void*>(control), static_cast<void*>(to), msg,
                 static_cast<unsigned long>(wp));
}

} // namespace

HWND parent_of(HWND control) {
    // Asked of a window already gone, GetParent would leave an error for
    // the application to find; a gone control simply has no parent.
    return IsWindow(control) ? GetParent(control) : nullptr;
}

LRESULT send_from(HWND control, HWND to, UINT msg, WPARAM wp, LPARAM lp) {
    trace(control, to, msg, wp);
    const LRESULT answer = to && IsWindow(to) ? SendMessageA(to, msg, wp, lp) : 0;
    if (answer || !is_colour_request(msg))
        return answer;
    // Win32 fills in an unanswered colour request with DefWindowProc's
    // colours; they depend on the kind of request only, so the control's
    // own default procedure gives them even when it has no parent.
    return DefWindowProcA(control, msg, wp, lp);
}

LRESULT send_to_parent(HWND control, UINT msg, WPARAM wp, LPARAM lp) {
    return send_from(control, parent_of(control), msg, wp, lp);
}

} // namespace dw::controls
