// Message maps: a dialog whose map has an entry of every kind, each
// handler recording how its message was unpacked; chaining to the base
// class's map with the most derived class searched first; and the
// compile-time check of handler signatures.
#include "framework_support.h"

#include <algorithm>
#include <string>

using namespace dw::test;

namespace {

constexpr UINT kButton = 10, kEdit = 11, kOther = 12;
constexpr UINT kAppMessage = WM_APP + 5;
constexpr UINT kMenuCommand = 0x8001;
// Both ends belong to the range; 0x9004 is the first number outside it.
constexpr UINT kFirstRanged = 0x9000, kLastRanged = 0x9003;
UINT g_registered = 0; // a registered message's number, held in a variable

// Integers of any width, and bools, convert to this overload, while object pointers take the one
// below.
std::string str(long long v) {
    return std::to_string(v);
}
// Addresses differ from run to run, so the log tells just whether a pointer was null.
std::string str(const void* p) {
    return p ? "obj" : "null";
}

class EveryKindDialog : public CDialog {
  public:
    std::vector<std::string> log;
    // Bound to the control in DoDataExchange, so a handler that is passed this button gets the
    // address of this very member and can compare it.
    CButton m_button;
    // What OnNotifyEx returns: TRUE ends the routing, FALSE lets the search go on.
    BOOL notify_ex_answer = TRUE;
    // A stock brush, so nobody has to delete it; the colour test expects exactly this handle back
    // as the message's result.
    HBRUSH brush = reinterpret_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));

    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, kButton, m_button); }
    CWnd* button() { return &m_button; }

    afx_msg void OnPaint() {
        // Its constructor and destructor begin and end the painting, which validates the window.
        // Without that, WM_PAINT would keep coming. The entry is logged after painting has begun,
        // so an erase request made by the begin would be logged ahead of it.
        CPaintDC dc(this);
        log.push_back("paint");
    }
    afx_msg void OnTimer(UINT_PTR id) { log.push_back("timer " + str(static_cast<long long>(id))); }
    // Key, repeat count and flags: the last two are the low and high words of lParam.
    afx_msg void OnKeyDown(UINT c, UINT n, UINT f) {
        log.push_back("keydown " + str(c) + " " + str(n) + " " + str(f));
    }
    afx_msg void OnContextMenu(CWnd* w, CPoint p) {
        log.push_back("contextmenu " + std::string(w == &m_button ? "button " : "other ") +
                      str(p.x) + " " + str(p.y));
    }
    // The sender need not be a scroll bar; here it is the push button. The pointer is therefore
    // compared by address and not used as a CScrollBar.
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
        log.push_back("vscroll " + str(code) + " " + str(pos) +
                      (reinterpret_cast<CWnd*>(bar) == &m_button ? " button" : " other"));
    }
    // The hit code arrives unsigned, so it is cast back to int to make a negative one such as
    // HTERROR readable as -2.
    afx_msg BOOL OnSetCursor(CWnd* w, UINT hit, UINT message) {
        log.push_back("setcursor " + str(w == this) + " " + str(static_cast<int>(hit)) + " " +
                      str(message));
        return TRUE;
    }
    afx_msg void OnMouseMove(UINT flags, CPoint p) {
        log.push_back("mousemove " + str(flags) + " " + str(p.x) + " " + str(p.y));
    }
    afx_msg void OnLButtonDown(UINT flags, CPoint p) {
        log.push_back("lbuttondown " + str(flags) + " " + str(p.x) + " " + str(p.y));
    }
    afx_msg void OnKillFocus(CWnd* w) { log.push_back("killfocus " + str(w)); }
    // The identifier is logged whole, including the low four bits that the system uses itself.
    afx_msg void OnSysCommand(UINT id, LPARAM lp) {
        log.push_back("syscommand " + str(id) + " " + str(lp));
    }
    afx_msg HCURSOR OnQueryDragIcon() {
        log.push_back("querydragicon");
        // Not a real icon, just a value easy to recognise when it comes back as the message's
        // result.
        return reinterpret_cast<HCURSOR>(static_cast<UINT_PTR>(0x1234));
    }
    afx_msg void OnClose() { log.push_back("close"); }
    afx_msg void OnHotKey(UINT id, UINT mods, UINT vk) {
        log.push_back("hotkey " + str(id) + " " + str(mods) + " " + str(vk));
    }
    afx_msg BOOL OnHelpInfo(HELPINFO* info) {
        log.push_back("helpinfo " + str(info->iCtrlId));
        // Neither TRUE nor FALSE, so the test notices if the answer is reduced to a plain 1 on its
        // way back. OnEraseBkgnd's 9 does the same.
        return 7;
    }
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* w, UINT kind) {
        log.push_back("ctlcolor " + str(dc) + " " + str(w) + " " + str(kind));
        return brush;
    }
    afx_msg BOOL OnEraseBkgnd(CDC* dc) {
        log.push_back("erasebkgnd " + str(dc));
        return 9;
    }
    afx_msg void OnSize(UINT type, int cx, int cy) {
        log.push_back("size " + str(type) + " " + str(cx) + " " + str(cy));
    }
    // The parameters do not follow the packing: state and the minimized flag are the two words of
    // wParam, while the window between them comes from lParam.
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized) {
        log.push_back("activate " + str(state) + " " + str(other) + " " + str(minimized));
    }
    // The point is in screen coordinates and signed, as a monitor left of the primary one has
    // negative x.
    afx_msg LRESULT OnNcHitTest(CPoint p) {
        log.push_back("nchittest " + str(p.x) + " " + str(p.y));
        return HTCAPTION;
    }
    afx_msg void OnCaptureChanged(CWnd* w) { log.push_back("capturechanged " + str(w)); }
    afx_msg LRESULT OnAppMessage(WPARAM wp, LPARAM lp) {
        log.push_back("message " + str(static_cast<long long>(wp)) + " " +
                      str(static_cast<long long>(lp)));
        return 42;
    }
    afx_msg LRESULT OnRegistered(WPARAM, LPARAM) {
        log.push_back("registered");
        // Returning the number itself lets the sender see which registered message was dispatched.
        return g_registered;
    }
    afx_msg void OnMenuCommand() { log.push_back("command"); }
    // Logs the offset in the range, so 0x9002 gives "range 2".
    afx_msg void OnRanged(UINT id) { log.push_back("range " + str(id - kFirstRanged)); }
    afx_msg void OnButtonClicked() { log.push_back("bn_clicked"); }
    afx_msg void OnEditChange() { log.push_back("en_change"); }
    afx_msg void OnEditKillFocus() { log.push_back("en_killfocus"); }
    // Logs the number in the notification header, which the tests set differently from the
    // control's own. What is stored through the result pointer becomes the return value of
    // WM_NOTIFY.
    afx_msg void OnNotifyCode(NMHDR* h, LRESULT* r) {
        log.push_back("notify " + str(static_cast<long long>(h->idFrom)));
        *r = 5;
    }
    // Stores a result even when it declines, so the test can show that the result of a declined
    // notification is dropped.
    afx_msg BOOL OnNotifyEx(UINT id, NMHDR*, LRESULT* r) {
        log.push_back("notify_ex " + str(id));
        *r = 6;
        return notify_ex_answer;
    }
    // Leaves the result alone, so a handled notification still returns 0 and the log alone proves
    // that it ran.
    afx_msg BOOL OnNotifyExRange(UINT id, NMHDR*, LRESULT*) {
        log.push_back("notify_ex_range " + str(id));
        return TRUE;
    }

    DECLARE_MESSAGE_MAP()
};

