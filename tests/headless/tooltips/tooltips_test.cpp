// "tooltips_class32" on the virtual clock: the delays, where the text comes
// from (strings, string resources, TTN_NEEDTEXTA), relayed and subclassed
// mouse messages, placement and the classic look.
#include "harness.h"
#include "reference_image.h"

#include "win32/controls.h"
#include "win32/resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace dw::test;

namespace {

constexpr UINT kCopyId = 1006;

const dw::res::StringEntry kStrings[] = {{kCopyId, "Copy colour values to the clipboard", 35}};
const dw::res::Module kModule = {nullptr, 0, nullptr, 0, kStrings, 1, nullptr, 0};

// How the parent answers TTN_NEEDTEXTA.
enum class Answer { Resource, FillBuffer, Pointer, Nothing };

struct Fixture {
    Harness h;
    HINSTANCE inst = dw::res::allocate_instance();
    Answer answer = Answer::Resource;
    UINT destroy_on = 0;     // a WM_NOTIFY code at which the parent destroys the tooltip
    std::vector<UINT> codes; // WM_NOTIFY codes the parent got from the tooltip
    HWND parent = create_test_window(
        "parent", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, {100, 100, 500, 400}, nullptr,
        [this](HWND hw, UINT m, WPARAM wp, LPARAM lp) { return parent_proc(hw, m, wp, lp); });
    // A control at (20, 20)-(120, 50) of the parent's client area.
    HWND control = create_test_window("control", WS_CHILD | WS_VISIBLE, {20, 20, 120, 50}, parent);
    HWND tip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, parent, nullptr, nullptr, nullptr);

    Fixture() {
        dw::res::register_module(inst, &kModule);
        h.pump();
    }
    ~Fixture() { dw::res::register_module(inst, nullptr); }

    LRESULT parent_proc(HWND hw, UINT m, WPARAM wp, LPARAM lp) {
        if (m != WM_NOTIFY)
            return DefWindowProcA(hw, m, wp, lp);
        auto* hdr = reinterpret_cast<NMHDR*>(lp);
        codes.push_back(hdr->code);
        EXPECT_EQ(hdr->hwndFrom, tip);
        if (hdr->code == TTN_NEEDTEXTA) {
            auto* info = reinterpret_cast<NMTTDISPINFOA*>(lp);
            EXPECT_EQ(reinterpret_cast<HWND>(hdr->idFrom), control);
            EXPECT_TRUE(info->uFlags & TTF_IDISHWND);
            switch (answer) {
            case Answer::Resource: // what the dialog base does for every control
                info->lpszText = MAKEINTRESOURCEA(kCopyId);
                info->hinst = inst;
                break;
            case Answer::FillBuffer:
                std::strcpy(info->szText, "from szText");
                break;
            case Answer::Pointer:
                info->lpszText = const_cast<LPSTR>("from a pointer");
                break;
            case Answer::Nothing:
                break;
            }
        }
        if (hdr->code == destroy_on)
            DestroyWindow(tip);
        return 0;
    }

    // The dialog base's kind of tool: the control by its window handle, the
    // text asked for when needed.
    void add_window_tool(UINT extra_flags = TTF_SUBCLASS) {
        TOOLINFOA ti{};
        ti.cbSize = TTTOOLINFOA_V1_SIZE;
        ti.uFlags = TTF_IDISHWND | extra_flags;
        ti.hwnd = parent;
        ti.uId = reinterpret_cast<UINT_PTR>(control);
        ti.lpszText = LPSTR_TEXTCALLBACKA;
        ASSERT_TRUE(SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti)));
    }
    // A rectangle of the parent's client area as a tool.
    void add_rect_tool(UINT_PTR id, RECT r, LPSTR text, HINSTANCE hinst = nullptr,
                       UINT flags = TTF_SUBCLASS) {
        TOOLINFOA ti{};
        ti.cbSize = sizeof ti;
        ti.uFlags = flags;
        ti.hwnd = parent;
        ti.uId = id;
        ti.rect = r;
        ti.hinst = hinst;
        ti.lpszText = text;
        ASSERT_TRUE(SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti)));
    }
    // Moves the pointer to a point of the parent's client area.
    void point_at(int x, int y) {
        POINT p{x, y};
        ClientToScreen(parent, &p);
        h.move_to(p.x, p.y);
    }
    bool showing() { return IsWindowVisible(tip) != FALSE; }
    std::string shown_text() {
        char buf[128] = "";
        GetWindowTextA(tip, buf, sizeof buf);
        return buf;
    }
};

} // namespace

