// CDialog's modal run: the owner disabled while it runs and given back
// its input and activation after, nesting, the framework's centring, and
// PreTranslateMessage seeing every message of its loop before dispatch.
#include "framework_support.h"

#include <cstdlib>

using namespace dw::test;

namespace {

constexpr UINT kOpenInner = 1004;

// A dialog whose initialisation and buttons a test sets up.
class TestDialog : public CDialog {
  public:
    // The cast picks CDialog's constructor for a resource id; a plain 0 would also fit the one for
    // a template name and be ambiguous. The template itself comes from InitModalIndirect, before
    // DoModal.
    explicit TestDialog(CWnd* parent = nullptr) : CDialog(static_cast<UINT>(0), parent) {}
    std::function<void(TestDialog&)> on_init;
    std::function<void()> on_open_inner;
    bool initialised = false;

    // The base call comes first, so on_init finds the controls already loaded and can change or
    // even end the dialog. TRUE leaves the first focus to the system.
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        initialised = true;
        if (on_init)
            on_init(*this);
        return TRUE;
    }
    afx_msg void OnOpenInner() {
        if (on_open_inner)
            on_open_inner();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestDialog, CDialog)
    ON_BN_CLICKED(kOpenInner, OnOpenInner)
END_MESSAGE_MAP()

TestTemplate make_template(const char* caption, short x = 0, short y = 0,
                           DWORD style = TestTemplate::kPopup) {
    TestTemplate t(caption, x, y, 120, 60, style);
    t.add(WC_BUTTONA, IDOK, "OK", 10, 10, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP);
    t.add(WC_BUTTONA, IDCANCEL, "Cancel", 60, 10, 40, 14, BS_PUSHBUTTON | WS_TABSTOP);
    t.add(WC_BUTTONA, kOpenInner, "Inner", 10, 30, 40, 14, BS_PUSHBUTTON | WS_TABSTOP);
    return t;
}

class FrameworkDialogs : public FrameworkTest {
  protected:
    FrameworkDialogs() {
        // This area's centre is 800,520, while half its size would be 700,480, so a centring that
        // ignored the area's offset would be noticed.
        h.display().set_work_area({100, 40, 1500, 1000});
        owner =
            create_test_window("owner", WS_POPUP | WS_CAPTION | WS_VISIBLE, {300, 200, 900, 700});
        // The owner has to be active before a dialog opens, or the activation given back
        // afterwards would prove nothing.
        SetActiveWindow(owner);
        h.pump();
    }
    RECT rect_of(HWND w) { return h.window_rect(w); }
    HWND owner = nullptr;
};

// Integer division drops a half pixel, so the centres of an odd and an even width can differ by 1,
// which the centring checks allow.
POINT centre(const RECT& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

} // namespace

TEST_F(FrameworkDialogs, DoModalDisablesTheOwnerAndGivesBackItsInputAndActivation) {
    TestTemplate t = make_template("Modal");
    TestDialog dlg(CWnd::FromHandle(owner));
    dlg.InitModalIndirect(t.get(), CWnd::FromHandle(owner));
    const INT_PTR r = run(dlg, {[&] {
                              ASSERT_TRUE(dlg.initialised);
                              EXPECT_TRUE(IsWindowVisible(dlg.m_hWnd));
                              EXPECT_EQ(GetWindow(dlg.m_hWnd, GW_OWNER), owner);
                              EXPECT_FALSE(IsWindowEnabled(owner));
                              EXPECT_EQ(GetActiveWindow(), dlg.m_hWnd);
                              h.key(VK_RETURN, '\r'); // the default button: IDOK, then OnOK
                          }});
    EXPECT_EQ(r, IDOK);
    EXPECT_TRUE(IsWindowEnabled(owner));
    // This depends on order: the owner must be enabled before the dialog's window goes, since a
    // disabled window is passed over for activation.
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(dlg.m_hWnd, nullptr) << "the window is gone and the object detached";
}

TEST_F(FrameworkDialogs, EscapeAndTheCloseBoxCancel) {
    // Both ways arrive as IDCANCEL: Escape through the dialog's key handling, the close box as
    // SC_CLOSE, which becomes WM_CLOSE and then the Cancel command.
    for (bool close_box : {false, true}) {
        TestTemplate t = make_template("Cancel");
        TestDialog dlg;
        dlg.InitModalIndirect(t.get(), CWnd::FromHandle(owner));
        const INT_PTR r = run(dlg, {[&] {
                                  if (close_box)
                                      PostMessageA(dlg.m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
                                  else
                                      h.key(VK_ESCAPE, 0x1B);
                              }});
        EXPECT_EQ(r, IDCANCEL) << (close_box ? "close box" : "Escape");
    }
}

TEST_F(FrameworkDialogs, AModalDialogOpensAnotherOverItself) {
    TestTemplate outer_t = make_template("Outer");
    TestTemplate inner_t = make_template("Inner");
    TestDialog outer;
    outer.InitModalIndirect(outer_t.get(), CWnd::FromHandle(owner));
    // Takes the object and not a handle, since outer has no window yet; it has one by the time
    // inner.DoModal runs.
    TestDialog inner(&outer);
    inner.InitModalIndirect(inner_t.get(), &outer);
    INT_PTR inner_result = 0;
    // DoModal runs a second loop inside the outer dialog's click handler, and inner_result is
    // filled when that loop has ended.
    outer.on_open_inner = [&] { inner_result = inner.DoModal(); };
    const INT_PTR r = run(
        outer,
        {
            [&] { PostMessageA(outer.m_hWnd, WM_COMMAND, MAKEWPARAM(kOpenInner, BN_CLICKED), 0); },
            [&] {
                // Inside the inner dialog's loop, nested in the outer one's.
                ASSERT_TRUE(inner.m_hWnd);
                EXPECT_EQ(GetWindow(inner.m_hWnd, GW_OWNER), outer.m_hWnd);
                EXPECT_FALSE(IsWindowEnabled(outer.m_hWnd));
                // The outer dialog disabled the owner and the inner one disables outer, so the end
                // of the inner dialog must enable outer and nothing more.
                EXPECT_FALSE(IsWindowEnabled(owner));
                EXPECT_EQ(GetActiveWindow(), inner.m_hWnd);
                h.key(VK_ESCAPE, 0x1B);
            },
            [&] {
                EXPECT_EQ(inner_result, IDCANCEL);
                EXPECT_EQ(inner.m_hWnd, nullptr);
                EXPECT_TRUE(IsWindowEnabled(outer.m_hWnd));
                EXPECT_FALSE(IsWindowEnabled(owner)) << "the outer dialog still runs";
                EXPECT_EQ(GetActiveWindow(), outer.m_hWnd);
                h.key(VK_RETURN, '\r');
            },
        });
    EXPECT_EQ(r, IDOK);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(FrameworkDialogs, EndDialogDuringTheInitialisationEndsItAtOnce) {
    TestTemplate t = make_template("Quick");
    TestDialog dlg;
    dlg.InitModalIndirect(t.get(), CWnd::FromHandle(owner));
    // Runs inside DoModal while the dialog is being created, so no step is needed to close it and
    // 77 comes straight back.
    dlg.on_init = [](TestDialog& d) { d.EndDialog(77); };
    EXPECT_EQ(dlg.DoModal(), 77);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(TestDialog().DoModal(), -1) << "no template";
}

TEST_F(FrameworkDialogs, ADialogAtTheOriginIsCentredOverItsOwnerOrInTheWorkArea) {
    struct Case {
        const char* what;
        bool owned, owner_hidden, moved_by_init;
        short x;
    };
    // Centring applies where the template says 0,0 and the initialisation leaves the dialog there:
    // over a visible owner, or in the work area if the owner is hidden or missing. The last two
    // cases each break one condition and must stay where they were put.
    const Case cases[] = {
        {"owned", true, false, false, 0},
        {"no owner", false, false, false, 0},
        {"hidden owner", true, true, false, 0},
        {"moved by its initialisation", true, false, true, 0},
        {"placed by its template", true, false, false, 20},
    };
    const RECT work{100, 40, 1500, 1000};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set for each case, as the owner is shared and its hidden state must not carry over to
        // the next one.
        ShowWindow(owner, c.owner_hidden ? SW_HIDE : SW_SHOWNORMAL);
        h.pump();
        TestTemplate t = make_template("Placed", c.x, 0);
        TestDialog dlg;
        dlg.InitModalIndirect(t.get(), c.owned ? CWnd::FromHandle(owner) : nullptr);
        if (c.moved_by_init)
            dlg.on_init = [](TestDialog& d) {
                d.SetWindowPos(nullptr, 123, 145, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            };
        RECT placed{};
        run(dlg, {[&] {
                // Read inside the step, as the window is gone when run returns.
                placed = rect_of(dlg.m_hWnd);
                h.key(VK_ESCAPE, 0x1B);
            }});
        const POINT mid = centre(placed);
        if (c.moved_by_init) {
            EXPECT_EQ(placed.left, 123);
            EXPECT_EQ(placed.top, 145);
        } else if (c.x != 0) {
            const POINT origin = screen_point(owner, 0, 0);
            // An owned dialog's template position counts from the owner's client area, so an x of
            // 20 lands right of the client origin. The units are dialog units, so no exact pixel
            // offset is expected.
            EXPECT_GT(placed.left, origin.x)
                << "at its template position in the owner's client area";
            EXPECT_NE(mid.x, centre(rect_of(owner)).x);
        } else if (c.owned && !c.owner_hidden) {
            const POINT over = centre(rect_of(owner));
            EXPECT_LE(std::abs(mid.x - over.x), 1);
            EXPECT_LE(std::abs(mid.y - over.y), 1);
        } else {
            // Serves the cases with no owner and with a hidden one. The centre is (100 + 1500) / 2
            // = 800 across and (40 + 1000) / 2 = 520 down.
            const POINT in_work = centre(work);
            EXPECT_LE(std::abs(mid.x - in_work.x), 1);
            EXPECT_LE(std::abs(mid.y - in_work.y), 1);
        }
    }
}

namespace {

// Records what reaches its pre-translation and what its window procedure
// then receives from the queue.
class WatchedDialog : public TestDialog {
  public:
    // One list for both hooks, so the order of its "pre" and "proc" entries shows which came
    // first.
    std::vector<std::string> events;
    BOOL PreTranslateMessage(MSG* msg) override {
        // Limited to four messages so that paints and other traffic do not upset the exact lists
        // compared below. The suffix tells the dialog's own messages from a child's, which pass
        // through here too.
        if (msg->message == WM_APP + 1 || msg->message == WM_TIMER || msg->message == WM_KEYDOWN ||
            msg->message == WM_MOUSEMOVE)
            events.push_back("pre " + std::to_string(msg->message) +
                             (msg->hwnd == m_hWnd ? " dialog" : " child"));
        return TestDialog::PreTranslateMessage(msg);
    }
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override {
        if (message == WM_APP + 1 || message == WM_TIMER)
            events.push_back("proc " + std::to_string(message));
        return TestDialog::WindowProc(message, wp, lp);
    }
};

} // namespace

TEST_F(FrameworkDialogs, PreTranslateMessageSeesEveryMessageOfTheLoopBeforeItIsDispatched) {
    TestTemplate t = make_template("Watched");
    WatchedDialog dlg;
    dlg.InitModalIndirect(t.get(), CWnd::FromHandle(owner));
    const std::string app = std::to_string(WM_APP + 1), timer = std::to_string(WM_TIMER),
                      key = std::to_string(WM_KEYDOWN), move = std::to_string(WM_MOUSEMOVE);
    run(dlg,
        {
            [&] {
                // Drops what opening the dialog has recorded.
                dlg.events.clear();
                dlg.PostMessage(WM_APP + 1);
                // The advance of 10 below is just enough to make this due once. Posted messages
                // are retrieved before timers, so WM_APP + 1 comes first in the list.
                dlg.SetTimer(5, 10);
                h.advance(10);
            },
            [&] {
                // Stopped before further ticks can add entries to the next comparison.
                dlg.KillTimer(5);
                EXPECT_EQ(dlg.events,
                          (std::vector<std::string>{"pre " + app + " dialog", "proc " + app,
                                                    "pre " + timer + " dialog", "proc " + timer}));
                dlg.events.clear();
                // Input for a child: its message passes the dialog's
                // pre-translation on the way up from the child.
                h.move_to(centre_of(GetDlgItem(dlg.m_hWnd, IDCANCEL)).x,
                          centre_of(GetDlgItem(dlg.m_hWnd, IDCANCEL)).y);
                h.key('A', 'a');
            },
            [&] {
                // The mouse message goes to the Cancel button and the key to the child with the
                // focus, so the dialog's window procedure gets neither. The key's WM_CHAR and
                // WM_KEYUP are not among the recorded messages.
                EXPECT_EQ(dlg.events, (std::vector<std::string>{"pre " + move + " child",
                                                                "pre " + key + " child"}));
                h.key(VK_ESCAPE, 0x1B);
            },
        });
}

TEST_F(FrameworkDialogs, ATemplateWithoutAFontIsAttachedAtItsInitialisation) {
    // With no font there is no WM_SETFONT: WM_INITDIALOG is the dialog's
    // first message, and the framework takes the dialog over there.
    TestTemplate t("No font", 0, 0, 120, 60, TestTemplate::kPopup, nullptr);
    t.add(WC_BUTTONA, IDOK, "OK", 10, 10, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP);
    TestDialog dlg;
    dlg.InitModalIndirect(t.get(), CWnd::FromHandle(owner));
    const INT_PTR r = run(dlg, {[&] {
                              EXPECT_TRUE(dlg.initialised);
                              // The permanent map returns the test's own object, which shows that
                              // the window was attached to it and not to a temporary wrapper.
                              EXPECT_EQ(CWnd::FromHandlePermanent(dlg.m_hWnd), &dlg);
                              h.key(VK_RETURN, '\r');
                          }});
    EXPECT_EQ(r, IDOK);
}
