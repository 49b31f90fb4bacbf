// Dialog data exchange, both ways, for every kind; and the failed
// conversion that tells the user, focuses the field and keeps OK from
// ending the dialog.
#include "framework_support.h"

using namespace dw::test;

namespace {

constexpr UINT kHeight = 1031, kWidth = 1032, kText = 1035, kPixels = 1046, kCount = 1045;
// The exchanged value of a radio group is the index of the checked button: kRectangle 0, kTriangle
// 1, kEllipse 2, and in the other group kShape 0, kTextMode 1.
constexpr UINT kShape = 1026, kTextMode = 1027, kRectangle = 1028, kTriangle = 1029,
               kEllipse = 1030;
constexpr UINT kOnTop = 1051, kLabel = 1037;

class ExchangeDialog : public CDialog {
  public:
    int m_nHeight = 100;
    int m_nWidth = 100;
    int m_nGraphic = 0;
    // An index despite its name, and therefore an int: it becomes -1 when neither radio is
    // checked.
    int m_bText = 1;
    CString m_strText = "AaBbYyZz";
    int m_nPixels = 9;
    UINT m_nCount = 5;
    BOOL m_bOnTop = FALSE;
    CEdit m_editText;

    // Runs both ways, with pDX holding the direction. The order matters: a failed conversion ends
    // the exchange at its field, so a bad height is reported before a bad width and later fields
    // are not reached.
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, kText, m_editText);
        DDX_Text(pDX, kHeight, m_nHeight);
        DDX_Text(pDX, kWidth, m_nWidth);
        // Named by the first button of its group; the others are found through the WS_GROUP marks
        // in the template.
        DDX_Radio(pDX, kRectangle, m_nGraphic);
        DDX_Radio(pDX, kShape, m_bText);
        DDX_Text(pDX, kText, m_strText);
        DDX_Text(pDX, kPixels, m_nPixels);
        DDX_Text(pDX, kCount, m_nCount);
        DDX_Check(pDX, kOnTop, m_bOnTop);
    }
};

