// EnableToolTips: the shared tooltip asks the window for the text of the
// child under the pointer, found by the framework's own hit test.
#include "framework_support.h"

using namespace dw::test;

namespace {

constexpr UINT kCopy = kCopyString, kRed = kRedString, kHidden = kSampleString, kLabel = 1037;

// Answers as the application's dialog base does: the string that bears the
// control's number, loaded by the tooltip itself.
class TipDialog : public CDialog {
  public:
    std::vector<UINT> asked; // numbers asked for
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        EnableToolTips(TRUE);
        return TRUE;
    }
    afx_msg BOOL OnNeedText(UINT id, NMHDR* header, LRESULT*) {
        auto* tip = reinterpret_cast<TOOLTIPTEXTA*>(header);
        UINT_PTR number = header->idFrom;
        if (tip->uFlags & TTF_IDISHWND)
            number = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(number)));
        EXPECT_EQ(id, 0u) << "routed by the number of the tooltip window";
        asked.push_back(static_cast<UINT>(number));
        if (number == 0)
            return FALSE;
        tip->lpszText = MAKEINTRESOURCEA(number & 0xFFFF);
        tip->hinst = AfxGetResourceHandle();
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TipDialog, CDialog)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnNeedText)
END_MESSAGE_MAP()

class FrameworkToolTips : public FrameworkTest {
  protected:
    FrameworkToolTips() {
        // The group box comes first, on top of the controls inside it.
        t.add(WC_BUTTONA, 0xFFFF, "Group", 5, 5, 150, 90, BS_GROUPBOX);
        t.add(WC_BUTTONA, kCopy, "&Copy", 10, 15, 40, 14, BS_PUSHBUTTON | WS_TABSTOP);
        t.add(WC_EDITA, kRed, "", 10, 40, 40, 12, ES_AUTOHSCROLL | WS_BORDER | WS_DISABLED);
        t.add(WC_STATICA, kLabel, "Hei&ght", 60, 40, 30, 12, SS_LEFT);
        t.add(WC_BUTTONA, kHidden, "Hidden", 60, 15, 40, 14, BS_PUSHBUTTON, 0, true);
        EXPECT_TRUE(dlg.CreateIndirect(t.get()));
        pretranslate_with_framework(h);
        dlg.SetActiveWindow();
        h.pump();
    }
    ~FrameworkToolTips() override { dlg.DestroyWindow(); }

    HWND item(UINT id) { return GetDlgItem(dlg.m_hWnd, static_cast<int>(id)); }
    // Rests the pointer on a point of the dialog long enough for a tip.
    void rest_at(POINT screen) {
        h.move_to(screen.x, screen.y);
        h.advance(600);
    }
    HWND shown_tip() {
        CToolTipCtrl* tip = AfxGetThreadToolTip();
        return tip && IsWindowVisible(tip->m_hWnd) ? tip->m_hWnd : nullptr;
    }

    TestTemplate t{"Tips", 0, 0, 160, 100};
    TipDialog dlg;
};

} // namespace

TEST_F(FrameworkToolTips, AControlShowsTheStringOfItsNumber) {
    rest_at(centre_of(item(kCopy)));
    HWND tip = shown_tip();
    ASSERT_TRUE(tip);
    EXPECT_EQ(window_text(tip), "Copy colour values to the clipboard");
    EXPECT_EQ(dlg.asked, std::vector<UINT>{kCopy});
    // A button's tip appears at the pointer.
    POINT cursor;
    GetCursorPos(&cursor);
    EXPECT_EQ(h.window_rect(tip).left, cursor.x);
    EXPECT_GT(h.window_rect(tip).top, cursor.y);
}

TEST_F(FrameworkToolTips, ADisabledControlStillShowsItsTipCentredUnderIt) {
    rest_at(centre_of(item(kRed)));
    HWND tip = shown_tip();
    ASSERT_TRUE(tip);
    EXPECT_EQ(window_text(tip), "Red Colour Value");
    const RECT field = h.window_rect(item(kRed)), r = h.window_rect(tip);
    EXPECT_LE(std::abs((r.left + r.right) / 2 - (field.left + field.right) / 2), 1)
        << "centred on the control";
    EXPECT_GE(r.top, field.bottom) << "below it";
}

