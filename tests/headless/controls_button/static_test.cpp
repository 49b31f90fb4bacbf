// The "Static" control: clicks only with SS_NOTIFY, the parent's brush
// (the null brush leaves the parent's pixels), text placement, repainting
// on a new text, and icons.
#include "harness.h"
#include "msg_sequence.h"

#include "win32/controls.h"
#include "win32/dialogs.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace dw::test;

namespace {

constexpr COLORREF kParentColour = RGB(0, 0, 255);
// Differs from the parent's blue and from the green and white brushes the tests use, so ink() can
// find text by an exact colour match.
constexpr COLORREF kTextColour = RGB(255, 0, 0);

// The tests make labels on one parent window whose messages all land in parent_proc. It reads
// use_null and solid afresh at each colour request, so a test steers the background by setting
// them before the paint it wants to examine, then pumps the harness and reads pixels back.
class StaticTest : public ::testing::Test {
  protected:
    void SetUp() override {
        parent = create_test_window("parent", WS_POPUP | WS_VISIBLE, {100, 100, 500, 400}, nullptr,
                                    [this](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                                        return parent_proc(w, m, wp, lp);
                                    });
        ASSERT_TRUE(parent);
        LOGFONTA lf{};
        // 8 points at 96 DPI is 8 * 96 / 72 = 10.67, rounded to 11. The negative sign asks for
        // that character height, not the cell height.
        lf.lfHeight = -MulDiv(8, 96, 72);
        lf.lfWeight = FW_NORMAL;
        std::strcpy(lf.lfFaceName, "MS Sans Serif");
        font = CreateFontIndirectA(&lf);
    }
    void TearDown() override {
        // Set only by the tests that want a painted background; in the others it is still null
        // here.
        if (solid)
            DeleteObject(solid);
        DeleteObject(font);
    }

    LRESULT parent_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
        switch (m) {
        case WM_ERASEBKGND: {
            RECT r;
            GetClientRect(w, &r);
            HBRUSH b = CreateSolidBrush(kParentColour);
            FillRect(reinterpret_cast<HDC>(wp), &r, b);
            DeleteObject(b);
            return 1;
        }
        // Transparent mode keeps the text from filling its character cells, so the background
        // pixels come from the returned brush alone. With use_null off, solid must already hold a
        // brush. The fixture keeps ownership of it and deletes it in TearDown.
        case WM_CTLCOLORSTATIC: {
            HDC dc = reinterpret_cast<HDC>(wp);
            SetTextColor(dc, kTextColour);
            SetBkMode(dc, TRANSPARENT);
            return reinterpret_cast<LRESULT>(use_null ? GetStockObject(NULL_BRUSH) : solid);
        }
        // The whole wParam is kept: the control's id in the low word and the notification code in
        // the high word, as MAKEWPARAM builds them in the checks.
        case WM_COMMAND:
            commands.push_back(wp);
            return 0;
        // Counts only button presses that reach the parent itself, which is how a test sees that a
        // label let a click through.
        case WM_LBUTTONDOWN:
            ++parent_clicks;
            return 0;
        default:
            return DefWindowProcA(w, m, wp, lp);
        }
    }