// The second name is the class whose map is searched when no entry here matches. The NM_RCLICK
// range of 10 to 20 covers all three controls, while NM_CLICK is mapped for kButton alone, which
// leaves a click from kOther unhandled.
BEGIN_MESSAGE_MAP(EveryKindDialog, CDialog)
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_KEYDOWN()
    ON_WM_CONTEXTMENU()
    ON_WM_VSCROLL()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_KILLFOCUS()
    ON_WM_SYSCOMMAND()
    ON_WM_QUERYDRAGICON()
    ON_WM_CLOSE()
    ON_WM_HOTKEY()
    ON_WM_HELPINFO()
    ON_WM_CTLCOLOR()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_ACTIVATE()
    ON_WM_NCHITTEST()
    ON_WM_CAPTURECHANGED()
    ON_MESSAGE(kAppMessage, OnAppMessage)
    ON_REGISTERED_MESSAGE(g_registered, OnRegistered)
    ON_COMMAND(kMenuCommand, OnMenuCommand)
    ON_COMMAND_RANGE(kFirstRanged, kLastRanged, OnRanged)
    ON_BN_CLICKED(kButton, OnButtonClicked)
    ON_EN_CHANGE(kEdit, OnEditChange)
    ON_EN_KILLFOCUS(kEdit, OnEditKillFocus)
    ON_NOTIFY(NM_CLICK, kButton, OnNotifyCode)
    ON_NOTIFY_EX(NM_DBLCLK, kButton, OnNotifyEx)
    ON_NOTIFY_EX_RANGE(NM_RCLICK, 10, 20, OnNotifyExRange)
