// links: dw_app dw_framework dw_res_dyewell dw_win32 dw_display_headless_factory
// The main window's costs on the headless display: one slider step end to
// end (WM_VSCROLL, the field's rewrite and its notifications, the sample's
// repaint), one arrow key on a slider with its release, the sample's paint
// in each mode, one slider paint, the caption's icon, and the clipboard
// text of the default formats.
#include "app/picker_app.h"
#include "display/headless.h"
#include "dyewell_resources.h"
#include "main/picker_dlg.h"
#include "res/resource.h"
#include "rules/clipboard_text.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

CPickerDlg& main_window() {
    static CPickerDlg* dlg = [] {
        // Settings of its own, which start empty: the user's are not read.
        static char config[] = "/tmp/dyewell-bench-config.XXXXXX";
        if (mkdtemp(config))
            setenv("XDG_CONFIG_HOME", config, 1);
        dw::display::set_current(std::make_unique<dw::display::HeadlessDisplay>());
        dw::res::register_dyewell_resources(GetModuleHandleA(nullptr));
        benchmark::DoNotOptimize(&theApp); // links the application object in
        auto* d = new CPickerDlg;
        d->Create(IDD_DYEWELL_DIALOG);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        return d;
    }();
    return *dlg;
}

void redraw(HWND hwnd) {
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void SliderStepEndToEnd(benchmark::State& state) {
    CPickerDlg& dlg = main_window();
    HWND slider = ::GetDlgItem(dlg.GetSafeHwnd(), IDC_RED_SLIDER);
    int pos = 0;
    for (auto _ : state) {
        pos = (pos + 1) & 0xFF;
        ::SendMessageA(slider, TBM_SETPOS, TRUE, pos);
        ::SendMessageA(dlg.GetSafeHwnd(), WM_VSCROLL, MAKEWPARAM(TB_LINEDOWN, 0),
                       reinterpret_cast<LPARAM>(slider));
        // The slider's own repaint, as the step shows it.
        ::UpdateWindow(slider);
    }
}
BENCHMARK(SliderStepEndToEnd);

// One arrow key on the focused slider, as the keyboard gives it: the key's
// press (the step), its release (the end of the scroll), and the paints of
// what they changed. The direction turns at the ends of the range, so that
// every press changes the colour.
void SliderKeyStep(benchmark::State& state) {
    CPickerDlg& dlg = main_window();
    HWND slider = ::GetDlgItem(dlg.GetSafeHwnd(), IDC_RED_SLIDER);
    ::SetFocus(slider);
    UINT key = VK_DOWN;
    for (auto _ : state) {
        const LRESULT pos = ::SendMessageA(slider, TBM_GETPOS, 0, 0);
        if (pos >= 255)
            key = VK_UP;
        else if (pos <= 0)
            key = VK_DOWN;
        ::SendMessageA(slider, WM_KEYDOWN, key, 1);
        ::SendMessageA(slider, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
        ::RedrawWindow(dlg.GetSafeHwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
}
BENCHMARK(SliderKeyStep);

void SamplePaint(benchmark::State& state) {
    CPickerDlg& dlg = main_window();
    dlg.m_sample.m_bText = state.range(0) < 0;
    dlg.m_sample.m_nGraphic = static_cast<int>(state.range(0));
    HWND sample = dlg.m_sample.GetSafeHwnd();
    for (auto _ : state)
        redraw(sample);
    dlg.m_sample.m_bText = TRUE;
}
BENCHMARK(SamplePaint)->Arg(-1)->Arg(0)->Arg(1)->Arg(2)->ArgName("shape(-1=text)");

void SliderPaint(benchmark::State& state) {
    HWND slider = ::GetDlgItem(main_window().GetSafeHwnd(), IDC_GREEN_SLIDER);
    for (auto _ : state)
        redraw(slider);
}
BENCHMARK(SliderPaint);

// The caption's icon: the window's 32-pixel icon drawn at the caption's 16,
// which takes the icon resource's own 16-pixel image.
void CaptionIcon(benchmark::State& state) {
    HICON icon = main_window().m_hIcon;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 16, 16);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const int size = GetSystemMetrics(SM_CXSMICON);
    for (auto _ : state)
        DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}
BENCHMARK(CaptionIcon);

void FormatClipboardText(benchmark::State& state) {
    const bool hex = state.range(0) != 0;
    const char* format = hex ? "%02R%02G%02B" : "%r, %g, %b";
    for (auto _ : state)
        benchmark::DoNotOptimize(dw::app::format_clipboard_text(RGB(255, 128, 0), format, hex));
}
BENCHMARK(FormatClipboardText)->Arg(0)->Arg(1)->ArgName("hex");

} // namespace
