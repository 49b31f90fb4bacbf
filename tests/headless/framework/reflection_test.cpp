// Reflection: the parent offers a child's own notifications (WM_COMMAND,
// WM_NOTIFY, WM_CTLCOLOR*, WM_DRAWITEM, WM_VSCROLL) to the child's map
// first; what the child handles never reaches the parent's map.
#include "framework_support.h"

#include "msg_sequence.h"

using namespace dw::test;

namespace {

constexpr UINT kEdit = 1022, kDrawn = 1016, kPlainDrawn = 1017, kSlider = 1000, kOtherSlider = 1001;

// The control classes know nothing of the fixture, so they reach its log through this pointer. The
// fixture sets it before creating the dialog and clears it after destroying the window; note()
// must not be called outside that span.
std::vector<std::string>* g_log = nullptr;
bool g_watch_colour = false; // painting asks for colours all the time
void note(const std::string& s) {
    g_log->push_back(s);
}
void note_colour(const std::string& s) {
    if (g_watch_colour)
        note(s);
}

// An edit that takes its own EN_UPDATE, as the value fields do, and leaves
// EN_CHANGE to its parent.
class ReflectingEdit : public CEdit {
  public:
    // The answer of OnKillFocusEx: TRUE keeps the notification at the edit, FALSE passes it on to
    // the dialog.
    BOOL keep_kill_focus = TRUE;
    // While this is null, the edit declines colour requests and the dialog is asked next.
    HBRUSH brush = nullptr;
    // A handler without a result counts as having handled the notification, so the dialog does not
    // hear of it.
    afx_msg void OnUpdate() { note("edit EN_UPDATE"); }
    afx_msg BOOL OnKillFocusEx() {
        note("edit EN_KILLFOCUS");
        return keep_kill_focus;
    }
    afx_msg void OnClick(NMHDR*, LRESULT* r) {
        note("edit NM_CLICK");
        *r = 17;
    }
    // Takes no window parameter, as the control asking for its colours is this object itself.
    afx_msg HBRUSH CtlColor(CDC* dc, UINT kind) {
        note_colour("edit ctlcolor " + std::to_string(kind));
        // The context is changed only when the edit answers the request itself; a declined one
        // reaches the dialog as it came.
        if (brush)
            dc->SetTextColor(RGB(1, 2, 3));
        return brush;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ReflectingEdit, CEdit)
    ON_CONTROL_REFLECT(EN_UPDATE, OnUpdate)
    ON_CONTROL_REFLECT_EX(EN_KILLFOCUS, OnKillFocusEx)
    ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class DrawnButton : public CButton {
  public:
    // A virtual function, so the class needs no map of its own. " own" confirms that the item to
    // draw is this object's window.
    void DrawItem(LPDRAWITEMSTRUCT item) override {
        note("button DrawItem " + std::to_string(item->CtlID) +
             (item->hwndItem == m_hWnd ? " own" : " other"));
    }
};

class ReflectingSlider : public CSliderCtrl {
  public:
    afx_msg void VScroll(UINT code, UINT) { note("slider VScroll " + std::to_string(code)); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ReflectingSlider, CSliderCtrl)
    ON_WM_VSCROLL_REFLECT()
END_MESSAGE_MAP()

class ParentDialog : public CDialog {
  public:
    ReflectingEdit m_edit;
    DrawnButton m_drawn;
    ReflectingSlider m_slider;
    CString m_text;
    // Off while the dialog is created, so the first exchange binds the controls without writing
    // text into the edit.
    bool exchange_text = false;