TEST(Tooltip, AppearsAfterTheInitialDelayWithItsStringResourceAndPopsAfterAutoPop) {
    Fixture f;
    f.add_window_tool();
    f.point_at(30, 30);
    f.h.advance(499);
    EXPECT_FALSE(f.showing());
    EXPECT_TRUE(f.codes.empty()) << "nothing is asked before the delay";
    f.h.advance(1);
    ASSERT_TRUE(f.showing());
    EXPECT_EQ(f.shown_text(), "Copy colour values to the clipboard");
    // The initial delay ran out: the text is asked for, then the tip shows.
    EXPECT_EQ(f.codes, (std::vector<UINT>{TTN_NEEDTEXTA, TTN_SHOW}));
    // Below the pointer, never activated, above everything.
    POINT cursor;
    GetCursorPos(&cursor);
    const RECT r = f.h.window_rect(f.tip);
    EXPECT_EQ(r.left, cursor.x);
    EXPECT_EQ(r.top, cursor.y + 20);
    EXPECT_EQ(GetActiveWindow(), f.parent);
    EXPECT_TRUE(GetWindowLongA(f.tip, GWL_EXSTYLE) & WS_EX_TOPMOST);

    f.codes.clear();
    f.h.advance(4999);
    EXPECT_TRUE(f.showing());
    f.h.advance(1);
    EXPECT_FALSE(f.showing()) << "auto-pop after ten times the initial delay";
    EXPECT_EQ(f.codes, std::vector<UINT>{TTN_POP});
    f.point_at(40, 32);
    f.h.advance(2000);
    EXPECT_FALSE(f.showing()) << "resting on the same tool does not bring it back";

    // Leaving the tool and coming back starts the initial delay again.
    f.point_at(300, 200);
    f.h.advance(200);
    f.point_at(30, 30);
    f.h.advance(499);
    EXPECT_FALSE(f.showing());
    f.h.advance(1);
    EXPECT_TRUE(f.showing());
}

