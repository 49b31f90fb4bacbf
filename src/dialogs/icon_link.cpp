#include "dialogs/icon_link.h"

#include "dialogs/credits.h"
#include "dialogs/hand_cursor.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kWidth = 24;
constexpr int kHeight = 19;
constexpr UINT_PTR kToolId = 1;

// The author's initials in an outline with curved corners; 'X' is black,
// the rest shows the dialog through.
constexpr const char* kPicture[kHeight] = {
    "..XXXXXXXXXXXXXXXXXXXX..", ".X....................X.", "X......................X",
    "X...........XXX........X", "X.......XX...XX........X", "X.......XX...XX........X",
    "X............XX........X", "X......XXX...XX........X", "X.......XX...XX........X",
    "X.......XX...XX........X", "X.......XX...XX........X", "X.......XX...XX........X",
    "X.......XX...XX........X", "X.......XX...XX........X", "X......XXXX.XXXX.......X",
    "X......................X", "X......................X", ".X....................X.",
    "..XXXXXXXXXXXXXXXXXXXX..",
};

// The picture as an icon resource image: a 40-byte bitmap header (height
// doubled for the two masks, one bit a pixel), two colours (black, white),
// the colour mask (all black) and the transparency mask (1 shows the dialog
// through), each 19 rows of 4 bytes, bottom row first.
constexpr int kHeaderBytes = 40;
constexpr int kRowBytes = 4;
constexpr int kMaskBytes = kRowBytes * kHeight;
constexpr int kColorMask = kHeaderBytes + 8;
constexpr int kTransparencyMask = kColorMask + kMaskBytes;
constexpr int kImageBytes = kTransparencyMask + kMaskBytes;
static_assert(kImageBytes == 200);

constexpr std::array<BYTE, kImageBytes> IconImage() {
    std::array<BYTE, kImageBytes> image{};
    auto put = [&](int at, unsigned value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            image[at + i] = static_cast<BYTE>(value >> (8 * i));
    };
    put(0, kHeaderBytes, 4);
    put(4, kWidth, 4);
    put(8, 2 * kHeight, 4);
    put(12, 1, 2); // planes
    put(14, 1, 2); // bits per pixel
    put(20, kMaskBytes, 4);
    put(kHeaderBytes + 4, 0x00FFFFFF, 4); // the second colour, white
    for (int row = 0; row < kHeight; ++row) {
        const char* line = kPicture[kHeight - 1 - row];
        for (int x = 0; x < kWidth; ++x)
            if (line[x] != 'X')
                image[kTransparencyMask + row * kRowBytes + x / 8] |=
                    static_cast<BYTE>(0x80 >> (x % 8));
    }
    return image;
}

} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CIconLink, CStatic)
    ON_CONTROL_REFLECT(STN_CLICKED, OnClicked)
    ON_WM_PAINT()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()
// clang-format on

CIconLink::CIconLink()
    : m_strTarget(kAuthorPage), m_hHandCursor(nullptr), m_hIcon(nullptr), m_bOwnCursor(FALSE) {
    std::array<BYTE, kImageBytes> image = IconImage();
    m_hIcon = ::CreateIconFromResourceEx(image.data(), kImageBytes, TRUE, 0x30000, kWidth, kHeight,
                                         LR_DEFAULTCOLOR);
}

CIconLink::~CIconLink() {
    if (m_hWnd)
        DestroyWindow();
    ReleaseHandCursor();
    if (m_hIcon)
        ::DestroyIcon(m_hIcon);
}

void CIconLink::SetTarget(CString strTarget) {
    m_strTarget = strTarget;
    if (::IsWindow(m_hWnd))
        m_tip.UpdateTipText(m_strTarget, this, kToolId);
}

void CIconLink::SetHandCursor(HCURSOR hCursor) {
    ReleaseHandCursor();
    m_hHandCursor = hCursor;
    if (!m_hHandCursor)
        LoadHandCursor();
}

// The client area becomes the picture's size, the bottom-right corner
// staying where the template put it; the frame allowance taken from the
// widths serves both directions.
void CIconLink::PreSubclassWindow() {
    ModifyStyle(0, SS_NOTIFY);
    LoadHandCursor();

    CRect client, window;
    GetClientRect(&client);
    GetWindowRect(&window);
    CWnd* parent = GetParent();
    if (parent)
        parent->ScreenToClient(&window);
    const int frame = window.Width() - client.Width();
    const CSize picture = PictureSize();
    SetWindowPos(nullptr, window.right - frame - picture.cx, window.bottom - frame - picture.cy,
                 frame + picture.cx, frame + picture.cy, SWP_NOZORDER);

    GetClientRect(&client);
    m_tip.Create(this, 0);
    m_tip.AddTool(this, m_strTarget, &client, kToolId);
    if (parent)
        m_tip.SetFont(parent->GetFont(), TRUE);
    CStatic::PreSubclassWindow();
}

BOOL CIconLink::PreTranslateMessage(MSG* pMsg) {
    if (m_tip.m_hWnd)
        m_tip.RelayEvent(pMsg);
    return CStatic::PreTranslateMessage(pMsg);
}

void CIconLink::LoadHandCursor() {
    if (m_hHandCursor)
        return;
    m_hHandCursor = CopyHandCursor();
    m_bOwnCursor = m_hHandCursor != nullptr;
}

void CIconLink::ReleaseHandCursor() {
    if (m_bOwnCursor && m_hHandCursor)
        ::DestroyCursor(m_hHandCursor);
    m_hHandCursor = nullptr;
    m_bOwnCursor = FALSE;
}

// Nothing is said when the target cannot be opened.
void CIconLink::OnClicked() {
    ::ShellExecuteA(nullptr, "open", m_strTarget, nullptr, nullptr, SW_SHOWNORMAL);
}

// The picture grows by the border unit, the screen's whole scale factor, so
// that it keeps its pixels crisp beside text at any DPI (one at 96 DPI).
CSize CIconLink::PictureSize() {
    const int unit = std::max(1, GetSystemMetrics(SM_CXBORDER));
    return CSize(kWidth * unit, kHeight * unit);
}

void CIconLink::OnPaint() {
    CPaintDC dc(this);
    const CSize picture = PictureSize();
    ::DrawIconEx(dc.GetSafeHdc(), 0, 0, m_hIcon, picture.cx, picture.cy, 0, nullptr, DI_NORMAL);
}

BOOL CIconLink::OnSetCursor(CWnd*, UINT nHitTest, UINT) {
    if (!m_hHandCursor || nHitTest != HTCLIENT)
        return FALSE;
    ::SetCursor(m_hHandCursor);
    return TRUE;
}
