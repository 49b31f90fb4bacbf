// CWnd and the handle maps: attaching and detaching, temporary objects,
// subclassing with the window's own procedure kept for Default, creation
// through a framework window class (its WM_CREATE reaches the map), and
// the end of a window's life (PostNcDestroy, no stale map entries).
#include "framework_support.h"

#include "win32/internal/gdi_debug.h"
#include "win32/internal/testing.h"

using namespace dw::test;

namespace {

// These tests drive the framework layer with real windows and check it from two sides: what the
// C++ object saw, and what the layer's handle maps hold. Created logs the messages of a window it
// makes itself, while KeyWatcher takes over a window that already exists. The maps outlive a
// single test body, so permanent entries are compared with counts taken beforehand. Temporary
// entries are freed first and must then be zero.
class Created : public CWnd {
  public:
    std::vector<std::string> log;
    // Handed back by OnCreate: 0 lets the creation go on, -1 makes CreateEx fail. Set it before
    // CreateEx, because OnCreate runs inside that call.
    int create_result = 0;
    // Also the switch for self-deletion: null suits an object on the stack, non-null means the
    // object came from new. The flag must outlive the object.
    bool* deleted = nullptr;
    afx_msg int OnCreate(LPCREATESTRUCTA cs) {
        log.push_back(std::string("create ") + cs->lpszName);
        return create_result;
    }
    afx_msg void OnDestroy() {
        log.push_back("destroy");
        Default();
    }
    // The flag is written first, since the member pointing to it dies with the object. Nothing may
    // touch the object after the delete.
    void PostNcDestroy() override {
        if (deleted) {
            *deleted = true;
            delete this;
        }
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Created, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

// A subclass that sees keys first and leaves the rest to the control.
class KeyWatcher : public CWnd {
  public:
    std::vector<UINT> keys;
    bool proc_replaced_before_presubclass = false;
    void PreSubclassWindow() override {
        // Read inside the hook, because by the time SubclassWindow returns the procedure has been
        // replaced and the order can no longer be seen.
        proc_replaced_before_presubclass = GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC) ==
                                           reinterpret_cast<LONG_PTR>(AfxGetAfxWndProc());
    }
    afx_msg void OnKeyDown(UINT key, UINT, UINT) {
        keys.push_back(key);
        // Down is swallowed, so the control never gets it; other keys are recorded and then passed
        // on.
        if (key != VK_DOWN)
            Default(); // the control's own key handling
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(KeyWatcher, CWnd)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

using FrameworkMaps = FrameworkTest;

} // namespace

TEST_F(FrameworkMaps, AFrameworkClassWindowIsAttachedBeforeItsCreateMessage) {
    const auto before = dw::afx::handle_map_counts();
    Created w;
    ASSERT_TRUE(w.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "first", WS_POPUP, 10, 10, 50, 50,
                           nullptr, nullptr));
    // The entry can reach w's log only if the handle was mapped to w before WM_CREATE was sent.
    // The exact match also shows the message arrived once.
    EXPECT_EQ(w.log, std::vector<std::string>{"create first"});
    EXPECT_EQ(CWnd::FromHandlePermanent(w.m_hWnd), &w);
    EXPECT_EQ(dw::afx::handle_map_counts().windows, before.windows + 1);
    // Copied because destruction clears m_hWnd, and the dead handle is still needed for IsWindow.
    HWND hwnd = w.m_hWnd;
    EXPECT_TRUE(w.DestroyWindow());
    EXPECT_EQ(w.m_hWnd, nullptr);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(dw::afx::handle_map_counts().windows, before.windows);

    // OnCreate's -1 fails the creation; nothing stays attached.
    Created failing;
    failing.create_result = -1;
    EXPECT_FALSE(failing.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "second", WS_POPUP, 0, 0, 5,
                                  5, nullptr, nullptr));
    EXPECT_EQ(failing.m_hWnd, nullptr);
    EXPECT_EQ(dw::afx::handle_map_counts().windows, before.windows);
}

TEST_F(FrameworkMaps, AnObjectMayDeleteItselfAfterItsWindowsLastMessage) {
    bool deleted = false;
    auto* w = new Created;
    w->deleted = &deleted;
    ASSERT_TRUE(
        w->CreateEx(0, AfxRegisterWndClass(0), "self", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr));
    // PostNcDestroy deletes the object inside this call, so w dangles afterwards; only the local
    // flag may be read.
    DestroyWindow(w->m_hWnd);
    EXPECT_TRUE(deleted);
}

TEST_F(FrameworkMaps, FromHandleGivesTheAttachedObjectOrATemporaryOne) {
    HWND plain = create_test_window("plain", WS_POPUP, {0, 0, 10, 10});
    const auto before = dw::afx::handle_map_counts();
    CWnd* temporary = CWnd::FromHandle(plain);
    ASSERT_TRUE(temporary);
    EXPECT_EQ(temporary->m_hWnd, plain);
    EXPECT_EQ(CWnd::FromHandle(plain), temporary) << "one temporary object per handle";
    EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
    // Two lookups of plain and one of null have run by now, yet the count rises by just one: the
    // second lookup reused the object and null made none.
    EXPECT_EQ(dw::afx::handle_map_counts().temporary_windows, before.temporary_windows + 1);

    CWnd attached;
    ASSERT_TRUE(attached.Attach(plain));
    EXPECT_EQ(CWnd::FromHandle(plain), &attached) << "the attached object wins";
    CWnd second;
    EXPECT_FALSE(second.Attach(plain)) << "one object per window";
    // Detaching also keeps the destructor of attached from destroying the window, which the test
    // still needs below.
    EXPECT_EQ(attached.Detach(), plain);
    EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);

