// An edit field with an up-down control as the options dialog lays them
// out: 83,45 and 43 x 12 dialog units for the field, the up-down after it
// taking the field as its buddy (UDS_AUTOBUDDY) and sitting inside its
// right edge (UDS_ALIGNRIGHT).
#pragma once

#include "harness.h"
#include "msg_sequence.h"

#include "win32/controls.h"
#include "win32/internal/standard_classes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace dw::test {

// Sets up one parent window with a numeric edit field, and lets each test add the up-down itself
// through make(), with the style and place it wants. The parent's procedure passes notifications
// to on_notify, which a test may set or replace at any time to watch, refuse or change a step.
// make() has to run before arrow() or a message to spin, since spin is null until then.
constexpr int kFieldId = 1045, kSpinId = 1047;
constexpr RECT kField{125, 73, 190, 93}; // 83,45 43 x 12 units
constexpr RECT kSpin{204, 73, 218, 93};  // 136,45 9 x 12 units
constexpr DWORD kSpinStyle = UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS;

// Made on the first call and shared by later tests; the edit control does not own a font it is
// given, so destroying the field leaves it valid.
inline HFONT updown_test_font() {
    static HFONT font = [] {
        LOGFONTA lf{};
        lf.lfHeight = -11;
        std::strcpy(lf.lfFaceName, "MS Sans Serif");
        return CreateFontIndirectA(&lf);
    }();
    return font;
}

class UpDownTest : public ::testing::Test {
  protected:
    void SetUp() override {
        controls::register_edit();
        controls::register_updown();
        parent = create_test_window("parent", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE,
                                    {100, 100, 400, 300}, nullptr,
                                    [this](HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
                                        // The cast holds only while up-downs are the parent's only
                                        // children that notify.
                                        if (msg == WM_NOTIFY && on_notify)
                                            return on_notify(reinterpret_cast<NMUPDOWN*>(lp));
                                        return DefWindowProcA(hwnd, msg, wp, lp);
                                    });
        // The field must exist before make() runs, because UDS_AUTOBUDDY picks the window that
        // comes just before the up-down.
        field = CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", "",
                                WS_CHILD | WS_VISIBLE | ES_NUMBER | ES_RIGHT | ES_AUTOHSCROLL,
                                kField.left, kField.top, kField.right - kField.left,
                                kField.bottom - kField.top, parent,
                                reinterpret_cast<HMENU>(UINT_PTR{kFieldId}), nullptr, nullptr);
        SendMessageA(field, WM_SETFONT, reinterpret_cast<WPARAM>(updown_test_font()), FALSE);
    }

    HWND make(DWORD style = kSpinStyle, RECT r = kSpin) {
        spin = CreateWindowExA(0, UPDOWN_CLASSA, "", WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                               r.right - r.left, r.bottom - r.top, parent,
                               reinterpret_cast<HMENU>(UINT_PTR{kSpinId}), nullptr, nullptr);
        h.pump();
        return spin;
    }

    std::string text() {
        char buf[64] = {};
        GetWindowTextA(field, buf, sizeof buf);
        return buf;
    }

    // A screen point inside the up (or down) arrow.
    POINT arrow(bool up) {
        RECT c;
        GetClientRect(spin, &c);
        // In a client area of 14 by 20 this gives (7, 6) for up and (7, 15) for down, each clear
        // of the line between the arrows at 10.
        POINT p{c.right / 2, up ? c.bottom / 4 + 1 : c.bottom * 3 / 4};
        ClientToScreen(spin, &p);
        return p;
    }

    Harness h;
    MsgLog log;
    HWND parent = nullptr, field = nullptr, spin = nullptr;
    std::function<LRESULT(NMUPDOWN*)> on_notify;
};

} // namespace dw::test
