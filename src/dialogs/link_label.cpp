/*
 * Makes a static control act as a hyperlink. Attaching runs PreSubclassWindow, which settles text
 * and target, builds the two fonts, fits the window and adds the cursor and tooltip. A mouse move
 * sets m_bHot and starts a timer, whose ticks end the hover once the pointer is outside. A click
 * goes through OpenTarget, which tries the shell and then the registered browser, and its result
 * sets m_bOpened. CtlColor turns these two flags into the text colour at each paint.
 */
#include "dialogs/link_label.h"

#include "dialogs/hand_cursor.h"

#include <cstring>

namespace {

constexpr COLORREF kNormal = RGB(0, 0, 238);
constexpr COLORREF kOpened = RGB(85, 26, 139);
constexpr COLORREF kHot = RGB(255, 0, 0);
constexpr UINT kHoverTimer = 100;
constexpr UINT kHoverPeriodMs = 100;
constexpr UINT_PTR kToolId = 1;
// The lookups of the browser's command read into these.
constexpr int kCommandChars = 520;
// At most 259 characters and a terminator, so a value plus the 19 characters of
// "\shell\open\command" fits in kCommandChars.
constexpr int kValueBytes = MAX_PATH;

// The target as exactly one argument of the command line: WinExec splits a
// command line at its blanks, so a target with a blank or a quote would
// reach the browser as several arguments, the later ones read as its
// options. Such a target is quoted by the rule the split reads back (a run
// of backslashes doubled where a quote follows it, the quote escaped); a
// plain one goes in as it is.
CString AsOneArgument(const CString& target) {
    const char* text = target;
    // An empty target is quoted too, so that it still counts as one argument.
    if (!target.IsEmpty() && !std::strpbrk(text, " \t\""))
        return target;
    CString quoted('"');
    int slashes = 0;
    for (const char* p = text; *p; ++p) {
        if (*p == '\\') {
            ++slashes;
            continue;
        }
        // The backslashes held back are written once it is known what follows them. One backslash
        // before a quote gives 2 * 1 + 1 = 3 and then the quote; one before a letter stays one.
        quoted += CString('\\', *p == '"' ? 2 * slashes + 1 : slashes);
        slashes = 0;
        quoted += *p;
    }
    quoted += CString('\\', 2 * slashes);
    quoted += '"';
    return quoted;
}

// Gives null for a code it does not list; ShowOpenError then shows the number instead.
LPCSTR OpenErrorReason(INT_PTR nResult) {
    switch (nResult) {
    case 0:
        return "The operating system is out\nof memory or resources.";
    case ERROR_FILE_NOT_FOUND:
        return "The specified file was not found.";
    case ERROR_PATH_NOT_FOUND:
        return "The specified path was not found.";
    case ERROR_ACCESS_DENIED:
        return "The operating system denied\naccess to the specified file.";
    case SE_ERR_OOM:
        return "There was not enough memory to complete the operation.";
    case ERROR_BAD_FORMAT:
        return "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image).";
    case SE_ERR_SHARE:
        return "A sharing violation occurred. ";
    case SE_ERR_ASSOCINCOMPLETE:
        return "The filename association is\nincomplete or invalid.";
    case SE_ERR_DDETIMEOUT:
        return "The DDE transaction could not\nbe completed because the request timed out.";
    case SE_ERR_DDEFAIL:
        return "The DDE transaction failed.";
    case SE_ERR_DDEBUSY:
        return "The DDE transaction could not\nbe completed because other DDE transactions\nwere "
               "being processed.";
    case SE_ERR_NOASSOC:
        return "There is no application associated\nwith the given filename extension.";
    case SE_ERR_DLLNOTFOUND:
        return "The specified dynamic-link library was not found.";
    default:
        return nullptr;
    }
}

} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CLinkLabel, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_CONTROL_REFLECT(STN_CLICKED, OnClicked)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()
// clang-format on

CLinkLabel::CLinkLabel()
    : m_crNormal(kNormal), m_crOpened(kOpened), m_crHot(kHot), m_bHot(FALSE), m_bOpened(FALSE),
      m_nUnderlineMode(-1), m_bFitText(TRUE), m_hHandCursor(nullptr), m_nHoverTimer(kHoverTimer),
      m_bOwnCursor(FALSE) {}

