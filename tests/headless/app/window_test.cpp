// The main window as it opens: template geometry, controls, system menu,
// minimised picture, tooltips, and the corner buttons' pictures.
#include "main_window.h"

#include "controls/image_button.h"
#include "dyewell_dialogs.h"
#include "win32/internal/gdi_support.h"
#include "win32/internal/session.h"
#include "win32/internal/testing.h"

using dw::test::Harness;

TEST_F(MainWindow, OpensCentredInTheWorkAreaWithTheTemplateSize) {
    close();
    h.display().set_work_area({0, 0, 1920, 1040});
    open();
    RECT client{};
    ::GetClientRect(wnd(), &client);
    // 187 x 138 dialog units at base units 6 x 13.
    EXPECT_EQ(client.right, MulDiv(187, 6, 4));
    EXPECT_EQ(client.bottom, MulDiv(138, 13, 8));
    // Centred as the framework centres: the centre of the work area less
    // half the window's size.
    RECT r = h.window_rect(wnd());
    EXPECT_EQ(r.left, 1920 / 2 - (r.right - r.left) / 2);
    EXPECT_EQ(r.top, 1040 / 2 - (r.bottom - r.top) / 2);
    // The sample display: 173 x 50 units with a client edge.
    RECT sample{};
    ::GetClientRect(item(IDC_SAMPLE), &sample);
    EXPECT_EQ(sample.right, 256);
    EXPECT_EQ(sample.bottom, 77);
    EXPECT_TRUE(::IsWindowVisible(wnd()));
    char title[32];
    ::GetWindowTextA(wnd(), title, sizeof title);
    EXPECT_STREQ(title, "Dyewell");
}

TEST_F(MainWindow, ControlsComeFromTheTemplate) {
    for (const dw::res::DialogItem& c : dw::test::dyewell::kMainItems) {
        if (c.id == dw::test::dyewell::kNone)
            continue;
        HWND control = item(static_cast<int>(c.id));
        ASSERT_TRUE(control) << c.id;
        char cls[64];
        ::GetClassNameA(control, cls, sizeof cls);
        EXPECT_STREQ(cls, c.class_name) << c.id;
        // The value fields show the colour; every other text is the template's.
        const bool field = std::string(c.class_name) == "Edit";
        EXPECT_EQ(text(static_cast<int>(c.id)), field ? "0" : c.text.text) << c.id;
    }
    // Defaults of a first start: Foreground, and every switch off.
    EXPECT_TRUE(checked(IDC_FOREGROUND));
    EXPECT_FALSE(checked(IDC_BACKGROUND));
    for (int id : {IDC_HEXADECIMAL, IDC_WEBSAFE, IDC_PICK, IDC_MAGNIFY})
        EXPECT_FALSE(checked(id)) << id;
    // The fields show the sample's foreground: the window text colour.
    EXPECT_EQ(fields(), "0 0 0");
}

TEST_F(MainWindow, RadioGroupIsLoadedFromTheTarget) {
    open(1);
    EXPECT_FALSE(checked(IDC_FOREGROUND));
    EXPECT_TRUE(checked(IDC_BACKGROUND));
    EXPECT_EQ(fields(), "255 255 255"); // the background: the window colour
    open(7);                            // neither index: both clear, and the background is edited
    EXPECT_FALSE(checked(IDC_FOREGROUND));
    EXPECT_FALSE(checked(IDC_BACKGROUND));
    EXPECT_EQ(fields(), "255 255 255");
}