END_MESSAGE_MAP()

class FrameworkMessageMaps : public FrameworkTest {
  protected:
    // The controls must be in the template before the dialog is created from it. Creation and the
    // first pump already run handlers, so the log is emptied last and each test starts with a
    // clean one.
    FrameworkMessageMaps() {
        t.add(WC_BUTTONA, kButton, "Push", 10, 10, 50, 14, BS_PUSHBUTTON | WS_TABSTOP);
        t.add(WC_EDITA, kEdit, "", 10, 30, 50, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
        t.add(WC_BUTTONA, kOther, "Other", 10, 50, 50, 14, BS_PUSHBUTTON | WS_TABSTOP);
        EXPECT_TRUE(dlg.CreateIndirect(t.get()));
        h.pump();
        dlg.log.clear();
    }
    // Done while dlg is still a complete EveryKindDialog, because a window being destroyed still
    // gets messages that its handlers log.
    ~FrameworkMessageMaps() override { dlg.DestroyWindow(); }
    // Sends straight to the window procedure and returns the handler's result, with no queue or
    // pump involved.
    LRESULT send(UINT m, WPARAM wp, LPARAM lp) { return SendMessageA(dlg.m_hWnd, m, wp, lp); }
    HWND item(UINT id) { return GetDlgItem(dlg.m_hWnd, static_cast<int>(id)); }
    // Builds the command as a control would: its number in the low word, the notification code in
    // the high word and its window in lParam. A menu command has 0 in lParam instead.
    LPARAM command_from(UINT id, UINT code) {
        return SendMessageA(dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(id, code),
                            reinterpret_cast<LPARAM>(item(id)));
    }

    TestTemplate t{"Every kind", 0, 0, 120, 80};
    EveryKindDialog dlg;
};

} // namespace