CLinkLabel::~CLinkLabel() {
    // The window goes first, so that it never paints with the fonts that
    // are released after it.
    if (m_hWnd)
        DestroyWindow();
    ReleaseHandCursor();
}

// Without a window the target is only stored, and PreSubclassWindow keeps it. With one, the window
// is refitted and the tooltip follows.
void CLinkLabel::SetTarget(CString strTarget) {
    m_strTarget = strTarget;
    if (::IsWindow(m_hWnd)) {
        FitToText();
        m_tip.UpdateTipText(m_strTarget, this, kToolId);
    }
}

CString CLinkLabel::GetTarget() const {
    return m_strTarget;
}

// A colour of -1 stands for the system highlight colour. It is looked up here once, so a later
// change of the system colours is not followed.
void CLinkLabel::SetLinkColors(COLORREF crNormal, COLORREF crOpened, COLORREF crHot) {
    auto resolve = [](COLORREF c) {
        return c == static_cast<COLORREF>(-1) ? ::GetSysColor(COLOR_HIGHLIGHT) : c;
    };
    m_crNormal = resolve(crNormal);
    m_crOpened = resolve(crOpened);
    m_crHot = resolve(crHot);
    if (::IsWindow(m_hWnd))
        Invalidate(TRUE);
}

COLORREF CLinkLabel::GetNormalColor() const {
    return m_crNormal;
}
COLORREF CLinkLabel::GetOpenedColor() const {
    return m_crOpened;
}
COLORREF CLinkLabel::GetHotColor() const {
    return m_crHot;
}

void CLinkLabel::SetOpened(BOOL bOpened) {
    m_bOpened = bOpened;
    if (::IsWindow(m_hWnd))
        Invalidate(TRUE);
}

BOOL CLinkLabel::IsOpened() const {
    return m_bOpened;
}

void CLinkLabel::SetHandCursor(HCURSOR hCursor) {
    // Releasing also clears m_bOwnCursor, so a cursor handed in is never destroyed here. Null
    // leaves m_hHandCursor empty, which is what lets LoadHandCursor fetch the system's hand.
    ReleaseHandCursor();
    m_hHandCursor = hCursor;
    if (!m_hHandCursor)
        LoadHandCursor();
}

HCURSOR CLinkLabel::GetHandCursor() const {
    return m_hHandCursor;
}

// Mode 1 underlines the text at all times and -1 only during a hover; with another value, such as
// 0, the hover does not underline it.
void CLinkLabel::SetUnderlineMode(int nMode) {
    if (nMode == m_nUnderlineMode)
        return;
    if (::IsWindow(m_hWnd)) {
        SetFont(nMode == 1 ? &m_fontUnderlined : &m_fontPlain, TRUE);
        Invalidate(TRUE);
    }
    m_nUnderlineMode = nMode;
}

int CLinkLabel::GetUnderlineMode() const {
    return m_nUnderlineMode;
}

void CLinkLabel::SetFitText(BOOL bFitText) {
    m_bFitText = bFitText;
    if (::IsWindow(m_hWnd))
        FitToText();
}

BOOL CLinkLabel::IsFitText() const {
    return m_bFitText;
}

void CLinkLabel::PreSubclassWindow() {
    ::SetWindowLongA(m_hWnd, GWL_STYLE, ::GetWindowLongA(m_hWnd, GWL_STYLE) | SS_NOTIFY);
    CString text;
    GetWindowText(text);
    // Text and target stand in for each other: a label with only a text links to that text, and
    // one with only a target shows the target.
    if (m_strTarget.IsEmpty())
        m_strTarget = text;
    if (text.IsEmpty())
        SetWindowText(m_strTarget);

    CFont* font = GetFont();
    if (!font)
        font = CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
    if (!font)
        font = CFont::FromHandle(static_cast<HFONT>(::GetStockObject(ANSI_VAR_FONT)));
    // Both fonts derive from the control's own font and differ only in the underline. They must
    // exist before FitToText, which measures with the underlined one.
    LOGFONTA lf{};
    if (font)
        font->GetLogFont(&lf);
    m_fontPlain.CreateFontIndirect(&lf);
    lf.lfUnderline = TRUE;
    m_fontUnderlined.CreateFontIndirect(&lf);

    FitToText();
    LoadHandCursor();
    SetUnderlineMode(-1);

    // Read after FitToText, so that the tooltip's area is the fitted one.
    CRect rect;
    GetClientRect(&rect);
    m_tip.Create(this, 0);
    m_tip.AddTool(this, m_strTarget, &rect, kToolId);
    m_tip.SetFont(font, FALSE);
    CStatic::PreSubclassWindow();
}

