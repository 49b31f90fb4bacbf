// The main window's construction, data exchange, initialisation, system
// menu, minimised picture and close.
#include "main/picker_dlg.h"

#include "app/instance.h"
#include "dialogs/about_dlg.h"
#include "res/resource.h"
#include "settings/settings_key.h"
#include "settings/settings_table.h"

// Brings the main window up in a fixed order and saves its state on close. The constructor sets
// defaults, the first data exchange binds the controls to their members, and OnInitDialog then
// prepares the sliders and fields, loads the target colour and lets stored settings replace the
// defaults. The message map routes buttons, field edits, the timer and private messages to
// handlers that share those members. On close, the dialog is read back before the settings key is
// written.
BEGIN_MESSAGE_MAP(CPickerDlg, CHelpDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_WM_VSCROLL()
    ON_BN_CLICKED(IDC_BACKGROUND, OnBackground)
    ON_BN_CLICKED(IDC_FOREGROUND, OnForeground)
    ON_BN_CLICKED(IDC_PICK, OnPick)
    ON_BN_CLICKED(IDC_HEXADECIMAL, OnHexadecimal)
    ON_BN_CLICKED(IDC_OPTIONS, OnOptions)
    ON_WM_TIMER()
    ON_BN_CLICKED(IDC_COPY, OnCopy)
    ON_BN_CLICKED(IDC_BOTTOMLEFT, OnBottomLeftButton)
    ON_BN_CLICKED(IDC_BOTTOMRIGHT, OnBottomRightButton)
    ON_BN_CLICKED(IDC_TOPLEFT, OnTopLeftButton)
    ON_BN_CLICKED(IDC_TOPRIGHT, OnTopRightButton)
    ON_BN_CLICKED(IDC_RESET, OnReset)
    ON_WM_CONTEXTMENU()
    ON_BN_CLICKED(IDC_WEBSAFE, OnWebSafe)
    ON_EN_CHANGE(IDC_BLUE_EDIT, OnChangeBlue)
    ON_EN_CHANGE(IDC_GREEN_EDIT, OnChangeGreen)
    ON_EN_CHANGE(IDC_RED_EDIT, OnChangeRed)
    ON_BN_CLICKED(IDC_MAGNIFY, OnMagnify)
    ON_WM_CLOSE()
    ON_WM_HOTKEY()
    ON_MESSAGE(WM_APP_PICKDONE, OnPickDone)
    ON_MESSAGE(WM_APP_PICKSCREEN, OnPickScreen)
    ON_COMMAND(ID_BOTTOM_LEFT, OnBottomLeft)
    ON_COMMAND(ID_BOTTOM_RIGHT, OnBottomRight)
    ON_COMMAND(ID_TOP_LEFT, OnTopLeft)
    ON_COMMAND(ID_TOP_RIGHT, OnTopRight)
    ON_REGISTERED_MESSAGE(WM_INSTANCE_QUERY(), OnInstanceQuery)
END_MESSAGE_MAP()

CPickerDlg::CPickerDlg(CWnd* pParent)
    : CHelpDialog(IDD_DYEWELL_DIALOG, pParent, FALSE), m_nTarget(0), m_bTextType(FALSE),
      m_bOnTop(FALSE), m_nPixels(9), m_nSize(100), m_bUpdating(FALSE), m_crCurrent(0),
      m_bHex(FALSE) {
    m_hIcon = AfxGetApp()->LoadIcon(IDR_MAINFRAME);
    m_strDecFormat.LoadString(IDS_DEC_FORMAT);
    m_strHexFormat.LoadString(IDS_HEX_FORMAT);
    m_strSampleText.LoadString(IDS_SAMPLE_TEXT);
}

void CPickerDlg::DoDataExchange(CDataExchange* pDX) {
    CHelpDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MAGNIFY, m_btnMagnify);
    DDX_Control(pDX, IDC_RED_SLIDER, m_sliderRed);
    DDX_Control(pDX, IDC_GREEN_SLIDER, m_sliderGreen);
    DDX_Control(pDX, IDC_BLUE_SLIDER, m_sliderBlue);
    DDX_Control(pDX, IDC_RED_EDIT, m_editRed);
    DDX_Control(pDX, IDC_GREEN_EDIT, m_editGreen);
    DDX_Control(pDX, IDC_BLUE_EDIT, m_editBlue);
    DDX_Control(pDX, IDC_FOREGROUND, m_btnForeground);
    DDX_Control(pDX, IDC_PICK, m_btnPick);
    DDX_Control(pDX, IDC_HEXADECIMAL, m_btnHex);
    DDX_Control(pDX, IDC_WEBSAFE, m_btnWebSafe);
    DDX_Control(pDX, IDC_TOPLEFT, m_btnTopLeft);
    DDX_Control(pDX, IDC_BOTTOMLEFT, m_btnBottomLeft);
    DDX_Control(pDX, IDC_TOPRIGHT, m_btnTopRight);
    DDX_Control(pDX, IDC_BOTTOMRIGHT, m_btnBottomRight);
    DDX_Control(pDX, IDC_SAMPLE, m_sample);
    // The value is the index within the radio group: 0 for the foreground, 1 for the background.
    // The same line loads the group at start and reads it back for OnClose.
    DDX_Radio(pDX, IDC_FOREGROUND, m_nTarget);
}