    // The pointer in temporary is invalid from here on.
    dw::afx::free_temporary_maps();
    EXPECT_EQ(dw::afx::handle_map_counts().temporary_windows, 0u);
    EXPECT_TRUE(IsWindow(plain)) << "freeing a temporary object leaves its window alone";
    DestroyWindow(plain);
}

TEST_F(FrameworkMaps, SubclassingRoutesTheWindowThroughTheMapAndDefaultReachesItsOwnProcedure) {
    HWND edit = CreateWindowExA(0, WC_EDITA, "abc", WS_POPUP | WS_VISIBLE, 0, 0, 100, 20, nullptr,
                                nullptr, nullptr, nullptr);
    SetFocus(edit);
    // Puts the caret after "abc", at 3. Left reaches the control and moves it to 2, Down is held
    // back, so 2 is read at the end; a lost Left would leave 3.
    SendMessageA(edit, EM_SETSEL, 3, 3);
    {
        KeyWatcher w;
        ASSERT_TRUE(w.SubclassWindow(edit));
        EXPECT_FALSE(w.proc_replaced_before_presubclass)
            << "PreSubclassWindow runs before the procedure changes";
        h.key(VK_LEFT);
        h.key(VK_DOWN);
        EXPECT_EQ(w.keys, (std::vector<UINT>{VK_LEFT, VK_DOWN}));
        EXPECT_EQ(LOWORD(SendMessageA(edit, EM_GETSEL, 0, 0)), 2)
            << "Left went on to the edit control";
        // The object's end takes its window with it.
    }
    EXPECT_FALSE(IsWindow(edit));
}

