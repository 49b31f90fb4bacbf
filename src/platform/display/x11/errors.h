// X errors as results: every request that can fail runs inside a trap, and
// errors outside any trap (from requests whose failure changes nothing, such
// as writing to a requestor that has gone) are dropped instead of ending the
// program, which is what Xlib's default handler would do.
#pragma once

#include <X11/Xlib.h>

namespace dw::display::x11 {

// Installs the process's error handler (once; Xlib's handler is global).
void install_error_handler();

// Catches the errors of the requests issued while it lives. Traps nest.
class ErrorTrap {
  public:
    explicit ErrorTrap(::Display* dpy);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Waits until the server has handled every request so far (one round
    // trip), then tells whether any of them failed.
    bool failed_after_sync();
    // For requests with a reply: their errors have arrived when they return.
    bool failed() const { return m_error != 0; }
    int error_code() const { return m_error; }

  private:
    friend int handle_x_error(::Display*, XErrorEvent*);
    ::Display* m_dpy;
    unsigned long m_first_serial;
    int m_error = 0;
    ErrorTrap* m_outer;
};

} // namespace dw::display::x11