TEST_F(FrameworkMessageMaps, WindowMessagesAreUnpackedForTheirHandlers) {
    HWND button = item(kButton);
    // The 77 is the control number that OnHelpInfo logs; it differs from the button's real number,
    // so it can only have come from this structure.
    HELPINFO help{sizeof help, HELPINFO_WINDOW, 77, button, 0, {0, 0}};
    HDC dc = GetDC(dlg.m_hWnd);
    struct Case {
        UINT message;
        WPARAM wp;
        LPARAM lp;
        std::string logged;
        LRESULT result;
    };
    // Each row has the raw message, the line its handler must log and the result the sender must
    // get. Negative coordinates check sign extension: -3 is packed as 0xFFFD and must not come
    // back as 65533. SC_MOVE | 2 is 0xF012, logged as 61458. The hot key's modifiers are the low
    // word of lParam, 2 | 1 = 3, and its key is the high word, 80 for 'P'.
    const Case cases[] = {
        {WM_TIMER, 3, 0, "timer 3", 0},
        {WM_KEYDOWN, 0x74, MAKELPARAM(2, 0x4001), "keydown 116 2 16385", 0},
        {WM_CONTEXTMENU, reinterpret_cast<WPARAM>(button), MAKELPARAM(-1, -1),
         "contextmenu button -1 -1", 0},
        {WM_VSCROLL, MAKEWPARAM(TB_THUMBTRACK, 200), reinterpret_cast<LPARAM>(button),
         "vscroll 5 200 button", 0},
        {WM_SETCURSOR, reinterpret_cast<WPARAM>(dlg.m_hWnd), MAKELPARAM(HTERROR, WM_LBUTTONDOWN),
         "setcursor 1 -2 513", TRUE},
        {WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-3, 40), "mousemove 1 -3 40", 0},
        {WM_LBUTTONDOWN, MK_SHIFT, MAKELPARAM(5, 6), "lbuttondown 4 5 6", 0},
        {WM_KILLFOCUS, 0, 0, "killfocus null", 0},
        {WM_SYSCOMMAND, SC_MOVE | 2, 99, "syscommand 61458 99", 0},
        {WM_QUERYDRAGICON, 0, 0, "querydragicon", 0x1234},
        {WM_CLOSE, 0, 0, "close", 0},
        {WM_HOTKEY, 8171, MAKELPARAM(MOD_CONTROL | MOD_ALT, 'P'), "hotkey 8171 3 80", 0},
        {WM_HELP, 0, reinterpret_cast<LPARAM>(&help), "helpinfo 77", 7},
        {WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(item(kOther)),
         "ctlcolor obj obj 3", reinterpret_cast<LRESULT>(dlg.brush)},
        {WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0, "erasebkgnd obj", 9},
        {WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 200), "size 0 300 200", 0},
        {WM_ACTIVATE, MAKEWPARAM(WA_CLICKACTIVE, 1), 0, "activate 2 null 1", 0},
        {WM_NCHITTEST, 0, MAKELPARAM(-10, 20), "nchittest -10 20", HTCAPTION},
        {WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(button), "capturechanged obj", 0},
        {kAppMessage, 11, -12, "message 11 -12", 42},
    };
    // Comparing the whole log with a single line also shows that the handler ran once and that no
    // other handler logged anything.
    for (const Case& c : cases) {
        dlg.log.clear();
        EXPECT_EQ(send(c.message, c.wp, c.lp), c.result) << c.logged;
        EXPECT_EQ(dlg.log, std::vector<std::string>{c.logged});
    }
    ReleaseDC(dlg.m_hWnd, dc);

    // WM_PAINT comes with the repaint (the controls' colour requests too).
    dlg.log.clear();
    // RDW_UPDATENOW paints before the call returns, so no pump is needed. RDW_ERASE is left out,
    // so no erase request is asked for ahead of the "paint" line that must come first.
    dlg.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_FALSE(dlg.log.empty());
    EXPECT_EQ(dlg.log.front(), "paint");
    EXPECT_EQ(std::count(dlg.log.begin(), dlg.log.end(), "paint"), 1);
}

TEST_F(FrameworkMessageMaps, ARegisteredMessageIsTheNumberTheVariableHoldsAtDispatch) {
    g_registered = RegisterWindowMessageA("dyewell framework test message");
    // Registered messages get numbers from 0xC000 to 0xFFFF, known only at run time, which is why
    // the map has to refer to a variable.
    ASSERT_GE(g_registered, 0xC000u);
    EXPECT_EQ(send(g_registered, 0, 0), static_cast<LRESULT>(g_registered));
    EXPECT_EQ(dlg.log, std::vector<std::string>{"registered"});
    const UINT old = g_registered;
    // A second name gets a second number, and from here on the map's entry matches that one.
    g_registered = RegisterWindowMessageA("dyewell framework test message 2");
    dlg.log.clear();
    EXPECT_EQ(send(old, 0, 0), 0) << "the entry follows the variable, not the number it once held";
    EXPECT_EQ(send(g_registered, 0, 0), static_cast<LRESULT>(g_registered));
    EXPECT_EQ(dlg.log, std::vector<std::string>{"registered"});
}