TEST_F(MainWindow, SystemMenuEndsWithTheAboutItem) {
    HMENU menu = ::GetSystemMenu(wnd(), FALSE);
    ASSERT_TRUE(menu);
    const int n = ::GetMenuItemCount(menu);
    ASSERT_GE(n, 2);
    char text[64] = {};
    ::GetMenuStringA(menu, n - 1, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&About Dyewell...");
    EXPECT_EQ(::GetMenuItemID(menu, n - 1), static_cast<UINT>(IDM_ABOUTBOX));
    EXPECT_EQ(::GetMenuItemID(menu, n - 2), 0u); // the separator
}

TEST_F(MainWindow, EnterNeverClosesAndEscapeDoes) {
    focus(IDC_RED_EDIT);
    h.key(VK_RETURN, '\r');
    EXPECT_TRUE(::IsWindowVisible(wnd()));
    h.key(VK_ESCAPE, 0x1B);
    // A modeless dialog ended by IDCANCEL is hidden by EndDialog.
    EXPECT_FALSE(::IsWindowVisible(wnd()));
}

// The task list, the title bar and the switcher each take the size they
// show; the resource's own pictures serve where it has the size.
TEST_F(MainWindow, TheDesktopGetsTheIconAtThreeSizes) {
    const auto& icons = h.display().surface_icons(dw::user::surface_of(wnd()));
    ASSERT_EQ(icons.size(), 3u);
    const int sizes[] = {16, 32, 48};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(sizes[i]);
        EXPECT_EQ(icons[i].width, sizes[i]);
        EXPECT_EQ(icons[i].height, sizes[i]);
        HICON own =
            static_cast<HICON>(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME),
                                            IMAGE_ICON, sizes[i], sizes[i], 0));
        int w = 0, hgt = 0;
        std::vector<uint32_t> argb;
        ASSERT_TRUE(dw::gdi::icon_argb(own, w, hgt, argb));
        if (w == sizes[i] && sizes[i] != 48)
            EXPECT_EQ(icons[i].argb, argb) << "not the resource's own picture";
        else
            EXPECT_TRUE(std::any_of(icons[i].argb.begin(), icons[i].argb.end(), [](uint32_t p) {
                return (p >> 24) == 255;
            })) << "a scaled picture shows nothing";
        ::DestroyIcon(own);
    }
}

