#include "errors.h"

#include "display/trace.h"

namespace dw::display::x11 {

namespace {
// The innermost trap; the layer runs its user interface on one thread.
ErrorTrap* g_trap = nullptr;
} // namespace

int handle_x_error(::Display* dpy, XErrorEvent* e) {
    DW_TRACE(display, "X error %d, request %d.%d, resource 0x%lx", e->error_code, e->request_code,
             e->minor_code, e->resourceid);
    for (ErrorTrap* t = g_trap; t; t = t->m_outer)
        if (t->m_dpy == dpy && e->serial >= t->m_first_serial) {
            if (!t->m_error)
                t->m_error = e->error_code;
            break;
        }
    return 0;
}

// Xlib's own handler for a broken connection exits the process; returning
// instead lets the per-connection exit handler report the loss (X11Display).
static int handle_io_error(::Display*) {
    DW_TRACE(display, "the connection to the X server is lost");
    return 0;
}

void install_error_handler() {
    static bool installed = false;
    if (!installed) {
        XSetErrorHandler(handle_x_error);
        XSetIOErrorHandler(handle_io_error);
        installed = true;
    }
}

ErrorTrap::ErrorTrap(::Display* dpy)
    : m_dpy(dpy), m_first_serial(NextRequest(dpy)), m_outer(g_trap) {
    g_trap = this;
}

ErrorTrap::~ErrorTrap() {
    g_trap = m_outer;
}

bool ErrorTrap::failed_after_sync() {
    XSync(m_dpy, False);
    return m_error != 0;
}

} // namespace dw::display::x11