TestTemplate exchange_template() {
    TestTemplate t("Exchange", 0, 0, 200, 150);
    t.add(WC_BUTTONA, IDOK, "OK", 145, 10, 50, 14, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP);
    t.add(WC_BUTTONA, IDCANCEL, "Cancel", 145, 28, 50, 14, BS_PUSHBUTTON | WS_TABSTOP);
    // WS_GROUP opens a group that runs up to the next control with that style, so the order of
    // these controls is part of the exchange: this group is kShape and kTextMode.
    t.add(WC_BUTTONA, kShape, "S&hape", 12, 10, 40, 12, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP);
    t.add(WC_BUTTONA, kTextMode, "&Text", 12, 24, 40, 12, BS_AUTORADIOBUTTON);
    t.add(WC_BUTTONA, kRectangle, "&Rectangle", 54, 10, 50, 12,
          BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP);
    t.add(WC_BUTTONA, kTriangle, "Tria&ngle", 54, 24, 50, 12, BS_AUTORADIOBUTTON);
    t.add(WC_BUTTONA, kEllipse, "&Ellipse", 54, 38, 50, 12, BS_AUTORADIOBUTTON);
    // Its WS_GROUP closes the group of three shapes above, which would otherwise run on past
    // kEllipse.
    t.add(WC_STATICA, kLabel, "Hei&ght", 10, 60, 25, 12, SS_RIGHT | WS_GROUP);
    t.add(WC_EDITA, kHeight, "", 40, 60, 40, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
    t.add(WC_EDITA, kWidth, "", 40, 76, 40, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
    t.add(WC_EDITA, kText, "", 90, 60, 60, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP);
    t.add(WC_EDITA, kPixels, "", 90, 76, 40, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
    t.add(WC_EDITA, kCount, "", 90, 92, 40, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
    t.add(WC_BUTTONA, kOnTop, "&Always On Top", 10, 110, 65, 10, BS_AUTOCHECKBOX | WS_TABSTOP);
    return t;
}

// Holds a modeless dialog and a visible owner. Tests set the members before they call create,
// since creation already loads them into the controls; the modal tests take just the template and
// the owner.
class FrameworkExchange : public FrameworkTest {
  protected:
    FrameworkExchange() {
        owner =
            create_test_window("owner", WS_POPUP | WS_CAPTION | WS_VISIBLE, {300, 200, 900, 700});
        h.pump();
    }
    // The window goes here, while the dialog object and the base fixture's resources still exist;
    // both are taken down after this body.
    ~FrameworkExchange() override { dlg.DestroyWindow(); }
    void create() {
        ASSERT_TRUE(dlg.CreateIndirect(t.get(), CWnd::FromHandle(owner)));
        h.pump();
    }
    HWND item(UINT id) { return GetDlgItem(dlg.m_hWnd, static_cast<int>(id)); }
    std::string text(UINT id) { return window_text(item(id)); }
    LRESULT check(UINT id) { return SendMessageA(item(id), BM_GETCHECK, 0, 0); }
    void set_check(UINT id, WPARAM state) { SendMessageA(item(id), BM_SETCHECK, state, 0); }

    HWND owner = nullptr;
    TestTemplate t = exchange_template();
    ExchangeDialog dlg;
};

} // namespace

TEST_F(FrameworkExchange, MembersGoIntoTheControlsAndComeBack) {
    dlg.m_nHeight = -57;
    dlg.m_nGraphic = 2;
    // Above the largest int, 2147483647, so the text comes out right only if the value is treated
    // as unsigned.
    dlg.m_nCount = 4000000000u;
    dlg.m_bOnTop = TRUE;
    create(); // OnInitDialog loads the controls
    EXPECT_EQ(text(kHeight), "-57");
    EXPECT_EQ(text(kWidth), "100");
    EXPECT_EQ(text(kText), "AaBbYyZz");
    EXPECT_EQ(text(kPixels), "9");
    EXPECT_EQ(text(kCount), "4000000000");
    EXPECT_EQ(check(kRectangle), BST_UNCHECKED);
    EXPECT_EQ(check(kTriangle), BST_UNCHECKED);
    EXPECT_EQ(check(kEllipse), BST_CHECKED) << "the button at the index is checked";
    EXPECT_EQ(check(kShape), BST_UNCHECKED);
    EXPECT_EQ(check(kTextMode), BST_CHECKED);
    EXPECT_EQ(check(kOnTop), BST_CHECKED);
    EXPECT_TRUE(dlg.m_editText.m_hWnd) << "DDX_Control attached the member";

    // What the user sets comes back into the members.
    SetWindowTextA(item(kHeight), " 42 ");
    // Blanks around the number, a plus sign and leading zeros are accepted: " 42 " gives 42, "+7"
    // gives 7 and "007" gives 7.
    SetWindowTextA(item(kWidth), "+7");
    SetWindowTextA(item(kText), "new text");
    SetWindowTextA(item(kPixels), "007");
    SetWindowTextA(item(kCount), "12");
    // BM_SETCHECK changes just the button it is sent to and does not clear the rest of the group,
    // so the old choice is unchecked by hand.
    set_check(kEllipse, BST_UNCHECKED);
    set_check(kTriangle, BST_CHECKED);
    set_check(kTextMode, BST_UNCHECKED); // neither radio of the group
    set_check(kOnTop, BST_UNCHECKED);
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_nHeight, 42);
    EXPECT_EQ(dlg.m_nWidth, 7);
    EXPECT_EQ(dlg.m_strText, "new text");
    EXPECT_EQ(dlg.m_nPixels, 7);
    EXPECT_EQ(dlg.m_nCount, 12u);
    EXPECT_EQ(dlg.m_nGraphic, 1);
    EXPECT_EQ(dlg.m_bText, -1) << "no radio of the group set";
    EXPECT_EQ(dlg.m_bOnTop, FALSE);

    // Loading an index that has no button clears the whole group.
    dlg.m_nGraphic = 3;
    // Valid indices are 0 to 2, yet 3 is no failure: the call succeeds, and kTriangle loses the
    // check it was given above.
    ASSERT_TRUE(dlg.UpdateData(FALSE));
    for (UINT id : {kRectangle, kTriangle, kEllipse})
        EXPECT_EQ(check(id), BST_UNCHECKED) << id;
}

TEST_F(FrameworkExchange, ACheckValueOutOfRangeIsFirstSetToZero) {
    for (int value : {-1, 3, 77}) {
        dlg.m_bOnTop = value;
        // On the first pass the initial load already turns -1 into 0, and the explicit load below
        // finds 0. For 3 and 77 the dialog exists, so the explicit load does the correction.
        if (!dlg.m_hWnd)
            create();
        set_check(kOnTop, BST_CHECKED);
        ASSERT_TRUE(dlg.UpdateData(FALSE));
        EXPECT_EQ(dlg.m_bOnTop, 0) << value;
        EXPECT_EQ(check(kOnTop), BST_UNCHECKED) << value;
    }
    // 2 is BST_INDETERMINATE, the top of the accepted range, and stays in the member.
    dlg.m_bOnTop = 2;
    ASSERT_TRUE(dlg.UpdateData(FALSE));
    EXPECT_EQ(dlg.m_bOnTop, 2);
}

TEST_F(FrameworkExchange, TextThatIsNoIntegerIsReportedOnItsFieldAndOkKeepsTheDialogOpen) {
    // Each of these stops the exchange at the height field, the first of
    // the exchange order; the pixels field is bad too, and is not reported.
    const char* bad[] = {"", "abc", "12x", "-", "1 2", "2147483648", "99999999999999999999"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        ExchangeDialog modal;
        modal.InitModalIndirect(t.get(), CWnd::FromHandle(owner));
        std::string box_caption, box_text;
        const INT_PTR r =
            run(modal, {
                           [&] {
                               SetWindowTextA(GetDlgItem(modal.m_hWnd, kHeight), text);
                               SetWindowTextA(GetDlgItem(modal.m_hWnd, kPixels), "nine");
                               // The focus starts away from the height field, so finding it there
                               // later shows that the failure moved it.
                               SetFocus(GetDlgItem(modal.m_hWnd, kOnTop));
                               h.key(VK_RETURN, '\r'); // OK
                           },
                           [&] {
                               HWND box = GetActiveWindow();
                               ASSERT_NE(box, modal.m_hWnd) << "a message box";
                               box_caption = window_text(box);
                               box_text = static_texts(box);
                               h.key(VK_RETURN, '\r');
                           },
                           [&] {
                               EXPECT_TRUE(IsWindowVisible(modal.m_hWnd))
                                   << "OK did not end the dialog";
                               HWND field = GetDlgItem(modal.m_hWnd, kHeight);
                               EXPECT_EQ(GetFocus(), field);
                               // EM_GETSEL returns the start in the low word and the end in the
                               // high word: "abc" gives 0 and 3, the empty text 0 and 0.
                               const LRESULT sel = SendMessageA(field, EM_GETSEL, 0, 0);
                               EXPECT_EQ(LOWORD(sel), 0);
                               EXPECT_EQ(HIWORD(sel), std::string(text).size())
                                   << "the whole text selected";
                               // Put right, OK ends it.
                               SetWindowTextA(field, "12");
                               // The first report stopped before this field, so its "nine" is
                               // still there and would bring up another box on this OK.
                               SetWindowTextA(GetDlgItem(modal.m_hWnd, kPixels), "8");
                               h.key(VK_RETURN, '\r');
                           },
                       });
        EXPECT_EQ(box_caption, AfxGetAppName());
        EXPECT_EQ(box_text, "Please enter an integer.");
        EXPECT_EQ(r, IDOK);
        EXPECT_EQ(modal.m_nHeight, 12);
        EXPECT_EQ(modal.m_nPixels, 8);
    }
}

TEST_F(FrameworkExchange, TheMessageBoxBelongsToTheDialogThatFailed) {
    ExchangeDialog modal;
    modal.InitModalIndirect(t.get(), CWnd::FromHandle(owner));
    HWND dialog = nullptr, box_owner = nullptr;
    run(modal, {
                   [&] {
                       dialog = modal.m_hWnd;
                       // The height keeps its valid 100, so the exchange passes it and fails at
                       // the width.
                       SetWindowTextA(GetDlgItem(dialog, kWidth), "wide");
                       h.key(VK_RETURN, '\r');
                   },
                   [&] {
                       box_owner = GetWindow(GetActiveWindow(), GW_OWNER);
                       EXPECT_FALSE(IsWindowEnabled(dialog))
                           << "modal to the dialog, not to the owner only";
                       h.key(VK_RETURN, '\r');
                   },
                   [&] {
                       EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kWidth));
                       h.key(VK_ESCAPE, 0x1B);
                   },
               });
    EXPECT_EQ(box_owner, dialog);
    EXPECT_EQ(modal.m_nWidth, 100) << "Cancel leaves the members as they were";
}

TEST_F(FrameworkExchange, AnIntegerOutOfTheUnsignedRangeIsRefused) {
    create();
    // One below and one above the range of UINT, whose largest value is 4294967295.
    for (const char* text : {"-1", "4294967296"}) {
        SetWindowTextA(item(kCount), text);
        std::string said;
        // Set up before UpdateData, which does not return until the box is closed and so leaves no
        // later moment to answer it.
        h.script({[&] {
            said = static_texts(GetActiveWindow());
            h.key(VK_RETURN, '\r');
        }});
        EXPECT_FALSE(dlg.UpdateData(TRUE)) << text;
        EXPECT_EQ(said, "Please enter a positive integer.");
        // A refused number is not stored, so the member keeps its initial 5 through both passes.
        EXPECT_EQ(dlg.m_nCount, 5u);
    }
}
