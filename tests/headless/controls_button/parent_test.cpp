// The window each standard control talks to: its parent of the moment, so
// that a control moved with SetParent tells and asks its new parent; and
// the default colours when the parent answers a colour request with no
// brush, or when there is no parent to ask.
#include "harness.h"

#include "win32/controls.h"
#include "win32/dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace dw::test;

namespace {

constexpr COLORREF kParentColour = RGB(0, 0, 255);

bool is_colour_request(UINT m) {
    return m >= WM_CTLCOLORMSGBOX && m <= WM_CTLCOLORSTATIC;
}

// What a parent hears from its controls.
bool from_a_control(UINT m) {
    return m == WM_COMMAND || m == WM_NOTIFY || m == WM_HSCROLL || m == WM_VSCROLL ||
           m == WM_DRAWITEM || is_colour_request(m);
}

class ControlParentTest : public ::testing::Test {
  protected:
    // A blue parent that records what its controls send it and answers
    // every colour request with no brush at all.
    HWND make_parent(std::vector<UINT>& heard, RECT r) {
        return create_test_window("parent", WS_POPUP | WS_VISIBLE, r, nullptr,
                                  [&heard](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                                      if (from_a_control(m))
                                          heard.push_back(m);
                                      if (is_colour_request(m))
                                          return 0;
                                      if (m == WM_ERASEBKGND) {
                                          RECT c;
                                          GetClientRect(w, &c);
                                          HBRUSH b = CreateSolidBrush(kParentColour);
                                          FillRect(reinterpret_cast<HDC>(wp), &c, b);
                                          DeleteObject(b);
                                          return 1;
                                      }
                                      return DefWindowProcA(w, m, wp, lp);
                                  });
    }

    Harness h;
};

bool heard(const std::vector<UINT>& log, UINT m) {
    return std::find(log.begin(), log.end(), m) != log.end();
}

} // namespace

TEST_F(ControlParentTest, AControlMovedToAnotherParentTalksToTheNewOne) {
    struct Case {
        const char* cls;
        DWORD style;
        std::function<void(HWND)> provoke;
        std::vector<UINT> expected; // what the new parent hears, among others
    };
    const Case cases[] = {
        {WC_BUTTONA,
         BS_PUSHBUTTON,
         [](HWND c) { SendMessageA(c, BM_CLICK, 0, 0); },
         {WM_CTLCOLORBTN, WM_COMMAND}},
        {WC_STATICA,
         SS_LEFT | SS_NOTIFY,
         [](HWND c) { SendMessageA(c, WM_LBUTTONDOWN, 0, 0); },
         {WM_CTLCOLORSTATIC, WM_COMMAND}},
        {WC_EDITA,
         ES_AUTOHSCROLL,
         [](HWND c) { SetWindowTextA(c, "12"); },
         {WM_CTLCOLOREDIT, WM_COMMAND}},
        {TRACKBAR_CLASSA,
         TBS_NOTICKS,
         [](HWND c) { SendMessageA(c, WM_KEYDOWN, VK_RIGHT, 0); },
         {WM_CTLCOLORSTATIC, WM_HSCROLL}},
        {UPDOWN_CLASSA,
         UDS_ARROWKEYS,
         [](HWND c) { SendMessageA(c, WM_KEYDOWN, VK_UP, 0); },
         {WM_NOTIFY, WM_VSCROLL}},
    };
    for (const Case& c : cases) {
        std::vector<UINT> first_heard, second_heard;
        HWND first = make_parent(first_heard, {100, 100, 300, 200});
        HWND second = make_parent(second_heard, {400, 100, 600, 200});
        HWND control =
            CreateWindowExA(0, c.cls, "", WS_CHILD | WS_VISIBLE | c.style, 10, 10, 100, 30, first,
                            reinterpret_cast<HMENU>(UINT_PTR{300}), nullptr, nullptr);
        ASSERT_TRUE(control) << c.cls;
        h.pump();
        SetParent(control, second);
        first_heard.clear();
        h.pump();
        c.provoke(control);
        EXPECT_TRUE(first_heard.empty()) << c.cls << " still talks to the parent it was made in";
        for (UINT m : c.expected)
            EXPECT_TRUE(heard(second_heard, m)) << c.cls << " message " << m;
        DestroyWindow(first);
        DestroyWindow(second);
    }
}

// The parent's brush is all a control paints its background with; one that
// answers with no brush, or no parent at all, leaves the system's colours.
TEST_F(ControlParentTest, NoBrushFromTheParentOrNoParentGivesTheDefaultColours) {
    struct Case {
        const char* cls;
        DWORD style;
        POINT at; // a background pixel of the control
        int colour;
    };
    const Case cases[] = {
        {WC_STATICA, SS_LEFT, {50, 10}, COLOR_BTNFACE},
        {WC_BUTTONA, BS_AUTOCHECKBOX, {80, 10}, COLOR_BTNFACE},
        {WC_BUTTONA, BS_OWNERDRAW, {50, 10}, COLOR_BTNFACE},
        {WC_EDITA, ES_AUTOHSCROLL, {50, 10}, COLOR_WINDOW},
        {TRACKBAR_CLASSA, TBS_NOTICKS, {1, 1}, COLOR_BTNFACE},
    };
    for (bool with_parent : {true, false}) {
        for (const Case& c : cases) {
            std::vector<UINT> heard_log;
            HWND parent = with_parent ? make_parent(heard_log, {100, 100, 300, 200}) : nullptr;
            const DWORD kind = with_parent ? WS_CHILD : WS_POPUP;
            const int x = with_parent ? 10 : 110, y = with_parent ? 10 : 110;
            HWND control = CreateWindowExA(0, c.cls, "", kind | WS_VISIBLE | c.style, x, y, 100, 30,
                                           parent, nullptr, nullptr, nullptr);
            ASSERT_TRUE(control) << c.cls;
            h.pump();
            EXPECT_EQ(h.client_pixel(control, c.at.x, c.at.y), GetSysColor(c.colour))
                << c.cls << " style " << c.style << (with_parent ? " in" : " without")
                << " a parent";
            EXPECT_EQ(heard_log.empty(), !with_parent) << c.cls << " asks its parent";
            DestroyWindow(parent ? parent : control);
        }
    }
}
