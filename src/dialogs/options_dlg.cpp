#include "dialogs/options_dlg.h"

#include "res/resource.h"

BEGIN_MESSAGE_MAP(COptionsDlg, CHelpDialog)
    ON_BN_CLICKED(IDC_TEXT, OnText)
    ON_BN_CLICKED(IDC_SHAPE, OnShape)
    ON_BN_CLICKED(IDC_FONT, OnFont)
    ON_BN_CLICKED(IDC_DEFAULT, OnDefault)
    ON_BN_CLICKED(IDC_USER_TEXT, OnSample)
    ON_BN_CLICKED(IDC_CURSOR_COORDS, OnCursorCoords)
END_MESSAGE_MAP()

COptionsDlg::COptionsDlg(CWnd* pParent)
    : CHelpDialog(IDD_OPTIONS, pParent, FALSE), m_cxSample(100), m_cySample(100), m_logFont{},
      m_nHeight(100), m_nWidth(100), m_nGraphic(0), m_bText(1), m_nPixels(9), m_nSize(100),
      m_bOnTop(FALSE), m_bTextType(0) {
    ReadParentFont(pParent);
    m_strSampleText.LoadString(IDS_SAMPLE_TEXT);
    m_strDecFormat.LoadString(IDS_DEC_FORMAT);
    m_strHexFormat.LoadString(IDS_HEX_FORMAT);
}

void COptionsDlg::ReadParentFont(CWnd* pParent) {
    if (!pParent)
        return;
    if (CFont* font = pParent->GetFont())
        font->GetLogFont(&m_logFont);
}

void COptionsDlg::DoDataExchange(CDataExchange* pDX) {
    CHelpDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CURSOR_COORDS, m_btnCursorCoords);
    DDX_Control(pDX, IDC_USER_TEXT, m_btnSample);
    DDX_Control(pDX, IDC_MAGNIFIER_SIZE_SPIN, m_spinSize);
    DDX_Control(pDX, IDC_MAGNIFIER_PIXELS_SPIN, m_spinPixels);
    DDX_Control(pDX, IDC_SHAPE_WIDTH, m_editWidth);
    DDX_Control(pDX, IDC_SAMPLE_TEXT, m_editText);
    DDX_Control(pDX, IDC_SHAPE_HEIGHT, m_editHeight);
    DDX_Control(pDX, IDC_RECTANGLE, m_btnRectangle);
    DDX_Control(pDX, IDC_TRIANGLE, m_btnTriangle);
    DDX_Control(pDX, IDC_FONT, m_btnFont);
    DDX_Control(pDX, IDC_ELLIPSE, m_btnEllipse);
    DDX_Control(pDX, IDC_SHAPE_WIDTH_LABEL, m_labelWidth);
    DDX_Control(pDX, IDC_SHAPE_HEIGHT_LABEL, m_labelHeight);
    DDX_Control(pDX, IDC_SHAPE_WIDTH_SPIN, m_spinWidth);
    DDX_Control(pDX, IDC_SHAPE_HEIGHT_SPIN, m_spinHeight);
    // In this order, so that the first field that does not convert is the
    // one reported.
    DDX_Text(pDX, IDC_SHAPE_HEIGHT, m_nHeight);
    DDX_Text(pDX, IDC_SHAPE_WIDTH, m_nWidth);
    DDX_Radio(pDX, IDC_RECTANGLE, m_nGraphic);
    DDX_Radio(pDX, IDC_SHAPE, m_bText);
    DDX_Text(pDX, IDC_SAMPLE_TEXT, m_strSampleText);
    DDX_Text(pDX, IDC_DEC_FORMAT, m_strDecFormat);
    DDX_Text(pDX, IDC_HEX_FORMAT, m_strHexFormat);
    DDX_Text(pDX, IDC_MAGNIFIER_PIXELS, m_nPixels);
    DDX_Text(pDX, IDC_MAGNIFIER_SIZE, m_nSize);
    DDX_Check(pDX, IDC_ON_TOP, m_bOnTop);
    DDX_Radio(pDX, IDC_USER_TEXT, m_bTextType);
}

BOOL COptionsDlg::OnInitDialog() {
    CHelpDialog::OnInitDialog();
    if (m_bText)
        OnText();
    else
        OnShape();
    // The ranges bind the arrows only; a typed value is taken as it is.
    m_spinHeight.SetRange(0, m_cySample);
    m_spinWidth.SetRange(0, m_cxSample);
    m_spinSize.SetRange(10, 400);
    m_spinPixels.SetRange(1, 100);
    return TRUE;
}

// The controls of each mode, in the order they change state: the shape's
// first, then the text's (the text field follows its own rule).
void COptionsDlg::EnableMode(BOOL bText) {
    CWnd* const shape[] = {&m_editWidth,   &m_editHeight, &m_btnRectangle,
                           &m_btnTriangle, &m_labelWidth, &m_labelHeight,
                           &m_spinWidth,   &m_spinHeight, &m_btnEllipse};
    for (CWnd* control : shape)
        control->EnableWindow(!bText);
    for (CWnd* control : {&m_btnFont, &m_btnSample, &m_btnCursorCoords})
        control->EnableWindow(bText);
}

void COptionsDlg::OnShape() {
    EnableMode(FALSE);
    m_editText.EnableWindow(FALSE);
}

// The font and the text can be chosen only in text mode, and the text
// edited only when it is the text source.
void COptionsDlg::OnText() {
    EnableMode(TRUE);
    if (m_btnSample.GetCheck())
        OnSample();
    else
        OnCursorCoords();
}

void COptionsDlg::OnSample() {
    m_editText.EnableWindow(TRUE);
}

void COptionsDlg::OnCursorCoords() {
    m_editText.EnableWindow(FALSE);
}

// Screen fonts, no effects. The sample display changes only after OK.
void COptionsDlg::OnFont() {
    CFontDialog dialog(&m_logFont, CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT, nullptr, nullptr);
    dialog.DoModal();
}

// The defaults, in the dialog only: OK applies them, Cancel drops them.
void COptionsDlg::OnDefault() {
    ReadParentFont(GetParent());
    // The sizes the sample display derives itself for a negative size.
    m_nHeight = m_cySample - 20;
    m_nWidth = m_cxSample - 40;
    m_nGraphic = 0;
    m_bText = 1;
    m_nPixels = 9;
    m_nSize = 100;
    m_strSampleText.LoadString(IDS_SAMPLE_TEXT);
    m_strDecFormat.LoadString(IDS_DEC_FORMAT);
    m_strHexFormat.LoadString(IDS_HEX_FORMAT);
    m_bOnTop = FALSE;
    m_bTextType = 0;
    UpdateData(FALSE);
    OnText();
}