TEST_F(FrameworkMaps, ADialogsLifeLeavesNoMapEntriesWindowsOrGdiObjectsBehind) {
    class Painted : public CDialog {
      public:
        CButton m_button;
        CEdit m_edit;
        void DoDataExchange(CDataExchange* pDX) override {
            // The first exchange subclasses the dialog's controls into these members, which gives
            // the window map permanent entries that must go again.
            DDX_Control(pDX, IDOK, m_button);
            DDX_Control(pDX, 11, m_edit);
        }
        BOOL OnInitDialog() override {
            // Must come first: the base call runs the exchange that attaches the two members.
            CDialog::OnInitDialog();
            EnableToolTips(TRUE);
            // Asked for only to bring a menu object into the maps, so that the menu counts below
            // have something to prove.
            GetSystemMenu(FALSE);
            return TRUE;
        }
    };
    TestTemplate t("Life", 0, 0, 100, 60);
    t.add(WC_BUTTONA, IDOK, "OK", 10, 10, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP);
    t.add(WC_EDITA, 11, "text", 10, 30, 40, 12, WS_BORDER | WS_TABSTOP);
    {
        // The first dialog makes what the layer keeps for good (its fonts).
        CDialog warm_up;
        warm_up.InitModalIndirect(t.get());
        run(warm_up, {[&] { h.key(VK_ESCAPE, 0x1B); }});
    }
    // The baseline is taken after the warm-up and with no temporary objects left, so that neither
    // shows up as a difference later.
    dw::afx::free_temporary_maps();
    const auto maps = dw::afx::handle_map_counts();
    const size_t gdi = dw::gdi::live_object_count();
    const size_t windows = dw::user::window_count();
    {
        // The inner block ends the dialog and its control members before the counts are taken
        // again.
        Painted dlg;
        dlg.InitModalIndirect(t.get());
        // Two steps are needed: the first lets the tip's delay pass, the second finds the tooltip
        // alive and closes the dialog while it still exists.
        run(dlg, {[&] {
                      // The pointer rests on the button: the shared tooltip comes.
                      const POINT p = centre_of(GetDlgItem(dlg.m_hWnd, IDOK));
                      h.move_to(p.x, p.y);
                      h.advance(600);
                  },
                  [&] {
                      EXPECT_TRUE(AfxGetThreadToolTip());
                      CClientDC dc(&dlg);
                      CPen pen(PS_SOLID, 1, RGB(1, 2, 3));
                      CBrush brush(RGB(4, 5, 6));
                      CPen* old_pen = dc.SelectObject(&pen);
                      CBrush* old_brush = dc.SelectObject(&brush);
                      dc.Rectangle(0, 0, 5, 5);
                      // The old pen and brush go back in before the locals are destroyed, since a
                      // GDI object should not be deleted while it is selected into a device
                      // context.
                      dc.SelectObject(old_pen);
                      dc.SelectObject(old_brush);
                      h.key(VK_ESCAPE, 0x1B);
                  }});
    }
    h.pump();
    dw::afx::free_temporary_maps();
    const auto after = dw::afx::handle_map_counts();
    EXPECT_EQ(after.windows, maps.windows);
    EXPECT_EQ(after.dcs, maps.dcs);
    EXPECT_EQ(after.gdi_objects, maps.gdi_objects);
    EXPECT_EQ(after.menus, maps.menus);
    // The counts are unsigned, so a sum of zero means that no kind has a leftover hidden by
    // another.
    EXPECT_EQ(after.temporary_windows + after.temporary_dcs + after.temporary_gdi_objects +
                  after.temporary_menus,
              0u);
    EXPECT_EQ(dw::gdi::live_object_count(), gdi);
    EXPECT_EQ(dw::user::window_count(), windows)
        << "the dialog, its controls and the tooltip are gone";
    EXPECT_EQ(AfxGetThreadToolTip(), nullptr);
}

TEST_F(FrameworkMaps, AfxRegisterWndClassRegistersEachCombinationOnce) {
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    HBRUSH hollow = reinterpret_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    LPCSTR a = AfxRegisterWndClass(0, nullptr, hollow, nullptr);
    LPCSTR b = AfxRegisterWndClass(0, nullptr, hollow, nullptr);
    LPCSTR c = AfxRegisterWndClass(CS_DBLCLKS, arrow, hollow, nullptr);
    // Compared after all three calls, so a name must stay intact through later registrations; a
    // single reused buffer would make a and c equal.
    EXPECT_STREQ(a, b);
    EXPECT_STRNE(a, c);
    EXPECT_EQ(std::string(a).rfind("Afx:", 0), 0u);
    WNDCLASSA info{};
    // Looks the class up by its returned name, to show that the style, cursor, brush and framework
    // procedure were really registered under it.
    ASSERT_TRUE(GetClassInfoA(AfxGetInstanceHandle(), c, &info));
    EXPECT_EQ(info.style, static_cast<UINT>(CS_DBLCLKS));
    EXPECT_EQ(info.hCursor, arrow);
    EXPECT_EQ(info.hbrBackground, hollow);
    EXPECT_EQ(info.lpfnWndProc, AfxGetAfxWndProc());
}