BOOL CPickerDlg::OnInitDialog() {
    // The stored target comes first, so that the base initialisation's
    // exchange loads the radio group from it.
    CSettingsKey key;
    const bool stored = key.Open(HKEY_CURRENT_USER, kSettingsPath, KEY_ALL_ACCESS) == ERROR_SUCCESS;
    // Despite its name, bForeground holds the radio index, so 0 selects the foreground. If the key
    // did not open, m_nTarget keeps the constructor's 0.
    if (stored)
        key.QueryDword(m_nTarget, "bForeground");

    // Until this call has run the exchange, the control members have no windows, so all control
    // setup comes after it.
    CHelpDialog::OnInitDialog();

    // FALSE asks for this window's own, changeable copy of the system menu; TRUE would reset it.
    if (CMenu* menu = GetSystemMenu(FALSE)) {
        CString about;
        about.LoadString(IDS_ABOUTBOX);
        if (!about.IsEmpty()) {
            menu->AppendMenu(MF_SEPARATOR);
            menu->AppendMenu(MF_STRING, IDM_ABOUTBOX, about);
        }
    }
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    // The members are references, so the loop sets up the dialog's own controls. A COLORREF keeps
    // red in its lowest byte, hence 0x0000FF for red and 0xFF0000 for blue.
    struct Channel {
        CColorSlider& slider;
        CValueEdit& edit;
        COLORREF mask;
    } channels[] = {{m_sliderRed, m_editRed, 0x0000FF},
                    {m_sliderGreen, m_editGreen, 0x00FF00},
                    {m_sliderBlue, m_editBlue, 0xFF0000}};
    for (Channel& c : channels) {
        // The range has to be in place before a colour is loaded below, because LoadTarget sets
        // positions up to 255.
        c.slider.SetRange(0, 255, FALSE);
        c.slider.SetChannelColor(c.mask, FALSE);
        // Each slider and field must know the other: OnVScroll finds the field to update through
        // this same FALSE-side buddy.
        c.slider.SetBuddy(&c.edit, FALSE);
        c.edit.SetSlider(&c.slider);
    }

    m_btnBottomRight.SetBitmaps(IDB_BOTTOMRIGHT, 0, 0);
    m_btnBottomLeft.SetBitmaps(IDB_BOTTOMLEFT, 0, 0);
    m_btnTopRight.SetBitmaps(IDB_TOPRIGHT, 0, 0);
    m_btnTopLeft.SetBitmaps(IDB_TOPLEFT, 0, 0);

    // Either call copies the sample's colour into the sliders, the fields and m_crCurrent without
    // changing the sample.
    if (m_nTarget != 0)
        OnBackground();
    else
        OnForeground();

    // The key has stayed open since the target was read. Without it, the constructor's defaults
    // stand.
    if (stored)
        LoadSettings(key);
    key.Close();
    return TRUE;
}

void CPickerDlg::OnSysCommand(UINT nID, LPARAM lParam) {
    // The low four bits of a system command are the system's own.
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
    } else {
        CHelpDialog::OnSysCommand(nID, lParam);
    }
}

void CPickerDlg::OnPaint() {
    // The base class must do its own painting here: a CPaintDC made before this test would
    // validate the update region first.
    if (!IsIconic()) {
        CHelpDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    const int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
    CRect rect;
    GetClientRect(&rect);
    // The added 1 rounds an odd gap up: a client width of 37 and a 32-pixel icon give (37 - 32 +
    // 1) / 2 = 3.
    const int x = (rect.Width() - cx + 1) / 2;
    const int y = (rect.Height() - cy + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CPickerDlg::OnQueryDragIcon() {
    return static_cast<HCURSOR>(m_hIcon);
}

void CPickerDlg::OnClose() {
    // Brings m_nTarget up to date with the radio group, which the click handlers leave alone. This
    // and the window rectangle are taken before the base class handles the close.
    UpdateData(TRUE);
    CRect window;
    GetWindowRect(&window);
    // A key that cannot be created loses this run's settings, silently.
    CSettingsKey key;
    if (key.Create(HKEY_CURRENT_USER, kSettingsPath, nullptr, REG_OPTION_NON_VOLATILE,
                   KEY_ALL_ACCESS, nullptr) == ERROR_SUCCESS) {
        SaveSettings(key, window);
        key.Close();
    }
    CHelpDialog::OnClose();
}

LRESULT CPickerDlg::OnInstanceQuery(WPARAM, LPARAM) {
    // Default handling of an unknown message returns 0, so echoing the registered number tells the
    // sender that this window understood the query.
    return WM_INSTANCE_QUERY();
}
