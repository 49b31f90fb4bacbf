// The main window on the headless display, opened as the program opens it
// (but modeless, so that a test can drive it between pumps), with settings
// of the test's own: a configuration directory that starts empty.
#pragma once

#include "../../unit/kernel/kernel_test.h"
#include "harness.h"

#include "app/picker_app.h"
#include "dyewell_resources.h"
#include "main/picker_dlg.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class MainWindow : public ::testing::Test {
  protected:
    explicit MainWindow(int dpi = 96) : h(1920, 1080, dpi) {}
    dw::test::Harness h;
    // After the harness, which points the process at a configuration of its
    // own the first time; this test's replaces it until the test ends.
    dw::test::TempDir config_dir;
    dw::test::ScopedEnv config_home{"XDG_CONFIG_HOME", config_dir / "config"};
    std::unique_ptr<CPickerDlg> dlg;

    void SetUp() override {
        dw::res::register_dyewell_resources(GetModuleHandleA(nullptr));
        // The program's application object (which links it in) is the one.
        ASSERT_EQ(AfxGetApp(), &theApp);
        open();
    }
    void TearDown() override { close(); }

    // Opens the main window; target is the stored radio index.
    void open(int target = 0) {
        close();
        dlg = std::make_unique<CPickerDlg>();
        dlg->m_nTarget = target;
        // The program's loop offers every message to the framework first.
        h.pretranslate = [this](MSG& msg) {
            return dlg && dlg->GetSafeHwnd() && dlg->PreTranslateMessage(&msg);
        };
        // The main window, as the program makes it before it runs the dialog:
        // the owner of the dialogs that name no parent.
        AfxGetApp()->m_pMainWnd = dlg.get();
        ASSERT_TRUE(dlg->Create(IDD_DYEWELL_DIALOG));
        h.pump();
    }
    void close() {
        if (dlg && dlg->GetSafeHwnd())
            dlg->DestroyWindow();
        h.pretranslate = nullptr;
        AfxGetApp()->m_pMainWnd = nullptr;
        dlg.reset();
        h.pump();
    }

    HWND wnd() const { return dlg->GetSafeHwnd(); }
    HWND item(int id) const { return ::GetDlgItem(wnd(), id); }
    std::string text(int id) const {
        char buffer[300] = {};
        ::GetWindowTextA(item(id), buffer, sizeof buffer);
        return buffer;
    }
    bool checked(int id) const {
        return ::SendMessageA(item(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    int slider(int id) const {
        return static_cast<int>(::SendMessageA(item(id), TBM_GETPOS, 0, 0));
    }
    RECT screen_rect(int id) const {
        RECT r{};
        ::GetWindowRect(item(id), &r);
        return r;
    }
    POINT centre(int id) const {
        RECT r = screen_rect(id);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void click(int id) {
        POINT p = centre(id);
        h.click(p.x, p.y);
    }
    void focus(int id) {
        ::SetFocus(item(id));
        h.pump();
    }
    // The three field texts, "r g b".
    std::string fields() const {
        return text(IDC_RED_EDIT) + " " + text(IDC_GREEN_EDIT) + " " + text(IDC_BLUE_EDIT);
    }
    std::string sliders() const {
        return std::to_string(slider(IDC_RED_SLIDER)) + " " +
               std::to_string(slider(IDC_GREEN_SLIDER)) + " " +
               std::to_string(slider(IDC_BLUE_SLIDER));
    }
    // A pixel of the sample display's client area.
    COLORREF sample_pixel(int x, int y) { return h.client_pixel(item(IDC_SAMPLE), x, y); }
};
