/*
 * Attaches the three link controls in the data exchange that the base OnInitDialog runs, then sets
 * the targets of the two labels; the picture keeps the target from its constructor.
 */
#include "dialogs/about_dlg.h"

#include "dialogs/credits.h"
#include "res/resource.h"

// clang-format off
BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
END_MESSAGE_MAP()
// clang-format on

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX, nullptr) {}

void CAboutDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ICON_LINK, m_iconLink);
    DDX_Control(pDX, IDC_AUTHOR_LINK, m_linkAuthor);
    DDX_Control(pDX, IDC_PROGRAM_LINK, m_linkProgram);
}

BOOL CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Set after attaching, which takes a label's own text as its target if it has none.
    m_linkAuthor.SetTarget(CString("mailto:") + kAuthorMail + "?subject=" + kAuthorSubject);
    m_linkProgram.SetTarget(kProgramPage);
    return TRUE;
}