    // Binds three of the controls to objects. kPlainDrawn and kOtherSlider are left without one,
    // so their messages have no child map to go to and reach the dialog.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, kEdit, m_edit);
        DDX_Control(pDX, kDrawn, m_drawn);
        DDX_Control(pDX, kSlider, m_slider);
        if (exchange_text)
            DDX_Text(pDX, kEdit, m_text);
    }
    afx_msg void OnParentUpdate() { note("dialog EN_UPDATE"); }
    afx_msg void OnParentChange() { note("dialog EN_CHANGE"); }
    afx_msg void OnParentKillFocus() { note("dialog EN_KILLFOCUS"); }
    afx_msg void OnParentClick(NMHDR*, LRESULT*) { note("dialog NM_CLICK"); }
    afx_msg HBRUSH OnCtlColor(CDC*, CWnd*, UINT kind) {
        note_colour("dialog ctlcolor " + std::to_string(kind));
        return reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    }
    afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT) {
        note("dialog OnDrawItem " + std::to_string(id));
    }
    afx_msg void OnVScroll(UINT code, UINT, CScrollBar* bar) {
        // For a window without an object, both pointers are the temporary one kept for its handle,
        // so equal addresses mean the same slider.
        const bool from_other = GetDlgItem(kOtherSlider) == reinterpret_cast<CWnd*>(bar);
        note("dialog OnVScroll " + std::to_string(code) + (from_other ? " other" : " ?"));
    }
    DECLARE_MESSAGE_MAP()
};

// Also has entries for notifications that the edit takes itself. If one slipped past the child, a
// "dialog" line would show up in the log.
BEGIN_MESSAGE_MAP(ParentDialog, CDialog)
    ON_EN_UPDATE(kEdit, OnParentUpdate)
    ON_EN_CHANGE(kEdit, OnParentChange)
    ON_EN_KILLFOCUS(kEdit, OnParentKillFocus)
    ON_NOTIFY(NM_CLICK, kEdit, OnParentClick)
    ON_WM_CTLCOLOR()
    ON_WM_DRAWITEM()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

class FrameworkReflection : public FrameworkTest {
  protected:
    FrameworkReflection() {
        // Comes before the dialog is created, because creating and painting it can already run
        // handlers that call note().
        g_log = &log;
        t.add(WC_EDITA, kEdit, "", 10, 10, 40, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
        t.add(WC_BUTTONA, 1, "OK", 60, 10, 40, 14, BS_PUSHBUTTON | WS_TABSTOP);
        t.add(WC_BUTTONA, kDrawn, "", 10, 30, 11, 11, BS_OWNERDRAW | WS_TABSTOP);
        t.add(WC_BUTTONA, kPlainDrawn, "", 30, 30, 11, 11, BS_OWNERDRAW | WS_TABSTOP);
        t.add(TRACKBAR_CLASSA, kSlider, "", 10, 50, 18, 40, TBS_VERT | WS_TABSTOP);
        t.add(TRACKBAR_CLASSA, kOtherSlider, "", 40, 50, 18, 40, TBS_VERT | WS_TABSTOP);
        EXPECT_TRUE(dlg.CreateIndirect(t.get()));
        pretranslate_with_framework(h);
        h.pump();
        log.clear();
    }
    ~FrameworkReflection() override {
        // The window goes before the members it sends its last messages to.
        dlg.DestroyWindow();
        // Cleared after the window is gone, since its last messages may still be logged.
        g_log = nullptr;
        g_watch_colour = false;
    }

    // Declared before dlg and therefore destroyed after it.
    std::vector<std::string> log;
    TestTemplate t{"Reflection", 0, 0, 120, 100};
    ParentDialog dlg;
};

} // namespace

TEST_F(FrameworkReflection, TheEditTakesItsOwnUpdateWhileItsChangeStillReachesTheDialog) {
    // SetWindowTextA delivers EN_UPDATE then EN_CHANGE before it returns.
    dlg.m_edit.SetWindowText("12");
    // The dialog has an EN_UPDATE entry as well; its absence from the list shows that the edit
    // consumed that notification.
    EXPECT_EQ(log, (std::vector<std::string>{"edit EN_UPDATE", "dialog EN_CHANGE"}));
    // So does typing.
    dlg.m_edit.SetFocus();
    // Selects the whole "12", so the typed key replaces it and the text ends up as "5", not "125".
    dlg.m_edit.SetSel(0, -1);
    h.pump();
    // Drops the lines of the first write and whatever the change of focus caused.
    log.clear();
    h.type("5");
    EXPECT_EQ(log, (std::vector<std::string>{"edit EN_UPDATE", "dialog EN_CHANGE"}));
    EXPECT_EQ(window_text(dlg.m_edit.m_hWnd), "5");
}

TEST_F(FrameworkReflection, AnExHandlerPassesTheNotificationOnWhenItAnswersFalse) {
    // Sends the notification to the parent, as the edit would, without moving the real focus, so
    // nothing else gets logged.
    auto kill_focus = [&] {
        SendMessageA(dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(kEdit, EN_KILLFOCUS),
                     reinterpret_cast<LPARAM>(dlg.m_edit.m_hWnd));
    };
    kill_focus();
    EXPECT_EQ(log, std::vector<std::string>{"edit EN_KILLFOCUS"});
    log.clear();
    dlg.m_edit.keep_kill_focus = FALSE;
    kill_focus();
    EXPECT_EQ(log, (std::vector<std::string>{"edit EN_KILLFOCUS", "dialog EN_KILLFOCUS"}));
}

TEST_F(FrameworkReflection, NotifyColourDrawAndScrollGoToTheChildFirst) {
    HWND edit = dlg.m_edit.m_hWnd;
    NMHDR click{edit, kEdit, NM_CLICK};
    // The 17 stored by the edit's handler comes back through the dialog as the result of the
    // message.
    EXPECT_EQ(SendMessageA(dlg.m_hWnd, WM_NOTIFY, kEdit, reinterpret_cast<LPARAM>(&click)), 17);
    EXPECT_EQ(log, std::vector<std::string>{"edit NM_CLICK"});

    // A colour request the child answers with no brush goes on to the parent.
    HDC dc = GetDC(edit);
    log.clear();
    // Switched on just around these sends and off again before the redraws below, whose own colour
    // requests would otherwise fill the log.
    g_watch_colour = true;
    const LRESULT white = reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SendMessageA(dlg.m_hWnd, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                           reinterpret_cast<LPARAM>(edit)),
              white);
    // Kind 1 is the edit's. Both were asked, child first, and the result is the dialog's white
    // brush.
    EXPECT_EQ(log, (std::vector<std::string>{"edit ctlcolor 1", "dialog ctlcolor 1"}));
    log.clear();
    // Despite its name this is a real brush with a non-null handle, so it counts as an answer and
    // the dialog is not asked.
    dlg.m_edit.brush = reinterpret_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    EXPECT_EQ(SendMessageA(dlg.m_hWnd, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                           reinterpret_cast<LPARAM>(edit)),
              reinterpret_cast<LRESULT>(dlg.m_edit.brush));
    EXPECT_EQ(log, std::vector<std::string>{"edit ctlcolor 1"});
    EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3)) << "the child set up the context it was given";
    ReleaseDC(edit, dc);
    g_watch_colour = false;

    // The owner-drawn button that has an object draws itself; the one
    // without is the dialog's to draw.
    log.clear();
    // Both redraws finish before they return, so the log order is the order of these calls.
    RedrawWindow(GetDlgItem(dlg.m_hWnd, kDrawn), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RedrawWindow(GetDlgItem(dlg.m_hWnd, kPlainDrawn), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(log,
              (std::vector<std::string>{"button DrawItem 1016 own", "dialog OnDrawItem 1017"}));

    log.clear();
    SendMessageA(dlg.m_hWnd, WM_VSCROLL, MAKEWPARAM(TB_LINEDOWN, 0),
                 reinterpret_cast<LPARAM>(dlg.m_slider.m_hWnd));
    SendMessageA(dlg.m_hWnd, WM_VSCROLL, MAKEWPARAM(TB_PAGEDOWN, 0),
                 reinterpret_cast<LPARAM>(GetDlgItem(dlg.m_hWnd, kOtherSlider)));
    // The codes are TB_LINEDOWN, 1, from the slider with an object and TB_PAGEDOWN, 3, from the
    // one without.
    EXPECT_EQ(log, (std::vector<std::string>{"slider VScroll 1", "dialog OnVScroll 3 other"}));
}

TEST_F(FrameworkReflection, UpdateDataWritesNotifyNobody) {
    // The exchange's own writes into controls are not the user's input.
    dlg.exchange_text = true;
    dlg.m_text = "from the member";
    // FALSE copies from the members into the controls, so this writes m_text into the edit.
    EXPECT_TRUE(dlg.UpdateData(FALSE));
    EXPECT_EQ(window_text(dlg.m_edit.m_hWnd), "from the member");
    // Neither the edit's own handler nor the dialog's may have run, although a plain write causes
    // both.
    EXPECT_TRUE(log.empty()) << log.size();
    // Outside the exchange, the same write notifies again.
    dlg.m_edit.SetWindowText("later");
    // Shows that the silence ended with the exchange and does not stick to the control.
    EXPECT_EQ(log, (std::vector<std::string>{"edit EN_UPDATE", "dialog EN_CHANGE"}));
}
