// The About box over the real main window: opened by the system menu's
// command, centred over the main window, with its links' tooltips and
// clicks, its picture at the template's corner, and fresh links each time.
#include "../app/main_window.h"
#include "link_desktop.h"

#include "display/headless.h"
#include "win32/internal/gdi_debug.h"
#include "win32/internal/testing.h"

namespace {

constexpr COLORREF kBlue = RGB(0, 0, 238), kPurple = RGB(85, 26, 139);
constexpr const char* kMail = "mailto:ida@quillmoor.example?subject=Dyewell Application";
constexpr const char* kAuthorPage = "https://quillmoor.example/";
constexpr const char* kProgramPage = "https://orenpell.example/swatchling/";

class AboutBox : public MainWindow {
  protected:
    explicit AboutBox(int dpi = 96) : MainWindow(dpi) {}
    void SetUp() override {
        MainWindow::SetUp();
        // The program's main window, as the application makes it.
        theApp.m_pMainWnd = dlg.get();
    }
    void TearDown() override {
        theApp.m_pMainWnd = nullptr;
        MainWindow::TearDown();
    }

    // Chooses the system menu's About command and runs the steps in the box.
    void show(std::vector<std::function<void()>> steps, UINT command = IDM_ABOUTBOX) {
        h.script(std::move(steps));
        ::SendMessageA(wnd(), WM_SYSCOMMAND, command, 0);
        EXPECT_TRUE(h.script_done()) << "the box ended before its script did";
        h.pump();
    }
    HWND box() const {
        HWND active = ::GetActiveWindow();
        return active != wnd() ? active : nullptr;
    }
    HWND box_item(int id) const { return ::GetDlgItem(box(), id); }
    // A label of the box by its text.
    HWND label(const char* text) const {
        for (HWND c = ::GetWindow(box(), GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
            char t[64] = "";
            ::GetWindowTextA(c, t, sizeof t);
            if (std::string(t) == text)
                return c;
        }
        return nullptr;
    }
    RECT in_box(HWND window) const {
        RECT r{};
        ::GetWindowRect(window, &r);
        ::MapWindowPoints(nullptr, box(), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    // A template rectangle (x, y, width, height in dialog units) in pixels,
    // mapped as the dialog manager maps its controls.
    RECT from_template(int x, int y, int cx, int cy) const {
        RECT r{x, y, cx, cy};
        ::MapDialogRect(box(), &r);
        return {r.left, r.top, r.left + r.right, r.top + r.bottom};
    }
    void queue_click(HWND window) {
        h.advance(::GetDoubleClickTime() + 1);
        const POINT p = screen_centre(window);
        h.click(p.x, p.y);
    }
    void rest_on(HWND window) {
        const POINT p = screen_centre(window);
        h.move_to(p.x, p.y);
    }
    // Off every control, to a corner of the box: the tip that shows below
    // the pointer goes, and is no longer in the way.
    void move_off() {
        const RECT r = h.client_rect_on_screen(box());
        h.move_to(r.left + 2, r.top + 2);
    }

    LinkDesktop desktop;
};

} // namespace

TEST_F(AboutBox, TheSystemMenuCommandOpensItCentredOverTheMainWindowAndEscapeEndsIt) {
    const RECT main = h.window_rect(wnd());
    HWND about = nullptr;
    show({[&] {
        about = box();
        ASSERT_TRUE(about);
        char title[64] = "";
        ::GetWindowTextA(about, title, sizeof title);
        EXPECT_STREQ(title, "About Dyewell");
        EXPECT_EQ(::GetWindow(about, GW_OWNER), wnd());
        EXPECT_FALSE(::IsWindowEnabled(wnd())) << "modal";
        const RECT r = h.window_rect(about);
        EXPECT_NEAR((r.left + r.right) / 2, (main.left + main.right) / 2, 1);
        EXPECT_NEAR((r.top + r.bottom) / 2, (main.top + main.bottom) / 2, 1);
        h.key(VK_ESCAPE, 0x1B);
    }});
    EXPECT_FALSE(::IsWindow(about));
    EXPECT_TRUE(::IsWindowEnabled(wnd()));

    // The command's low four bits are the system's; other commands are the
    // system's own.
    show({[&] {
             EXPECT_TRUE(box());
             h.key(VK_ESCAPE, 0x1B);
         }},
         IDM_ABOUTBOX | 0x000F);
    ::SendMessageA(wnd(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    h.pump();
    EXPECT_TRUE(::IsIconic(wnd()));
}

TEST_F(AboutBox, TheLinksShowTheirTargetsAndThePictureSitsInTheTemplatesCorner) {
    show({[&] {
              HWND picture = box_item(IDC_ICON_LINK);
              RECT client{};
              ::GetClientRect(picture, &client);
              EXPECT_EQ(client.right, 24);
              EXPECT_EQ(client.bottom, 19);
              const RECT cell = from_template(195, 25, 20, 20), at = in_box(picture);
              EXPECT_EQ(at.right, cell.right);
              EXPECT_EQ(at.bottom, cell.bottom);
              // The outline's curved corner, the dot of the "i", and the
              // dialog showing through.
              const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
              EXPECT_EQ(h.client_pixel(picture, 0, 0), face);
              EXPECT_EQ(h.client_pixel(picture, 2, 0), RGB(0, 0, 0));
              EXPECT_EQ(h.client_pixel(picture, 1, 1), RGB(0, 0, 0));
              EXPECT_EQ(h.client_pixel(picture, 8, 4), RGB(0, 0, 0));
              EXPECT_EQ(h.client_pixel(picture, 4, 10), face);

              // The links fit their texts; the other controls keep their sizes.
              EXPECT_NE(in_box(box_item(IDC_AUTHOR_LINK)).right,
                        from_template(74, 22, 33, 8).right);
              struct Kept {
                  HWND window;
                  RECT want;
              } kept[] = {{box_item(IDOK), from_template(166, 7, 50, 14)},
                          {label("Dyewell Version 1.0 (beta)"), from_template(44, 7, 79, 8)},
                          {label("(c) 2003"), from_template(44, 22, 28, 8)},
                          {label("Based on"), from_template(44, 37, 31, 8)},
                          {label("by Oren Pell"), from_template(133, 37, 50, 8)}};
              for (const Kept& k : kept) {
                  ASSERT_TRUE(k.window);
                  const RECT r = in_box(k.window);
                  EXPECT_TRUE(::EqualRect(&r, &k.want));
              }
              rest_on(box_item(IDC_AUTHOR_LINK));
          },
          [&] { h.advance(1000); },
          [&] {
              EXPECT_EQ(showing_tip(), kMail);
              move_off();
          },
          [&] { h.advance(1000); },
          [&] {
              EXPECT_EQ(showing_tip(), "");
              rest_on(box_item(IDC_PROGRAM_LINK));
          },
          [&] { h.advance(1000); },
          [&] {
              EXPECT_EQ(showing_tip(), kProgramPage);
              move_off();
          },
          [&] { h.advance(1000); }, [&] { rest_on(box_item(IDC_ICON_LINK)); },
          [&] { h.advance(1000); },
          [&] {
              EXPECT_EQ(showing_tip(), kAuthorPage);
              EXPECT_EQ(h.display().cursor(), dw::display::Cursor::Hand);
              h.key(VK_ESCAPE, 0x1B);
          }});
}

TEST_F(AboutBox, ClicksOpenTheTargetsAndANewBoxHasBlueLinksAgain) {
    desktop.set_opener(0);
    const size_t gdi = dw::gdi::live_object_count(), windows = dw::user::window_count();
    show({[&] { queue_click(box_item(IDC_ICON_LINK)); },
          [&] {
              EXPECT_EQ(desktop.opener_args(), std::vector<std::string>{kAuthorPage});
              queue_click(box_item(IDC_AUTHOR_LINK));
          },
          [&] {
              EXPECT_EQ(desktop.opener_args(), std::vector<std::string>{kMail});
              queue_click(box_item(IDC_PROGRAM_LINK));
          },
          [&] {
              EXPECT_EQ(desktop.opener_args(), std::vector<std::string>{kProgramPage});
              EXPECT_GT(look_of(box_item(IDC_PROGRAM_LINK), kPurple).pixels, 0);
              EXPECT_GT(look_of(box_item(IDC_AUTHOR_LINK), kPurple).pixels, 0);
              h.key(VK_ESCAPE, 0x1B);
          }});
    show({[&] {
        for (int id : {IDC_AUTHOR_LINK, IDC_PROGRAM_LINK}) {
            EXPECT_EQ(look_of(box_item(id), kPurple).pixels, 0) << id;
            EXPECT_GT(look_of(box_item(id), kBlue).pixels, 0) << id;
        }
        h.key(VK_ESCAPE, 0x1B);
    }});
    // The boxes took their fonts, cursors, picture and tooltips with them.
    EXPECT_EQ(dw::gdi::live_object_count(), gdi);
    EXPECT_EQ(dw::user::window_count(), windows);
}

TEST_F(AboutBox, APictureClickThatOpensNothingSaysNothing) {
    desktop.set_opener(3);
    const size_t beeps = h.display().beeps().size();
    show({[&] { queue_click(box_item(IDC_ICON_LINK)); },
          [&] {
              EXPECT_EQ(desktop.opener_args(), std::vector<std::string>{kAuthorPage});
              char title[64] = "";
              ::GetWindowTextA(::GetActiveWindow(), title, sizeof title);
              EXPECT_STREQ(title, "About Dyewell") << "no message box";
              EXPECT_EQ(h.display().beeps().size(), beeps) << "no beep";
              h.key(VK_ESCAPE, 0x1B);
          }});
}

// At twice the pixels per inch the picture grows by the whole factor, each
// of its pixels a 2 x 2 block, and keeps the template's corner.
class AboutBoxAt192 : public AboutBox {
  protected:
    AboutBoxAt192() : AboutBox(192) {}
};

TEST_F(AboutBoxAt192, ThePictureGrowsByTheWholeFactor) {
    show({[&] {
        HWND picture = box_item(IDC_ICON_LINK);
        RECT client{};
        ::GetClientRect(picture, &client);
        EXPECT_EQ(client.right, 48);
        EXPECT_EQ(client.bottom, 38);
        const RECT cell = from_template(195, 25, 20, 20), at = in_box(picture);
        EXPECT_EQ(at.right, cell.right);
        EXPECT_EQ(at.bottom, cell.bottom);
        const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) {
                EXPECT_EQ(h.client_pixel(picture, 0 + dx, 0 + dy), face);
                EXPECT_EQ(h.client_pixel(picture, 4 + dx, 0 + dy), RGB(0, 0, 0));
                EXPECT_EQ(h.client_pixel(picture, 16 + dx, 8 + dy), RGB(0, 0, 0));
                EXPECT_EQ(h.client_pixel(picture, 8 + dx, 20 + dy), face);
            }
        h.key(VK_ESCAPE, 0x1B);
    }});
}
