// links: dw_app dw_framework dw_res_dyewell dw_win32 dw_display_x11_factory
// Pick mode on an Xvfb of its own (1920 x 1080, or the WIDTHxHEIGHT in
// DW_BENCH_SCREEN; started here, and every benchmark is skipped when Xvfb
// cannot start), through the program's own handlers and the X11 backend:
//   PickStep/change:1  one sampling step whose colour differs from the last:
//                      the pixel read, the sample's repaint, three sliders,
//                      three fields, and the present of what changed
//   PickStep/change:0  one step whose colour is the last one again
//   MagnifierMove      one mouse move of the magnifier: the window moved,
//                      its picture stretched from the snapshot and presented
//   MagnifierShow      the magnifier shown: the snapshot of the whole screen,
//                      the window placed and painted (prepared:1 with the
//                      display told ahead, as pick mode does; 0 cold)
//   MagnifierSize      MagnifierMove with the magnifier's window nSize
//                      pixels square (size:10 ... 400), 15 screen pixels
//                      across: the frame's cost against its pixels
#include "app/picker_app.h"
#include "display/x11.h"
#include "dyewell_resources.h"
#include "main/picker_dlg.h"
#include "picking/pick_mode.h"
#include "res/resource.h"
#include "win32/internal/testing.h"
#include "xvfb.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The server's size: 1920 x 1080 unless DW_BENCH_SCREEN says otherwise.
struct ScreenSize {
    int w = 1920, h = 1080;
    ScreenSize() {
        const char* s = std::getenv("DW_BENCH_SCREEN");
        int sw = 0, sh = 0;
        if (s && std::sscanf(s, "%dx%d", &sw, &sh) == 2 && sw >= 640 && sh >= 480) {
            w = sw;
            h = sh;
        }
    }
};
// Two colours side by side, far from the main window (which is centred).
constexpr RECT kPatches{40, 40, 240, 140};
constexpr COLORREF kLeftColour = RGB(200, 40, 10), kRightColour = RGB(10, 90, 220);

LRESULT CALLBACK patches_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg != WM_PAINT)
        return DefWindowProcA(hwnd, msg, wp, lp);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    const int half = (kPatches.right - kPatches.left) / 2;
    for (int i = 0; i < 2; ++i) {
        HBRUSH b = CreateSolidBrush(i ? kRightColour : kLeftColour);
        const RECT r{i * half, 0, (i + 1) * half, kPatches.bottom - kPatches.top};
        FillRect(dc, &r, b);
        DeleteObject(b);
    }
    EndPaint(hwnd, &ps);
    return 0;
}

void pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    dw::user::flush_presents();
}

struct Desk {
    CPickerDlg* dlg = nullptr;
};

// The main window and the patches on the server, made once for the run. The
// server outlives the display (a static made before it), so the connection
// closes first at exit.
Desk* desk() {
    static const ScreenSize size;
    static dw::bench::Xvfb xvfb(size.w, size.h, true);
    static Desk* d = [] {
        auto* desk = new Desk;
        if (xvfb.name().empty())
            return desk;
        auto display = dw::display::create_x11_display(xvfb.name().c_str());
        if (!display)
            return desk;
        dw::display::set_current(std::move(display));
        dw::res::register_dyewell_resources(GetModuleHandleA(nullptr));
        benchmark::DoNotOptimize(&theApp); // links the application object in
        WNDCLASSA wc{};
        wc.lpfnWndProc = patches_proc;
        wc.lpszClassName = "BenchPatches";
        RegisterClassA(&wc);
        CreateWindowExA(0, "BenchPatches", "", WS_POPUP | WS_VISIBLE, kPatches.left, kPatches.top,
                        kPatches.right - kPatches.left, kPatches.bottom - kPatches.top, nullptr,
                        nullptr, nullptr, nullptr);
        desk->dlg = new CPickerDlg;
        desk->dlg->Create(IDD_DYEWELL_DIALOG);
        pump();
        return desk;
    }();
    return d->dlg ? d : nullptr;
}

// The Pick and Magnify boxes as the user sets them (a click each).
void set_box(CPickerDlg& dlg, int id, bool on) {
    HWND box = ::GetDlgItem(dlg.GetSafeHwnd(), id);
    if ((::SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED) != on)
        ::SendMessageA(box, BM_CLICK, 0, 0);
    pump();
}

