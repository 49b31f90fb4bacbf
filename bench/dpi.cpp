// links: dw_app dw_framework dw_res_dyewell dw_win32 dw_display_headless_factory
// The main window at 96 and at 192 DPI on the headless display, where it
// has four times the pixels and its glyphs are drawn afresh at their size:
// the whole window's paint (frame, caption and every control), one check
// box's paint, and a slider step end to end.
#include "app/picker_app.h"
#include "display/headless.h"
#include "dyewell_resources.h"
#include "main/picker_dlg.h"
#include "res/resource.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The main window on a display of its own at a DPI, for one benchmark.
class MainWindowAt {
  public:
    explicit MainWindowAt(int dpi) {
        dw::display::set_current(std::make_unique<dw::display::HeadlessDisplay>(1920, 1080, dpi));
        dw::res::register_dyewell_resources(GetModuleHandleA(nullptr));
        benchmark::DoNotOptimize(&theApp); // links the application object in
        m_dlg = std::make_unique<CPickerDlg>();
        m_dlg->Create(IDD_DYEWELL_DIALOG);
        pump();
    }
    ~MainWindowAt() {
        m_dlg->DestroyWindow();
        pump();
    }
    HWND hwnd() const { return m_dlg->GetSafeHwnd(); }
    HWND item(int id) const { return ::GetDlgItem(hwnd(), id); }

  private:
    static void pump() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
    std::unique_ptr<CPickerDlg> m_dlg;
};

void WholeWindowPaint(benchmark::State& state) {
    MainWindowAt window(static_cast<int>(state.range(0)));
    for (auto _ : state)
        RedrawWindow(window.hwnd(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}
BENCHMARK(WholeWindowPaint)->Arg(96)->Arg(192)->ArgName("dpi")->Unit(benchmark::kMicrosecond);

void CheckBoxPaint(benchmark::State& state) {
    MainWindowAt window(static_cast<int>(state.range(0)));
    HWND box = window.item(IDC_HEXADECIMAL);
    SendMessageA(box, BM_SETCHECK, BST_CHECKED, 0);
    for (auto _ : state)
        RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
BENCHMARK(CheckBoxPaint)->Arg(96)->Arg(192)->ArgName("dpi")->Unit(benchmark::kMicrosecond);

void SliderStep(benchmark::State& state) {
    MainWindowAt window(static_cast<int>(state.range(0)));
    HWND slider = window.item(IDC_RED_SLIDER);
    int pos = 0;
    for (auto _ : state) {
        pos = (pos + 1) & 0xFF;
        SendMessageA(slider, TBM_SETPOS, TRUE, pos);
        SendMessageA(window.hwnd(), WM_VSCROLL, MAKEWPARAM(TB_LINEDOWN, 0),
                     reinterpret_cast<LPARAM>(slider));
        UpdateWindow(slider);
    }
}
BENCHMARK(SliderStep)->Arg(96)->Arg(192)->ArgName("dpi")->Unit(benchmark::kMicrosecond);

} // namespace
