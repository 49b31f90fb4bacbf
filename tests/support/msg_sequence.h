// Message-sequence tests: record what windows receive and compare it with
// an expected table, printing both side by side with the file and line.
//
//   MsgLog log;
//   log.watch(edit, "edit");          // subclasses the control
//   log.watch(dialog, "parent");
//   SetWindowTextA(edit, "12");
//   // SetWindowTextA on an edit: the text message, then its notifications.
//   static const Expected kSetText[] = {
//       {"edit", WM_SETTEXT},
//       {"parent", WM_COMMAND, kWparam, MAKEWPARAM(1022, EN_UPDATE)},
//       {"parent", WM_COMMAND, kWparam, MAKEWPARAM(1022, EN_CHANGE)},
//   };
//   EXPECT_SEQUENCE(log, kSetText);
#pragma once

#include "win32/user.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

namespace dw::test {

enum ExpectFlags : unsigned {
    kAny = 0,
    kWparam = 1,   // compare wParam
    kLparam = 2,   // compare lParam
    kOptional = 4, // may be missing
};

struct Expected {
    const char* window; // the name given to watch()
    UINT message;
    unsigned flags = kAny;
    WPARAM wparam = 0;
    LPARAM lparam = 0;
};

struct Recorded {
    std::string window;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
};

class MsgLog {
  public:
    MsgLog();
    ~MsgLog();
    // Records every message the window's procedure gets from now on.
    void watch(HWND hwnd, const std::string& name);
    // Only these messages are recorded (empty: all but the noisy ones:
    // WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEMOVE, WM_NCMOUSEMOVE, WM_GETTEXT…).
    void only(std::vector<UINT> messages) { m_only = std::move(messages); }
    void clear() { m_log.clear(); }
    const std::vector<Recorded>& log() const { return m_log; }
    std::vector<Recorded> of(UINT message) const;

    // Checks the log against expected and clears it.
    void check(std::span<const Expected> expected, const char* file, int line);

    static const char* name_of(UINT message);

  private:
    static LRESULT CALLBACK hook(HWND, UINT, WPARAM, LPARAM);
    struct Watched {
        HWND hwnd;
        std::string name;
        WNDPROC old;
    };
    std::vector<Watched> m_watched;
    std::vector<Recorded> m_log;
    std::vector<UINT> m_only;
};

#define EXPECT_SEQUENCE(log, table)                                                                \
    (log).check(std::span<const ::dw::test::Expected>(table), __FILE__, __LINE__)

} // namespace dw::test