void PickStep(benchmark::State& state) {
    Desk* d = desk();
    if (!d) {
        state.SkipWithError("Xvfb cannot start");
        return;
    }
    CPickerDlg& dlg = *d->dlg;
    set_box(dlg, IDC_MAGNIFY, false);
    set_box(dlg, IDC_PICK, true);
    const bool change = state.range(0) != 0;
    const int y = (kPatches.top + kPatches.bottom) / 2;
    const int left = kPatches.left + 20, right = kPatches.right - 20;
    bool at_left = true;
    SetCursorPos(left, y);
    SendMessageA(dlg.GetSafeHwnd(), WM_TIMER, IDT_PICK, 0);
    for (auto _ : state) {
        state.PauseTiming();
        at_left = change ? !at_left : at_left;
        SetCursorPos(at_left ? left : right, y);
        pump();
        state.ResumeTiming();
        SendMessageA(dlg.GetSafeHwnd(), WM_TIMER, IDT_PICK, 0);
        dw::user::flush_presents();
    }
    if (dlg.m_crCurrent != (at_left ? kLeftColour : kRightColour))
        state.SkipWithError("the step did not take the colour");
    set_box(dlg, IDC_PICK, false);
}
BENCHMARK(PickStep)->ArgName("change")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The measured step of the magnifier benchmarks: the pointer one pixel to
// the right of (x, y) and back, as the pointer reports it in client
// coordinates, each move's frame presented.
void move_back_and_forth(benchmark::State& state, HWND magnifier, int x, int y) {
    int dx = 1;
    for (auto _ : state) {
        POINT p{x + dx, y};
        state.PauseTiming();
        // What the last frame left on the queue goes, as the message loop
        // would take it: left there, it makes every later wait for the
        // server's answer scan a longer queue.
        pump();
        SetCursorPos(p.x, p.y);
        ScreenToClient(magnifier, &p);
        state.ResumeTiming();
        SendMessageA(magnifier, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
        dw::user::flush_presents();
        dx = -dx;
    }
}

void MagnifierMove(benchmark::State& state) {
    Desk* d = desk();
    if (!d) {
        state.SkipWithError("Xvfb cannot start");
        return;
    }
    CPickerDlg& dlg = *d->dlg;
    SetCursorPos(kPatches.left + 100, kPatches.top + 50);
    set_box(dlg, IDC_MAGNIFY, true);
    set_box(dlg, IDC_PICK, true);
    HWND magnifier = dlg.m_magnifier.GetSafeHwnd();
    move_back_and_forth(state, magnifier, kPatches.left + 100, kPatches.top + 50);
    set_box(dlg, IDC_PICK, false);
    set_box(dlg, IDC_MAGNIFY, false);
}
BENCHMARK(MagnifierMove)->Unit(benchmark::kMicrosecond);

void MagnifierSize(benchmark::State& state) {
    Desk* d = desk();
    if (!d) {
        state.SkipWithError("Xvfb cannot start");
        return;
    }
    CPickerDlg& dlg = *d->dlg;
    const int size = static_cast<int>(state.range(0));
    // The window takes its size when it is made: a new one for each size.
    set_box(dlg, IDC_PICK, false);
    if (::IsWindow(dlg.m_magnifier.GetSafeHwnd()))
        dlg.m_magnifier.DestroyWindow();
    const int saved_size = dlg.m_nSize, saved_pixels = dlg.m_nPixels;
    dlg.m_nSize = size;
    dlg.m_nPixels = 15;
    // Far enough from every edge for the largest window.
    const int x = 300, y = 600;
    SetCursorPos(x, y);
    set_box(dlg, IDC_MAGNIFY, true);
    set_box(dlg, IDC_PICK, true);
    HWND magnifier = dlg.m_magnifier.GetSafeHwnd();
    RECT r{};
    ::GetWindowRect(magnifier, &r);
    move_back_and_forth(state, magnifier, x, y);
    if (r.right - r.left != size)
        state.SkipWithError("the magnifier has not got the size asked for");
    state.counters["pixels"] = static_cast<double>(size) * size;
    set_box(dlg, IDC_PICK, false);
    set_box(dlg, IDC_MAGNIFY, false);
    dlg.m_magnifier.DestroyWindow();
    dlg.m_nSize = saved_size;
    dlg.m_nPixels = saved_pixels;
}
BENCHMARK(MagnifierSize)
    ->ArgName("size")
    ->Arg(10)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Arg(150)
    ->Arg(200)
    ->Arg(250)
    ->Arg(300)
    ->Arg(350)
    ->Arg(400)
    ->Unit(benchmark::kMicrosecond);

void MagnifierShow(benchmark::State& state) {
    Desk* d = desk();
    if (!d) {
        state.SkipWithError("Xvfb cannot start");
        return;
    }
    CPickerDlg& dlg = *d->dlg;
    const bool prepared = state.range(0) != 0;
    SetCursorPos(kPatches.left + 100, kPatches.top + 50);
    set_box(dlg, IDC_MAGNIFY, true);
    set_box(dlg, IDC_PICK, true);
    for (auto _ : state) {
        state.PauseTiming();
        dlg.m_magnifier.Hide();
        PrepareScreenSnapshot(prepared);
        pump();
        state.ResumeTiming();
        dlg.m_magnifier.Show();
        UpdateWindow(dlg.m_magnifier.GetSafeHwnd());
        dw::user::flush_presents();
    }
    set_box(dlg, IDC_PICK, false);
    set_box(dlg, IDC_MAGNIFY, false);
}
BENCHMARK(MagnifierShow)
    ->ArgName("prepared")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