TEST_F(FrameworkMessageMaps, CommandsByIdAndNotificationsByCodeAndId) {
    struct Case {
        // The rows differ in how they send, so each holds a call. The lambdas capture the headers
        // below by reference, which works because those live as long as the table.
        std::function<LRESULT()> send;
        std::vector<std::string> logged;
        LRESULT result;
    };
    // The header numbers 3 to 6 deliberately differ from the control numbers 10 and 12, so the log
    // shows which of the two a handler was given.
    NMHDR click{item(kButton), 3, NM_CLICK};
    NMHDR dblclk{item(kButton), 4, NM_DBLCLK};
    NMHDR rclick{item(kButton), 5, NM_RCLICK};
    NMHDR unmapped{item(kOther), 6, NM_CLICK};
    // A handled WM_COMMAND returns 1 and an unhandled one 0. kFirstRanged + 2 is logged as "range
    // 2", while kLastRanged + 1 is just outside and logs nothing. For WM_NOTIFY the result is what
    // the handler stored: 5, 6, or 0 where it stored nothing. The _EX handlers log 10, the
    // control's number, not the 4 or 5 of the header.
    const Case cases[] = {
        {[&] { return send(WM_COMMAND, kMenuCommand, 0); }, {"command"}, 1},
        {[&] { return send(WM_COMMAND, kFirstRanged + 2, 0); }, {"range 2"}, 1},
        {[&] { return send(WM_COMMAND, kLastRanged + 1, 0); }, {}, 0},
        {[&] { return command_from(kButton, BN_CLICKED); }, {"bn_clicked"}, 1},
        {[&] { return command_from(kEdit, EN_CHANGE); }, {"en_change"}, 1},
        {[&] { return command_from(kEdit, EN_KILLFOCUS); }, {"en_killfocus"}, 1},
        {[&] { return command_from(kEdit, EN_UPDATE); }, {}, 0},
        {[&] { return command_from(kOther, BN_CLICKED); }, {}, 0},
        {[&] { return send(WM_NOTIFY, kButton, reinterpret_cast<LPARAM>(&click)); },
         {"notify 3"},
         5},
        {[&] { return send(WM_NOTIFY, kButton, reinterpret_cast<LPARAM>(&dblclk)); },
         {"notify_ex 10"},
         6},
        {[&] { return send(WM_NOTIFY, kButton, reinterpret_cast<LPARAM>(&rclick)); },
         {"notify_ex_range 10"},
         0},
        {[&] { return send(WM_NOTIFY, kOther, reinterpret_cast<LPARAM>(&unmapped)); }, {}, 0},
    };
    // A stored call cannot be printed, so failures name the row by its index.
    int n = 0;
    for (const Case& c : cases) {
        dlg.log.clear();
        EXPECT_EQ(c.send(), c.result) << "case " << n;
        EXPECT_EQ(dlg.log, c.logged) << "case " << n;
        ++n;
    }
    // An _EX handler that declines leaves the notification unhandled.
    dlg.notify_ex_answer = FALSE;
    dlg.log.clear();
    // The handler ran and stored 6, yet the sender gets 0: declining discards the result, and no
    // other entry takes a double click.
    EXPECT_EQ(send(WM_NOTIFY, kButton, reinterpret_cast<LPARAM>(&dblclk)), 0);
    EXPECT_EQ(dlg.log, std::vector<std::string>{"notify_ex 10"});
}