    // A label in the dialogs' font, as a dialog would make it.
    HWND make(DWORD style, const char* text, int id = 200, RECT r = {10, 10, 110, 30},
              DWORD ex = 0) {
        HWND s =
            CreateWindowExA(ex, WC_STATICA, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                            r.right - r.left, r.bottom - r.top, parent,
                            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
        SendMessageA(s, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return s;
    }
    // Measures the fixture's font, the same one make() gives the label, so the result matches what
    // the label draws with. The old font goes back into the DC before the release.
    int line_height(HWND s) {
        HDC dc = GetDC(s);
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRICA tm{};
        GetTextMetricsA(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(s, dc);
        return tm.tmHeight;
    }

    // The columns and rows of the control that show the text colour.
    struct Ink {
        // -1 means that no text pixel was found. Otherwise all four bounds are inclusive, so ink
        // in columns 3 to 7 is five pixels wide though right - left is 4.
        int left = -1, right = -1, top = -1, bottom = -1;
    };
    // Reads what is already on the screen, so pump first. Rows are scanned downwards: the first
    // hit fixes top and the latest one is bottom, while left and right need a minimum and maximum
    // across rows.
    Ink ink(HWND s) {
        RECT r;
        GetClientRect(s, &r);
        Ink k;
        for (int y = 0; y < r.bottom; ++y)
            for (int x = 0; x < r.right; ++x)
                if (h.client_pixel(s, x, y) == kTextColour) {
                    if (k.left < 0 || x < k.left)
                        k.left = x;
                    k.right = std::max(k.right, x);
                    if (k.top < 0)
                        k.top = y;
                    k.bottom = y;
                }
        return k;
    }

    Harness h;
    HWND parent = nullptr;
    bool use_null = true;
    HBRUSH solid = nullptr;
    HFONT font = nullptr;
    std::vector<WPARAM> commands;
    int parent_clicks = 0;
};

} // namespace

TEST_F(StaticTest, OnlyANotifyingStaticReportsClicksTheOthersLetThemThrough) {
    HWND quiet = make(SS_LEFT, "Quiet", 201, {10, 10, 110, 30});
    HWND notify = make(SS_LEFT | SS_NOTIFY, "Notify", 202, {10, 40, 110, 60});
    h.pump();
    RECT q = h.window_rect(quiet), n = h.window_rect(notify);
    h.click(q.left + 5, q.top + 5);
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(parent_clicks, 1) << "the click goes through to the parent";
    h.click(n.left + 5, n.top + 5);
    EXPECT_EQ(commands, (std::vector<WPARAM>{MAKEWPARAM(202, STN_CLICKED)}));
    EXPECT_EQ(parent_clicks, 1);
    // SS_NOTIFY added later (as a link label does) counts from then on.
    SetWindowLongA(quiet, GWL_STYLE, GetWindowLongA(quiet, GWL_STYLE) | SS_NOTIFY);
    h.advance(1000);
    h.click(q.left + 5, q.top + 5);
    EXPECT_EQ(commands.back(), MAKEWPARAM(201, STN_CLICKED));
    // Adding SS_NOTIFY does not change what the label tells a dialog about itself.
    EXPECT_EQ(SendMessageA(quiet, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

TEST_F(StaticTest, TheNullBrushLeavesTheParentsPixelsAndASolidBrushPaintsTheBackground) {
    HWND clear = make(SS_LEFT, "Hi", 201, {10, 10, 110, 30});
    h.pump();
    // Column 90 lies well to the right of the short text, so this is a background pixel.
    EXPECT_EQ(h.client_pixel(clear, 90, 10), kParentColour);
    EXPECT_GE(ink(clear).left, 0) << "the text is drawn in the DC's colour";

    // Both are set before the invalidation, because the parent picks the brush when the label
    // repaints.
    use_null = false;
    solid = CreateSolidBrush(RGB(0, 255, 0));
    InvalidateRect(clear, nullptr, TRUE);
    h.pump();
    EXPECT_EQ(h.client_pixel(clear, 90, 10), RGB(0, 255, 0));
}

TEST_F(StaticTest, TextIsPlacedByTheAlignmentStyles) {
    use_null = false;
    solid = CreateSolidBrush(RGB(255, 255, 255));
    struct Case {
        DWORD style;
        const char* text;
        bool two_lines;
    } cases[] = {
        {SS_LEFT, "Left", false},
        {SS_RIGHT, "Right", false},
        {SS_CENTER, "Centre", false},
        {SS_LEFT, "Words that wrap onto two lines", true},
        {SS_LEFTNOWORDWRAP, "Words that wrap onto two lines", false},
        {SS_LEFT | SS_CENTERIMAGE, "Middle", false},
    };
    for (const Case& c : cases) {
        HWND s = make(c.style, c.text, 201, {10, 10, 110, 50});
        h.pump();
        const Ink k = ink(s);
        ASSERT_GE(k.left, 0) << c.text;
        const DWORD type = c.style & SS_TYPEMASK;
        // The label is 100 pixels wide, so right-aligned ink must end in its last four columns.
        // For centring, left + right + 1 is twice the ink's middle: columns 30 to 69 give 100, and
        // a difference of 2 is one pixel off centre. SS_TYPEMASK has removed SS_CENTERIMAGE, so
        // that case is checked as left-aligned.
        if (type == SS_RIGHT)
            EXPECT_GE(k.right, 96) << c.text;
        else if (type == SS_CENTER)
            EXPECT_LE(std::abs((k.left + k.right + 1) - 100), 2) << c.text;
        else
            EXPECT_LE(k.left, 2) << c.text;
        // One line's ink is shorter than the line; two lines' is taller.
        EXPECT_EQ(k.bottom - k.top >= line_height(s), c.two_lines)
            << c.text << ": rows " << k.top << ".." << k.bottom;
        // The label is 40 pixels high, so its middle row is 20. The slack of 3 allows for ink that
        // does not fill its line evenly.
        if (c.style & SS_CENTERIMAGE)
            EXPECT_LE(std::abs((k.top + k.bottom) / 2 - 20), 3)
                << "vertically centred: " << k.top << ".." << k.bottom;
        else
            EXPECT_LE(k.top, 4) << c.text;
        // The next case uses the same rectangle, and an older label left there could add its ink
        // to the count.
        DestroyWindow(s);
    }
}

TEST_F(StaticTest, ANewTextRepaintsAndPrefixesAreShownUnlessSsNoPrefix) {
    use_null = false;
    solid = CreateSolidBrush(RGB(255, 255, 255));
    HWND s = make(SS_LEFT, "WWWW", 201);
    h.pump();
    // Proves the old text was drawn; otherwise its absence below would show nothing.
    EXPECT_GE(ink(s).left, 0);
    SetWindowTextA(s, "");
    h.pump();
    EXPECT_LT(ink(s).left, 0) << "the old text is gone";
    char text[8];
    GetWindowTextA(s, text, sizeof text);
    EXPECT_STREQ(text, "");
    // "&&" draws one ampersand with the prefix processing, two without it.
    HWND with = make(SS_LEFT, "&&", 202, {10, 40, 110, 60});
    HWND without = make(SS_LEFT | SS_NOPREFIX, "&&", 203, {10, 70, 110, 90});
    h.pump();
    const Ink a = ink(with), b = ink(without);
    // A label without ink measures -1 - -1 = 0, so this can pass only if the SS_NOPREFIX label
    // drew something.
    EXPECT_LT(a.right - a.left, b.right - b.left);
}

TEST_F(StaticTest, AnIconStaticShowsItsIconAndTakesItsSize) {
    // The title carries a resource number instead of text. The control is made 20 by 20 on
    // purpose, so that taking the icon's size shows.
    HWND icon =
        CreateWindowExA(0, WC_STATICA, MAKEINTRESOURCEA(32515), WS_CHILD | WS_VISIBLE | SS_ICON, 10,
                        10, 20, 20, parent, nullptr, nullptr, nullptr);
    ASSERT_TRUE(icon);
    HICON exclamation = LoadIconA(nullptr, IDI_EXCLAMATION);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(icon, STM_GETICON, 0, 0)), exclamation);
    RECT r;
    GetClientRect(icon, &r);
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYICON));
    HICON hand = LoadIconA(nullptr, IDI_HAND);
    // STM_SETICON returns the icon it replaces.
    EXPECT_EQ(
        reinterpret_cast<HICON>(SendMessageA(icon, STM_SETICON, reinterpret_cast<WPARAM>(hand), 0)),
        exclamation);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(icon, STM_GETIMAGE, IMAGE_ICON, 0)), hand);
    // The control holds an icon, so asking for a bitmap gives nothing.
    EXPECT_EQ(SendMessageA(icon, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
    h.pump();
    // The null brush is still in use, so a pixel without icon would show the parent's blue.
    EXPECT_NE(h.client_pixel(icon, 16, 16), kParentColour) << "the icon is drawn";
    // SS_CENTERIMAGE keeps the control's size and centres the picture.
    HWND centred = CreateWindowExA(0, WC_STATICA, MAKEINTRESOURCEA(32515),
                                   WS_CHILD | WS_VISIBLE | SS_ICON | SS_CENTERIMAGE, 100, 10, 80,
                                   60, parent, nullptr, nullptr, nullptr);
    GetClientRect(centred, &r);
    EXPECT_EQ(r.right, 80);
    EXPECT_EQ(r.bottom, 60);
    // An icon control without a picture (the application paints one itself)
    // keeps its size too.
    HWND empty = make(SS_ICON, "", 204, {200, 10, 230, 40});
    GetClientRect(empty, &r);
    EXPECT_EQ(r.right, 30);
    EXPECT_EQ(SendMessageA(empty, STM_GETICON, 0, 0), 0);
}
