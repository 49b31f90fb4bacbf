// links: dw_win32 dw_display_headless_factory
// The window system's own costs: a SendMessage round trip, and posting and
// dispatching a message through the queue.
#include "win32/user.h"
#include "display/headless.h"
#include "win32/gdi.h"

#include <benchmark/benchmark.h>

namespace {

LRESULT CALLBACK bench_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_USER)
        return static_cast<LRESULT>(wp + 1);
    return DefWindowProcA(hwnd, msg, wp, lp);
}

HWND bench_window() {
    // Built on the first call only, so both benchmarks share one window, and its creation falls
    // before their timed loops.
    static HWND hwnd = [] {
        dw::display::set_current(std::make_unique<dw::display::HeadlessDisplay>());
        WNDCLASSA wc{};
        wc.lpfnWndProc = bench_proc;
        wc.lpszClassName = "BenchWindow";
        wc.hInstance = reinterpret_cast<HINSTANCE>(1);
        RegisterClassA(&wc);
        return CreateWindowExA(0, "BenchWindow", "bench", WS_POPUP, 0, 0, 300, 250, nullptr,
                               nullptr, reinterpret_cast<HINSTANCE>(1), nullptr);
    }();
    return hwnd;
}

void SendMessageRoundTrip(benchmark::State& state) {
    HWND hwnd = bench_window();
    WPARAM i = 0;
    // Each reply becomes the next wParam, and bench_proc adds one to it: 0 gives 1, 1 gives 2.
    // Every send thus depends on the one before it.
    for (auto _ : state)
        benchmark::DoNotOptimize(i = static_cast<WPARAM>(SendMessageA(hwnd, WM_USER, i, 0)));
}
BENCHMARK(SendMessageRoundTrip);

void PostAndDispatch(benchmark::State& state) {
    HWND hwnd = bench_window();
    MSG msg;
    for (auto _ : state) {
        PostMessageA(hwnd, WM_USER, 1, 0);
        // A null window accepts a message for any window of this thread. PM_REMOVE takes it off
        // the queue, which would otherwise grow by one message per iteration.
        PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
        benchmark::DoNotOptimize(DispatchMessageA(&msg));
    }
}
BENCHMARK(PostAndDispatch);

} // namespace
