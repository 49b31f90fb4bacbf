// The About box: the application icon, the version line, the author's name
// as an e-mail link, the program it is based on as a link to that program's
// page, and a picture that links to the author's page.
#pragma once

#include "dialogs/icon_link.h"
#include "dialogs/link_label.h"

class CAboutDlg : public CDialog {
  public:
    CAboutDlg();

  protected:
    CIconLink m_iconLink;
    CLinkLabel m_linkProgram;
    CLinkLabel m_linkAuthor;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    DECLARE_MESSAGE_MAP()
};