TEST_F(FrameworkToolTips, ANumberWithoutAStringAHiddenControlAndTheGroupBoxShowNothing) {
    rest_at(centre_of(item(kLabel)));
    EXPECT_FALSE(shown_tip()) << "the label's number has no string";
    EXPECT_EQ(dlg.asked, std::vector<UINT>{kLabel}) << "it was asked for, and answered nothing";
    dlg.asked.clear();
    rest_at(centre_of(item(kHidden))); // only the group box is visible there
    EXPECT_FALSE(shown_tip());
    EXPECT_TRUE(dlg.asked.empty()) << "neither the hidden control nor the unnumbered box is a tool";
    // And back over a control, its tip.
    rest_at(centre_of(item(kCopy)));
    EXPECT_TRUE(shown_tip());
}

TEST_F(FrameworkToolTips, OneTooltipServesTheThreadAndGoesWithItsOwner) {
    rest_at(centre_of(item(kCopy)));
    CToolTipCtrl* tip = AfxGetThreadToolTip();
    ASSERT_TRUE(tip);
    EXPECT_EQ(GetWindow(tip->m_hWnd, GW_OWNER), dlg.m_hWnd);
    rest_at(centre_of(item(kRed)));
    EXPECT_EQ(AfxGetThreadToolTip(), tip) << "the same tooltip for the next control";
    // A key takes the tip away.
    h.key('X', 'x');
    EXPECT_FALSE(shown_tip());
    const size_t windows = dw::afx::handle_map_counts().windows;
    dlg.DestroyWindow();
    EXPECT_EQ(AfxGetThreadToolTip(), nullptr) << "destroyed with the dialog that owned it";
    EXPECT_LT(dw::afx::handle_map_counts().windows, windows);
}

namespace {

// A control with a tooltip of its own, as the link labels have: one
// rectangle tool, fed by the control's own pre-translation.
class OwnTipLabel : public CStatic {
  public:
    CToolTipCtrl m_tip;
    void PreSubclassWindow() override {
        ModifyStyle(0, SS_NOTIFY); // a static without it lets the mouse through
        CRect client;
        GetClientRect(&client);
        m_tip.Create(this, 0);
        m_tip.AddTool(this, "mailto:author@dyewell.example", &client, 1);
        CStatic::PreSubclassWindow();
    }
    BOOL PreTranslateMessage(MSG* msg) override {
        m_tip.RelayEvent(msg);
        return CStatic::PreTranslateMessage(msg);
    }
};

} // namespace

TEST_F(FrameworkToolTips, AControlsOwnTooltipShowsItsToolsTextAndTakesANewOne) {
    OwnTipLabel label;
    ASSERT_TRUE(label.SubclassWindow(item(kLabel)));
    ASSERT_TRUE(label.m_tip.m_hWnd);
    EXPECT_EQ(GetWindow(label.m_tip.m_hWnd, GW_OWNER), dlg.m_hWnd)
        << "owned by the top-level window";
    EXPECT_EQ(label.m_tip.GetToolCount(), 1);
    label.m_tip.Activate(TRUE);
    rest_at(centre_of(label.m_hWnd));
    EXPECT_TRUE(IsWindowVisible(label.m_tip.m_hWnd));
    EXPECT_EQ(window_text(label.m_tip.m_hWnd), "mailto:author@dyewell.example");
    label.m_tip.UpdateTipText("https://dyewell.example/", &label, 1);
    label.m_tip.Pop();
    rest_at(centre_of(item(kCopy)));
    rest_at(centre_of(label.m_hWnd));
    EXPECT_EQ(window_text(label.m_tip.m_hWnd), "https://dyewell.example/");
    label.UnsubclassWindow();
}