TEST_F(FrameworkMessageMaps, TheBaseDialogsEntriesAnswerWhatTheDerivedMapLeaves) {
    // CDialog's own map, below the derived one: IDOK and IDCANCEL end the
    // dialog (a modeless one is hidden, not destroyed).
    for (UINT command : {IDOK, IDCANCEL}) {
        // Shown anew on each pass, since the first command leaves the dialog hidden and the second
        // check would otherwise pass without doing anything.
        dlg.ShowWindow(SW_SHOW);
        EXPECT_EQ(send(WM_COMMAND, command, 0), 1);
        EXPECT_FALSE(IsWindowVisible(dlg.m_hWnd)) << command;
        EXPECT_TRUE(IsWindow(dlg.m_hWnd));
    }
}

namespace {

// A base with its own entries and a derived class that overrides some.
class Base : public CWnd {
  public:
    // Derived logs here as well, so one list shows the order in which the two classes' handlers
    // ran.
    std::vector<std::string> log;
    afx_msg void OnTimer(UINT_PTR) { log.push_back("base timer"); }
    afx_msg LRESULT OnFirst(WPARAM, LPARAM) {
        log.push_back("base first");
        return 1;
    }
    afx_msg BOOL OnNotifyEx(UINT, NMHDR*, LRESULT*) {
        log.push_back("base notify_ex");
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

class Derived : public Base {
  public:
    // Hides the base's function rather than overriding it, as neither is virtual. Which one runs
    // is decided by the order in which the maps are searched.
    afx_msg void OnTimer(UINT_PTR) { log.push_back("derived timer"); }
    afx_msg LRESULT OnSecond(WPARAM, LPARAM) {
        log.push_back("derived second");
        return 2;
    }
    // Mapped to the same number as OnSecond but listed after it, so its line must not appear in
    // the log.
    afx_msg LRESULT OnSecondAgain(WPARAM, LPARAM) {
        log.push_back("derived second again");
        return 3;
    }
    // Answers FALSE, so the search has to go on into Base's map, where OnNotifyEx takes the same
    // notification.
    afx_msg BOOL OnDecliningEx(UINT, NMHDR*, LRESULT*) {
        log.push_back("derived declines");
        return FALSE;
    }
    DECLARE_MESSAGE_MAP()
};

// Control number 0 in the notification entry matches the test's button, which is created without a
// number.
BEGIN_MESSAGE_MAP(Base, CWnd)
    ON_WM_TIMER()
    ON_MESSAGE(WM_APP + 1, OnFirst)
    ON_NOTIFY_EX(NM_CLICK, 0, OnNotifyEx)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(Derived, Base)
    ON_WM_TIMER()
    ON_MESSAGE(WM_APP + 2, OnSecond)
    ON_MESSAGE(WM_APP + 2, OnSecondAgain)
    ON_NOTIFY_EX(NM_CLICK, 0, OnDecliningEx)
END_MESSAGE_MAP()

} // namespace

TEST_F(FrameworkMessageMaps, TheMostDerivedMapIsSearchedFirstThenItsBases) {
    Derived w;
    ASSERT_TRUE(
        w.CreateEx(0, AfxRegisterWndClass(0), "chain", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    // A plain window with no framework object of its own, so there is no child map to be offered
    // the notification before w's maps are searched.
    HWND other = CreateWindowExA(0, WC_BUTTONA, "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 nullptr, nullptr);
    NMHDR click{other, 0, NM_CLICK};
    struct Case {
        UINT message;
        LPARAM lp;
        std::vector<std::string> logged;
        LRESULT result;
    };
    // The notification goes through both maps in turn, derived then base. Its result is 0 because
    // neither handler stores one, although the base's handler accepts it.
    const Case cases[] = {
        {WM_TIMER, 0, {"derived timer"}, 0},
        {WM_APP + 1, 0, {"base first"}, 1},
        {WM_APP + 2, 0, {"derived second"}, 2}, // the first entry of a map wins
        {WM_NOTIFY, reinterpret_cast<LPARAM>(&click), {"derived declines", "base notify_ex"}, 0},
    };
    for (const Case& c : cases) {
        w.log.clear();
        EXPECT_EQ(SendMessageA(w.m_hWnd, c.message, 0, c.lp), c.result);
        EXPECT_EQ(w.log, c.logged);
    }
    DestroyWindow(other);
    // The window is closed while w is still whole, before its destructor runs.
    w.DestroyWindow();
}

namespace {

// Just the types of these functions matter; they are checked by the compiler and not called.
struct RightHandlers : CWnd {
    void OnPaint() {}
    void OnTimer(UINT_PTR) {}
    BOOL OnSetCursor(CWnd*, UINT, UINT) { return FALSE; }
    LRESULT OnAny(WPARAM, LPARAM) { return 0; }
    BOOL OnNeedText(UINT, NMHDR*, LRESULT*) { return FALSE; }
};
// Each function departs from the required signature in one respect, so every rejection below has a
// single cause.
struct WrongHandlers : CWnd {
    int OnPaint() { return 0; }                // a result where none is taken
    void OnTimer(UINT) {}                      // UINT for UINT_PTR
    void OnSetCursor(CWnd*, UINT, UINT) {}     // BOOL dropped
    void OnAny(WPARAM, LPARAM) {}              // LRESULT dropped
    void OnNeedText(UINT, NMHDR*, LRESULT*) {} // an _EX handler must answer
    // The const makes this a different member pointer type, even though the parameters and the
    // result agree.
    void OnConstPaint() const {}
};
// A command target that is not a window: it can receive commands but no window messages.
struct NotAWindow : CCmdTarget {
    void OnPaint() {}
};

namespace sig = dw::afx::sig;
using dw::afx::Binds;

} // namespace

// The gate that every ON_ macro passes its handler through: a handler of
// any other signature, or of a class that is no window where a window
// message is bound, does not compile (the bind reports it).
TEST(FrameworkMessageMapSignatures, AHandlerOfTheWrongTypeIsRejectedAtCompileTime) {
    static_assert(Binds<sig::VoidNoArgs, &RightHandlers::OnPaint>);
    static_assert(Binds<sig::Timer, &RightHandlers::OnTimer>);
    static_assert(Binds<sig::SetCursor, &RightHandlers::OnSetCursor>);
    static_assert(Binds<sig::AnyMessage, &RightHandlers::OnAny>);
    static_assert(Binds<sig::NotifyEx, &RightHandlers::OnNeedText>);
    static_assert(Binds<sig::VoidNoArgs, &CWnd::OnPaint>, "the framework's own default handler");
    static_assert(!Binds<sig::VoidNoArgs, &WrongHandlers::OnPaint>);
    // Holds where UINT and UINT_PTR are distinct types, as in a 64-bit build. Where both are
    // unsigned int, the two signatures would be identical and this assertion would fail.
    static_assert(!Binds<sig::Timer, &WrongHandlers::OnTimer>);
    static_assert(!Binds<sig::SetCursor, &WrongHandlers::OnSetCursor>);
    static_assert(!Binds<sig::AnyMessage, &WrongHandlers::OnAny>);
    static_assert(!Binds<sig::NotifyEx, &WrongHandlers::OnNeedText>);
    static_assert(!Binds<sig::VoidNoArgs, &WrongHandlers::OnConstPaint>);
    // The function has the right shape here, so the rejection comes from its class alone. The
    // command binding below accepts the same function.
    static_assert(!Binds<sig::VoidNoArgs, &NotAWindow::OnPaint>);
    static_assert(Binds<sig::Command, &NotAWindow::OnPaint>, "commands bind on any command target");
    // The same answers at run time, so that the test has something to show.
    EXPECT_TRUE((Binds<sig::Timer, &RightHandlers::OnTimer>));
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument in two.
    EXPECT_FALSE((Binds<sig::Timer, &WrongHandlers::OnTimer>));
}