// Where the text comes from, and which texts show no tip at all.
TEST(Tooltip, TextSources) {
    struct Case {
        const char* what;
        LPSTR text; // of the rectangle tool; the callback marker asks the parent
        bool resource_module;
        Answer answer;
        const char* shown; // nullptr: no tip
    };
    const Case cases[] = {
        {"a string", const_cast<LPSTR>("plain text"), false, Answer::Nothing, "plain text"},
        {"a string resource of the tool", MAKEINTRESOURCEA(kCopyId), true, Answer::Nothing,
         "Copy colour values to the clipboard"},
        {"a callback that fills szText", LPSTR_TEXTCALLBACKA, false, Answer::FillBuffer,
         "from szText"},
        {"a callback that answers a pointer", LPSTR_TEXTCALLBACKA, false, Answer::Pointer,
         "from a pointer"},
        {"an empty string", const_cast<LPSTR>(""), false, Answer::Nothing, nullptr},
        {"a string resource that does not exist", MAKEINTRESOURCEA(4242), true, Answer::Nothing,
         nullptr},
        {"a callback that answers nothing", LPSTR_TEXTCALLBACKA, false, Answer::Nothing, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.answer = c.answer;
        // The callback cases need the parent to see the control as the tool.
        if (c.text == LPSTR_TEXTCALLBACKA)
            f.add_window_tool();
        else
            f.add_rect_tool(7, {200, 100, 300, 150}, c.text, c.resource_module ? f.inst : nullptr);
        if (c.text == LPSTR_TEXTCALLBACKA)
            f.point_at(30, 30);
        else
            f.point_at(250, 120);
        f.h.advance(600);
        EXPECT_EQ(f.showing(), c.shown != nullptr);
        EXPECT_EQ(f.shown_text(), c.shown ? c.shown : "");
    }
}

TEST(Tooltip, ClicksActivationAndPopEndTheTip) {
    Fixture f;
    f.add_rect_tool(1, {200, 100, 300, 150}, const_cast<LPSTR>("first"));
    f.add_rect_tool(2, {200, 160, 300, 210}, const_cast<LPSTR>("second"));
    f.point_at(250, 120);
    f.h.advance(500);
    ASSERT_TRUE(f.showing());

    // Straight from one tip to the next tool: the reshow delay (100 ms).
    f.point_at(250, 180);
    EXPECT_FALSE(f.showing());
    f.h.advance(100);
    EXPECT_TRUE(f.showing());
    EXPECT_EQ(f.shown_text(), "second");

    // A click pops it, and it stays away while the pointer stays.
    f.h.press();
    f.h.release();
    EXPECT_FALSE(f.showing());
    f.point_at(251, 181);
    f.h.advance(1000);
    EXPECT_FALSE(f.showing());

    // TTM_POP, and TTM_ACTIVATE FALSE which keeps every tip away.
    f.point_at(250, 120);
    f.h.advance(500);
    ASSERT_TRUE(f.showing());
    SendMessageA(f.tip, TTM_POP, 0, 0);
    EXPECT_FALSE(f.showing());
    SendMessageA(f.tip, TTM_ACTIVATE, FALSE, 0);
    f.point_at(250, 180);
    f.h.advance(1000);
    EXPECT_FALSE(f.showing());
    SendMessageA(f.tip, TTM_ACTIVATE, TRUE, 0);
    f.point_at(250, 120);
    f.h.advance(500);
    EXPECT_TRUE(f.showing());

    // Without TTS_ALWAYSTIP no tip shows while the tool's window is inactive.
    SendMessageA(f.tip, TTM_POP, 0, 0);
    HWND other =
        create_test_window("other", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, {900, 100, 1000, 200});
    f.h.pump();
    ASSERT_EQ(GetActiveWindow(), other);
    f.point_at(250, 180);
    f.h.advance(1000);
    EXPECT_FALSE(f.showing());
}

// The link-label arrangement: the tooltip's parent is the control itself,
// one rectangle tool over its client area, mouse messages relayed by the
// control; and a disabled control, whose messages go to its parent.
TEST(Tooltip, RelayedMessagesCentredTipsAndDisabledControls) {
    Fixture f;
    HWND tip = nullptr;
    HWND link = create_test_window("link", WS_CHILD | WS_VISIBLE, {200, 200, 260, 216}, f.parent,
                                   [&](HWND hw, UINT m, WPARAM wp, LPARAM lp) {
                                       if (tip && m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) {
                                           MSG msg{hw, m, wp, lp, 0, {0, 0}};
                                           SendMessageA(tip, TTM_RELAYEVENT, 0,
                                                        reinterpret_cast<LPARAM>(&msg));
                                       }
                                       return DefWindowProcA(hw, m, wp, lp);
                                   });
    tip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP, 0, 0, 0, 0, link, nullptr, nullptr,
                          nullptr);
    TOOLINFOA ti{};
    ti.cbSize = sizeof ti;
    ti.uFlags = TTF_CENTERTIP;
    ti.hwnd = link;
    ti.uId = 1;
    GetClientRect(link, &ti.rect);
    ti.lpszText = const_cast<LPSTR>("mailto:someone@author.example");
    ASSERT_TRUE(SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti)));
    f.point_at(210, 205);
    f.h.advance(500);
    ASSERT_TRUE(IsWindowVisible(tip));
    const RECT tool = f.h.window_rect(link), r = f.h.window_rect(tip);
    EXPECT_LE(std::abs((r.left + r.right) - (tool.left + tool.right)), 1)
        << "centred below the tool";
    EXPECT_EQ(r.top, tool.bottom + 2);

    ti.lpszText = const_cast<LPSTR>("https://program.example/");
    SendMessageA(tip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
    char text[64];
    GetWindowTextA(tip, text, sizeof text);
    EXPECT_STREQ(text, "https://program.example/") << "the tip showing takes the new text";

    // A disabled control: its parent gets the mouse messages, relays them,
    // and the control's tip still shows.
    f.add_window_tool(0);
    EnableWindow(f.control, FALSE);
    f.answer = Answer::Pointer;
    POINT p{30, 30};
    MSG relayed{f.parent, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y), 0, {0, 0}};
    f.point_at(p.x, p.y);
    SendMessageA(f.tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
    f.h.advance(500);
    EXPECT_TRUE(f.showing());
    EXPECT_EQ(f.shown_text(), "from a pointer");
}