TEST_F(MainWindow, MinimisedPaintDrawsTheIconCentred) {
    ::ShowWindow(wnd(), SW_MINIMIZE);
    h.pump();
    ASSERT_TRUE(::IsIconic(wnd()));
    ::RedrawWindow(wnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    RECT c;
    ::GetClientRect(wnd(), &c);
    const int x = (c.right - 32 + 1) / 2, y = (c.bottom - 32 + 1) / 2;
    // The icon's pixels differ from the erased background somewhere inside
    // its square, and nowhere outside it.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    int inside = 0;
    for (int i = 0; i < 32; ++i)
        for (int j = 0; j < 32; ++j)
            inside += h.client_pixel(wnd(), x + i, y + j) != face;
    EXPECT_GT(inside, 100);
    EXPECT_EQ(h.client_pixel(wnd(), x - 2, y + 16), face);
    EXPECT_EQ(h.client_pixel(wnd(), x + 34, y + 16), face);
    EXPECT_EQ(reinterpret_cast<HICON>(::SendMessageA(wnd(), WM_QUERYDRAGICON, 0, 0)), dlg->m_hIcon);
}

TEST(ImageButton, PlacesTheWorkedExample) {
    // A 17 x 18 button, an 11 x 11 bitmap, border 1: content 13 x 14.
    auto normal = CImageButton::Place(0, CSize(13, 14), CSize(11, 11), CSize(1, 1), false);
    EXPECT_EQ(normal.dest, CPoint(3, 3));
    EXPECT_EQ(normal.copy, CSize(10, 11));
    EXPECT_EQ(normal.focus_rect, CRect(2, 2, 15, 15));
    auto pushed = CImageButton::Place(0, CSize(13, 14), CSize(11, 11), CSize(1, 1), true);
    // Pushed: the same copy, one pixel lower and to the right.
    EXPECT_EQ(pushed.dest, CPoint(4, 4));
    EXPECT_EQ(pushed.copy, CSize(10, 11));
    EXPECT_EQ(pushed.focus_rect, CRect(3, 3, 16, 16));
    // Wider than the content: copied from the bitmap's centre.
    auto wide = CImageButton::Place(0, CSize(13, 14), CSize(21, 11), CSize(1, 1), false);
    EXPECT_EQ(wide.source.x, 4);
    EXPECT_EQ(wide.focus.x, 2);
    // Pushed, it loses no further column and stays inside the content (2 to 15).
    auto wide_pushed = CImageButton::Place(0, CSize(13, 14), CSize(21, 11), CSize(1, 1), true);
    EXPECT_EQ(wide_pushed.copy, wide.copy);
    EXPECT_LE(wide_pushed.dest.x + wide_pushed.copy.cx, 15);
}

TEST_F(MainWindow, CornerButtonsDrawTheirTriangles) {
    // Button 1016 (top-left corner): the bitmap's black triangle has its
    // right angle at the top left; the copy starts 3 pixels in.
    HWND b = item(IDC_TOPLEFT);
    RECT c;
    ::GetClientRect(b, &c);
    ASSERT_EQ(c.right, MulDiv(11, 6, 4));
    ASSERT_EQ(c.bottom, MulDiv(11, 13, 8));
    auto layout =
        CImageButton::Place(0, CSize(c.right - 4, c.bottom - 4), CSize(11, 11), CSize(1, 1), false);
    const CPoint q = layout.dest;
    // Bitmap pixel (2, 2) is the right angle: black; (8, 2) the end of the
    // top leg; (8, 8) is outside the triangle: face.
    EXPECT_EQ(h.client_pixel(b, q.x + 2 - layout.source.x, q.y + 2 - layout.source.y),
              RGB(0, 0, 0));
    EXPECT_EQ(h.client_pixel(b, q.x + 3, q.y + 3), RGB(0, 0, 0));
    EXPECT_EQ(h.client_pixel(b, q.x + 8, q.y + 6), GetSysColor(COLOR_BTNFACE));
    // Disabled: every second pixel of the picture becomes button face.
    ::EnableWindow(b, FALSE);
    h.pump();
    int face = 0, black = 0;
    for (int y = 2; y <= 5; ++y)
        for (int x = 2; x <= 5; ++x) {
            COLORREF p = h.client_pixel(b, q.x + x, q.y + y);
            face += p == GetSysColor(COLOR_BTNFACE);
            black += p == RGB(0, 0, 0);
        }
    EXPECT_GT(face, 0);
    EXPECT_GT(black, 0);
    // And enabled again, the picture is whole (the checker went on a copy).
    ::EnableWindow(b, TRUE);
    h.pump();
    EXPECT_EQ(h.client_pixel(b, q.x + 3, q.y + 3), RGB(0, 0, 0));
}

TEST_F(MainWindow, PressedCornerButtonsShowTheWholePictureOnePixelLowerRight) {
    // The content area (inside the 2-pixel edge) of a corner button as text:
    // '#' black, '.' button face.
    auto content = [&](HWND b) {
        RECT c;
        ::GetClientRect(b, &c);
        std::string out;
        for (int y = 2; y < c.bottom - 2; ++y) {
            for (int x = 2; x < c.right - 2; ++x) {
                const COLORREF p = h.client_pixel(b, x, y);
                out += p == RGB(0, 0, 0) ? '#' : p == GetSysColor(COLOR_BTNFACE) ? '.' : '?';
            }
            out += '\n';
        }
        return out;
    };
    // The same text moved one pixel right and down.
    auto moved = [](const std::string& picture) {
        const size_t width = picture.find('\n');
        std::string out = std::string(width, '.') + '\n';
        for (size_t row = 0; row + width + 1 < picture.size(); row += width + 1)
            out += '.' + picture.substr(row, width - 1) + '\n';
        return out;
    };
    // Each picture is a right triangle with 7-pixel legs, 28 black pixels; a
    // push moves all of it (the last column of the top-left one, the whole
    // vertical edge of the right-hand ones) and cuts none of it off.
    for (int id : {IDC_TOPLEFT, IDC_TOPRIGHT, IDC_BOTTOMLEFT, IDC_BOTTOMRIGHT}) {
        HWND b = item(id);
        const std::string up = content(b);
        EXPECT_EQ(std::count(up.begin(), up.end(), '#'), 28) << id << "\n" << up;
        ::SendMessageA(b, BM_SETSTATE, TRUE, 0);
        h.pump();
        EXPECT_EQ(content(b), moved(up)) << id;
        ::SendMessageA(b, BM_SETSTATE, FALSE, 0);
        h.pump();
        EXPECT_EQ(content(b), up) << id;
    }
}

namespace {
// The shared tooltip window while it shows a tip, else null.
HWND showing_tip() {
    HWND found = nullptr;
    ::EnumWindows(
        [](HWND hwnd, LPARAM out) -> BOOL {
            char cls[32];
            ::GetClassNameA(hwnd, cls, sizeof cls);
            if (std::string(cls) == "tooltips_class32" && ::IsWindowVisible(hwnd)) {
                *reinterpret_cast<HWND*>(out) = hwnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}
} // namespace

TEST_F(MainWindow, EveryControlShowsItsTooltip) {
    struct Tip {
        int id;
        const char* text;
    } const tips[] = {
        {IDC_RED_SLIDER, "Red Colour Value Slider"},
        {IDC_GREEN_SLIDER, "Green Colour Value Slider"},
        {IDC_BLUE_SLIDER, "Blue Colour Value Slider"},
        {IDC_RED_EDIT, "Red Colour Value"},
        {IDC_GREEN_EDIT, "Green Colour Value"},
        {IDC_BLUE_EDIT, "Blue Colour Value"},
        {IDC_RESET, "Reset the sample colours to your system defaults"},
        {IDC_COPY, "Copy colour values to the clipboard"},
        {IDC_OPTIONS, "Select various options"},
        {IDC_FOREGROUND, "Adjust the foreground colour in the sample display"},
        {IDC_BACKGROUND, "Adjust the background colour in the sample display"},
        {IDC_HEXADECIMAL, "Use Hexadecimal to show the colour values"},
        {IDC_WEBSAFE, "Restrict the avalable colours to the 216 websafe colours"},
        {IDC_PICK, "Pick the colour from anywhere on the screen"},
        {IDC_MAGNIFY, "Use a magnifier window to assist in picking a colour from the screen"},
        {IDC_TOPLEFT, "Move the window to the TopLeft corner"},
        {IDC_TOPRIGHT, "Move the window to the TopRight corner"},
        {IDC_BOTTOMLEFT, "Move the window to the BottomLeft corner"},
        {IDC_BOTTOMRIGHT, "Move the window to the BottomRight corner"},
        {IDC_SAMPLE, "Sample display of the colours"},
    };
    const RECT frame = h.window_rect(wnd());
    for (const Tip& t : tips) {
        POINT p = centre(t.id);
        h.move_to(p.x, p.y);
        h.advance(1000);
        HWND tip = showing_tip();
        ASSERT_TRUE(tip) << t.text;
        char text[128] = {};
        ::GetWindowTextA(tip, text, sizeof text);
        EXPECT_STREQ(text, t.text);
        // Away from the window (onto the caption), so the next tool starts afresh.
        h.move_to(frame.left + 40, frame.top + 8);
        h.advance(1000);
    }
    EXPECT_FALSE(showing_tip());
}

TEST_F(MainWindow, F1ChangesNothingVisible) {
    focus(IDC_COPY);
    const size_t windows = dw::user::local_top_level_windows().size();
    h.key(VK_F1);
    EXPECT_EQ(dw::user::local_top_level_windows().size(), windows); // no message box, no help
    EXPECT_TRUE(::IsWindowVisible(wnd()));
    EXPECT_EQ(::GetFocus(), item(IDC_COPY));
}