BOOL CLinkLabel::DestroyWindow() {
    KillTimer(m_nHoverTimer);
    return CStatic::DestroyWindow();
}

BOOL CLinkLabel::PreTranslateMessage(MSG* pMsg) {
    if (m_tip.m_hWnd)
        m_tip.RelayEvent(pMsg);
    return CStatic::PreTranslateMessage(pMsg);
}

// Left-aligned text keeps its top-left corner, centred text its centre and
// right-aligned text its right edge.
void CLinkLabel::FitToText() {
    if (!::IsWindow(m_hWnd) || !m_bFitText)
        return;
    CWnd* parent = GetParent();
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    ClientToScreen(&client);
    // SetWindowPos places a child window in its parent's coordinates, so the screen rectangles are
    // converted first.
    if (parent) {
        parent->ScreenToClient(&window);
        parent->ScreenToClient(&client);
    }

    CString text;
    GetWindowText(text);
    CDC* dc = GetDC();
    CFont* old = dc->SelectObject(&m_fontUnderlined);
    const CSize extent = dc->GetTextExtent(text);
    dc->SelectObject(old);
    ReleaseDC(dc);
    // The frame is added to the text's size: with text 80 wide, a window of 104 and a client area
    // of 100, the new width is 84.
    const int tw = extent.cx + window.Width() - client.Width();
    const int th = extent.cy + window.Height() - client.Height();

    const DWORD style = GetStyle();
    if (style & SS_CENTERIMAGE)
        window.DeflateRect(0, (window.Height() - th) / 2);
    else
        window.bottom = window.top + th;
    // A negative amount widens the window: at width 60 and tw 84 the deflation is -12, so each
    // side moves out by 12 and the centre stays.
    if (style & SS_CENTER)
        window.DeflateRect((window.Width() - tw) / 2, 0);
    else if (style & SS_RIGHT)
        window.left = window.right - tw;
    else
        window.right = window.left + tw;
    SetWindowPos(nullptr, window.left, window.top, window.Width(), window.Height(), SWP_NOZORDER);
}

void CLinkLabel::LoadHandCursor() {
    if (m_hHandCursor)
        return;
    m_hHandCursor = CopyHandCursor();
    m_bOwnCursor = m_hHandCursor != nullptr;
}

// Destroys only the control's own copy, then clears both fields so that LoadHandCursor can run
// again.
void CLinkLabel::ReleaseHandCursor() {
    if (m_bOwnCursor && m_hHandCursor)
        ::DestroyCursor(m_hHandCursor);
    m_hHandCursor = nullptr;
    m_bOwnCursor = FALSE;
}

// Returns a ShellExecute or WinExec result, both of which mean success above 32. When the registry
// names no browser, the shell's own error code is returned.
INT_PTR CLinkLabel::OpenTarget(const CString& strTarget, int nShowCmd) {
    INT_PTR r = reinterpret_cast<INT_PTR>(
        ::ShellExecuteA(nullptr, "open", strTarget, nullptr, nullptr, nShowCmd));
    if (r > 32)
        return r;

    // The shell could not open it: start the browser that web pages are
    // registered to, with the target in place of its placeholder.
    char command[kCommandChars] = "";
    // The default value of .htm names a file class: if it is htmlfile, the next lookup reads
    // htmlfile\shell\open\command.
    if (QueryKeyDefault(HKEY_CLASSES_ROOT, ".htm", command) != ERROR_SUCCESS)
        return r;
    ::lstrcatA(command, "\\shell\\open\\command");
    // The same buffer serves as key name and result. This works because QueryKeyDefault writes the
    // result only after it has finished with the name.
    if (QueryKeyDefault(HKEY_CLASSES_ROOT, command, command) != ERROR_SUCCESS)
        return r;
    // The quoted form is sought first, since cutting at a bare %1 would leave its opening quote
    // behind. The command ends at the placeholder, so anything after it is dropped; without one,
    // the target goes at the end.
    char* placeholder = std::strstr(command, "\"%1\"");
    if (!placeholder)
        placeholder = std::strstr(command, "%1");
    if (placeholder)
        *placeholder = '\0';
    // Built as a string of its own, so that a long target is never cut.
    CString line = command;
    line += ' ';
    line += AsOneArgument(strTarget);
    return static_cast<INT_PTR>(::WinExec(line, static_cast<UINT>(nShowCmd)));
}