TEST(Tooltip, MessagesAndBadInput) {
    Fixture f;
    TOOLINFOA ti{};
    ti.cbSize = TTTOOLINFOA_V1_SIZE - 1;
    ti.hwnd = f.parent;
    EXPECT_FALSE(SendMessageA(f.tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti)))
        << "too small a cbSize";
    EXPECT_FALSE(SendMessageA(f.tip, TTM_ADDTOOLA, 0, 0));
    f.add_rect_tool(1, {0, 0, 10, 10}, const_cast<LPSTR>("a"));
    f.add_rect_tool(2, {0, 0, 10, 10}, const_cast<LPSTR>("b"));
    EXPECT_EQ(SendMessageA(f.tip, TTM_GETTOOLCOUNT, 0, 0), 2);
    ti.cbSize = sizeof ti;
    ti.uId = 1;
    SendMessageA(f.tip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
    EXPECT_EQ(SendMessageA(f.tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    ti.uId = 99;
    SendMessageA(f.tip, TTM_DELTOOLA, 0,
                 reinterpret_cast<LPARAM>(&ti)); // no such tool: nothing happens
    EXPECT_EQ(SendMessageA(f.tip, TTM_GETTOOLCOUNT, 0, 0), 1);

    // The delays follow the double-click time unless set.
    EXPECT_EQ(SendMessageA(f.tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 500);
    EXPECT_EQ(SendMessageA(f.tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 5000);
    EXPECT_EQ(SendMessageA(f.tip, TTM_GETDELAYTIME, TTDT_RESHOW, 0), 100);
    SendMessageA(f.tip, TTM_SETDELAYTIME, TTDT_AUTOMATIC, 200);
    EXPECT_EQ(SendMessageA(f.tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 2000);
    SendMessageA(f.tip, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(-1, 0));
    EXPECT_EQ(SendMessageA(f.tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 500);

    HFONT font =
        CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    SendMessageA(f.tip, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    EXPECT_EQ(SendMessageA(f.tip, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));

    // A subclassed tool window that goes away, then the tooltip itself.
    f.add_window_tool();
    DestroyWindow(f.control);
    f.point_at(30, 30);
    f.h.advance(1000);
    EXPECT_FALSE(f.showing());
    DestroyWindow(f.tip);
    EXPECT_EQ(SendMessageA(f.tip, TTM_GETTOOLCOUNT, 0, 0), 0);
    DeleteObject(font);
}

// The tool's window may destroy the tooltip from any of its notifications:
// the tooltip stops there, says nothing more and gives the tool window its
// own procedure back.
TEST(Tooltip, DestroyedFromItsOwnNotification) {
    for (UINT code : {TTN_NEEDTEXTA, TTN_SHOW, TTN_POP}) {
        SCOPED_TRACE(code);
        Fixture f;
        const LONG_PTR control_proc = GetWindowLongPtrA(f.control, GWLP_WNDPROC);
        f.add_window_tool();
        f.answer = Answer::Pointer;
        f.destroy_on = code;
        f.point_at(30, 30);
        f.h.advance(500);
        f.h.press(); // a click pops the tip
        f.h.release();
        f.point_at(250, 150);
        f.h.advance(1000);
        EXPECT_FALSE(IsWindow(f.tip));
        ASSERT_FALSE(f.codes.empty());
        EXPECT_EQ(f.codes.back(), code) << "nothing after the destruction";
        EXPECT_EQ(GetWindowLongPtrA(f.control, GWLP_WNDPROC), control_proc);
    }
}

TEST(Tooltip, KeptInsideTheScreenAndClassicLook) {
    Fixture f;
    f.add_rect_tool(1, {0, 0, 400, 300},
                    const_cast<LPSTR>("Restrict the avalable colours to the 216 websafe colours"));
    f.point_at(200, 150);
    f.h.advance(500);
    ASSERT_TRUE(f.showing());
    EXPECT_TRUE(matches_reference(f.h, f.h.window_rect(f.tip),
                                  "tests/headless/tooltips/reference/tooltip.png"));
    const RECT one_line = f.h.window_rect(f.tip);

    // With a maximum width the text wraps into lines no wider than that.
    SendMessageA(f.tip, TTM_SETMAXTIPWIDTH, 0, 120);
    f.h.move_to(50, 50); // off the parent: the tip goes once the pointer is seen outside
    f.h.advance(200);
    EXPECT_FALSE(f.showing());
    f.point_at(200, 150);
    f.h.advance(500);
    ASSERT_TRUE(f.showing());
    const RECT wrapped = f.h.window_rect(f.tip);
    EXPECT_LE(wrapped.right - wrapped.left, 120 + 6);
    EXPECT_GT(wrapped.bottom - wrapped.top, 2 * (one_line.bottom - one_line.top) - 6);
    SendMessageA(f.tip, TTM_SETMAXTIPWIDTH, 0, -1);

    // Near the screen's bottom-right corner: moved in, above the pointer.
    SendMessageA(f.tip, TTM_POP, 0, 0);
    SetWindowPos(f.parent, nullptr, 1500, 760, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    f.h.advance(200); // the pointer is off the tool now: it is forgotten
    f.point_at(380, 270);
    f.h.advance(600);
    ASSERT_TRUE(f.showing());
    const RECT r = f.h.window_rect(f.tip);
    POINT cursor;
    GetCursorPos(&cursor);
    EXPECT_LE(r.right, 1920);
    EXPECT_LE(r.bottom, cursor.y);
}
