// links: dw_app dw_framework dw_res_dyewell dw_win32 dw_display_x11_factory
// A pointer motion over the main window on an Xvfb of its own (1024 x 768,
// started here; every benchmark is skipped when Xvfb cannot start), from
// the X event to the dispatched mouse message, through the X11 backend, the
// window system's hit tests and the program's own message handling:
//   Motion/over:caption  over the caption (the frame's hit test, which asks
//                        for the system metrics)
//   Motion/over:client   over the dialog between its controls
//   Motion/over:slider   over a slider (a child's hit test)
// The pointer is moved by a second connection, as the user's hand. The time
// reported is the CPU this thread spends from the motion's arrival to the
// dispatched message (the CPU column adds the hand's share); the counter
// round_trips is the requests per motion that waited for the server's reply
// (Xlib's _XReply, counted here), which should be none: every value a
// motion needs is known already.
#include "app/picker_app.h"
#include "display/x11.h"
#include "dyewell_resources.h"
#include "main/picker_dlg.h"
#include "res/resource.h"
#include "win32/internal/testing.h"
#include "xvfb.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <ctime>
#include <dlfcn.h>
#include <memory>

namespace {

// The user's hand: a connection of its own that moves the pointer. Its own
// requests' replies do not count.
std::unique_ptr<dw::display::Display> g_hand;
bool g_in_hand = false;
std::atomic<long> g_round_trips{0};

} // namespace

// Every request of Xlib that waits for a reply waits here (Xlib's own
// function, interposed; its display is an Xlib type this file need not know).
struct _XDisplay;
extern "C" int _XReply(_XDisplay* dpy, void* reply, int extra, int discard) {
    using Fn = int (*)(_XDisplay*, void*, int, int);
    static const Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "_XReply"));
    if (!g_in_hand)
        ++g_round_trips;
    return real(dpy, reply, extra, discard);
}

namespace {

constexpr int kScreenW = 1024, kScreenH = 768;

struct Desk {
    CPickerDlg* dlg = nullptr;
    RECT window{};
};

Desk* desk() {
    static dw::bench::Xvfb xvfb(kScreenW, kScreenH, true);
    static Desk* d = [] {
        auto* desk = new Desk;
        if (xvfb.name().empty())
            return desk;
        auto display = dw::display::create_x11_display(xvfb.name().c_str());
        g_hand = dw::display::create_x11_display(xvfb.name().c_str());
        if (!display || !g_hand)
            return desk;
        dw::display::set_current(std::move(display));
        dw::res::register_dyewell_resources(GetModuleHandleA(nullptr));
        benchmark::DoNotOptimize(&theApp); // links the application object in
        desk->dlg = new CPickerDlg;
        desk->dlg->Create(IDD_DYEWELL_DIALOG);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        dw::user::flush_presents();
        GetWindowRect(desk->dlg->GetSafeHwnd(), &desk->window);
        return desk;
    }();
    return d->dlg ? d : nullptr;
}

// The CPU this thread has used: the program's share of a motion, without
// the second connection's (the hand's).
double thread_cpu_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Runs the program's loop, as its modal loop does, until the motion's
// mouse message has been dispatched.
void until_motion(CPickerDlg& dlg) {
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        if (!dlg.PreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE)
            return;
    }
}

void Motion(benchmark::State& state) {
    Desk* d = desk();
    if (!d) {
        state.SkipWithError("Xvfb cannot start");
        return;
    }
    // Points in the window: the caption, the dialog's face right of the
    // sliders' fields, the red slider's channel.
    static constexpr POINT kOver[] = {{100, 10}, {120, 150}, {22, 60}};
    const POINT at = kOver[state.range(0)];
    const int x = d->window.left + at.x, y = d->window.top + at.y;
    // The hand's move, and its question that the server answers after it
    // has sent the motion to the program's connection: what follows is the
    // program's own work, not the time the scheduler takes to wake it.
    auto move_hand = [](int hx, int hy) {
        g_in_hand = true;
        g_hand->warp_pointer({hx, hy});
        g_hand->pointer_position();
        g_in_hand = false;
    };
    int step = 0;
    move_hand(x, y);
    until_motion(*d->dlg);
    g_round_trips = 0;
    for (auto _ : state) {
        step ^= 1;
        move_hand(x + step, y);
        const double start = thread_cpu_seconds();
        until_motion(*d->dlg);
        state.SetIterationTime(thread_cpu_seconds() - start);
    }
    state.counters["round_trips"] = benchmark::Counter(static_cast<double>(g_round_trips.load()),
                                                       benchmark::Counter::kAvgIterations);
}
BENCHMARK(Motion)
    ->DenseRange(0, 2)
    ->ArgName("over(0=caption,1=client,2=slider)")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