void CLinkLabel::ShowOpenError(INT_PTR nResult) {
    CString reason = OpenErrorReason(nResult);
    if (reason.IsEmpty())
        reason.Format("Unknown Error (%d) occurred.", static_cast<int>(nResult));
    AfxMessageBox(CString("Unable to open hyperlink:\n\n") + reason, MB_ICONEXCLAMATION);
}

// Reads a key's unnamed value. pszValue must have room for kValueBytes and is left untouched on
// failure.
LONG CLinkLabel::QueryKeyDefault(HKEY hRoot, LPCSTR pszSubkey, LPSTR pszValue) {
    HKEY key = nullptr;
    LONG status = ::RegOpenKeyExA(hRoot, pszSubkey, 0, KEY_QUERY_VALUE, &key);
    if (status != ERROR_SUCCESS)
        return status;
    char value[kValueBytes];
    LONG size = sizeof value;
    status = ::RegQueryValueA(key, nullptr, value, &size);
    ::RegCloseKey(key);
    if (status == ERROR_SUCCESS)
        ::lstrcpyA(pszValue, value);
    return status;
}

// Hot wins over opened, and opened over normal. The text is drawn transparently with an empty
// brush, so the background is what OnEraseBkgnd has filled.
HBRUSH CLinkLabel::CtlColor(CDC* pDC, UINT) {
    pDC->SetTextColor(m_bHot ? m_crHot : m_bOpened ? m_crOpened : m_crNormal);
    pDC->SetBkMode(TRANSPARENT);
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

BOOL CLinkLabel::OnSetCursor(CWnd*, UINT, UINT) {
    if (!m_hHandCursor)
        return FALSE;
    ::SetCursor(m_hHandCursor);
    return TRUE;
}

void CLinkLabel::OnMouseMove(UINT nFlags, CPoint point) {
    // Only the first move of a hover does this work; later moves find m_bHot set and neither
    // repaint nor restart the timer.
    if (!m_bHot) {
        m_bHot = TRUE;
        if (m_nUnderlineMode == -1)
            SetFont(&m_fontUnderlined, TRUE);
        Invalidate(TRUE);
        SetTimer(m_nHoverTimer, kHoverPeriodMs, nullptr);
    }
    CStatic::OnMouseMove(nFlags, point);
}

// The hover ends at the first tick that finds the pointer off the control,
// so the hot look stays up to one period after the pointer has left.
void CLinkLabel::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == m_nHoverTimer) {
        const DWORD pos = ::GetMessagePos();
        // The macros keep the sign, which matters on a monitor left of or above the main one,
        // where screen coordinates are negative.
        CPoint point(GET_X_LPARAM(pos), GET_Y_LPARAM(pos));
        ScreenToClient(&point);
        CRect client;
        GetClientRect(&client);
        if (!client.PtInRect(point)) {
            m_bHot = FALSE;
            KillTimer(m_nHoverTimer);
            if (m_nUnderlineMode != 1)
                SetFont(&m_fontPlain, TRUE);
            InvalidateRect(&client, TRUE);
        }
    }
    CStatic::OnTimer(nIDEvent);
}

void CLinkLabel::OnClicked() {
    // CtlColor prefers the hot colour, so without this the opened colour would not show after the
    // click; the next mouse move makes the link hot again.
    m_bHot = FALSE;
    const INT_PTR r = OpenTarget(m_strTarget, SW_SHOW);
    m_bOpened = r > 32;
    if (!m_bOpened) {
        ::MessageBeep(MB_ICONEXCLAMATION);
        ShowOpenError(r);
    } else {
        SetOpened(TRUE);
    }
}

// Needed because the text is drawn transparently: without the fill, the previous text would show
// through after a change of font or colour.
BOOL CLinkLabel::OnEraseBkgnd(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    return TRUE;
}
