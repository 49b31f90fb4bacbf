// What the framework's tests share: the application object (a program has
// exactly one), a fixture with the harness and a resource module of the
// test's own, and helpers to find and read the windows a test looks at.
#pragma once

#include "dialog_template.h"
#include "harness.h"

#include "framework/afxwin.h"
#include "framework/internal/debug.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace dw::test {

// The tests' application object; InitInstance does what a test sets.
class TestApp : public CWinApp {
  public:
    std::function<BOOL()> init;
    BOOL InitInstance() override { return init ? init() : FALSE; }

  protected:
    DECLARE_MESSAGE_MAP()
};
extern TestApp the_app;

// Strings of the tests' resource module.
inline constexpr UINT kCopyString = 1006; // a control number with a tooltip text
inline constexpr UINT kSampleString = 1003;
inline constexpr UINT kRedString = 1022;
// A menu of the tests' resource module: one popup with two commands.
inline constexpr WORD kTestMenu = 133;

class FrameworkTest : public ::testing::Test {
  protected:
    FrameworkTest();
    ~FrameworkTest() override;

    // Runs the framework's modal dialog with the script's steps.
    INT_PTR run(CDialog& dialog, std::vector<std::function<void()>> steps) {
        h.script(std::move(steps));
        const INT_PTR r = dialog.DoModal();
        EXPECT_TRUE(h.script_done()) << "the dialog ended before its script did";
        h.pump();
        return r;
    }

    Harness h;
    HINSTANCE instance;
};

// A modeless dialog's pre-translation in the harness's pump, as the
// framework's own loops do it.
inline void pretranslate_with_framework(Harness& h) {
    h.pretranslate = [](MSG& m) { return AfxGetApp()->PreTranslateMessage(&m) != FALSE; };
}

// The texts of a window's "Static" children (a message box's text).
std::string static_texts(HWND window);
std::string window_text(HWND window);
// Key and mouse input queued for the modal loop that runs the script.
void queue_key(Harness& h, unsigned vk, unsigned ch = 0, unsigned modifiers = 0);
void queue_move(Harness& h, POINT screen);
// A point of a window's client area on the screen.
POINT screen_point(HWND window, int x, int y);
// The centre of a child window on the screen.
POINT centre_of(HWND window);

} // namespace dw::test
