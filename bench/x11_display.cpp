// links: dw_display_x11
// The X11 backend on X servers of its own (Xvfb, started here and stopped at
// the end; every benchmark is skipped when Xvfb cannot start):
//   FirstFrame      process start to the first frame of a 300x250 surface on
//                   the screen (a child process of this program)
//   ReadPixel       one pixel of the root window
//   Snapshot        the whole screen at 1920x1080 and 3840x2160 read into
//                   the caller's buffer (read_rect)
//   ScreenSnapshot  the same screens and a 7680x4320 one as a snapshot in
//                   the backend's own shared image (snapshot_screen),
//                   prepared ahead as pick mode does (prepared:1) or cold,
//                   each in a new segment (not at 7680x4320: some 0.2 s each)
//   Present         a full present of a 300x250 surface, with MIT-SHM and,
//                   for comparison, on a server without it
// Each runs in repetitions; the report gives the median and the spread.
#include "display/x11.h"

#include <benchmark/benchmark.h>

#include "xvfb.h"
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <signal.h>

#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using dw::display::Display;
using Clock = std::chrono::steady_clock;

struct Server {
    std::unique_ptr<dw::bench::Xvfb> xvfb;
    std::unique_ptr<Display> display;
};

// One server per size and kind, kept for the whole run.
Server* server(int w, int h, bool shm = true) {
    static std::map<std::tuple<int, int, bool>, Server> servers;
    Server& s = servers[{w, h, shm}];
    if (!s.xvfb) {
        s.xvfb = std::make_unique<dw::bench::Xvfb>(w, h, shm);
        if (!s.xvfb->name().empty())
            s.display = dw::display::create_x11_display(s.xvfb->name().c_str());
    }
    return s.display ? &s : nullptr;
}

constexpr uint32_t kColour = 0x00C04020;

// The child of FirstFrame: shows a 300x250 surface and reports on fd once
// its first frame is on the screen (read back from the root window).
int first_frame_child(int fd) {
    auto d = dw::display::create_x11_display(nullptr);
    if (!d)
        return 1;
    dw::display::SurfaceParams p;
    p.rect = {40, 40, 340, 290};
    p.title = "first frame";
    const auto id = d->create_surface(p);
    d->show_surface(id, true);
    d->restack_surface(id, false, dw::display::kNoSurface);
    std::vector<uint32_t> pixels(300 * 250, kColour);
    d->present(id, {pixels.data(), 300, 250, 300}, {0, 0, 300, 250});
    while (d->read_pixel({190, 165}) != kColour) {
    }
    const char c = 1;
    return write(fd, &c, 1) == 1 ? 0 : 1;
}

void FirstFrame(benchmark::State& state) {
    Server* s = server(1920, 1080);
    if (!s) {
        state.SkipWithError("Xvfb cannot start");
        return;
    }
    const std::string display = "DISPLAY=" + s->xvfb->name();
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "DISPLAY=", 8) != 0)
            env.push_back(*e);
    env.push_back(const_cast<char*>(display.c_str()));
    env.push_back(nullptr);
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const std::string fd = std::to_string(fds[1]);
        char* argv[] = {const_cast<char*>("bench_x11_display"), const_cast<char*>("--first-frame"),
                        const_cast<char*>(fd.c_str()), nullptr};
        const auto start = Clock::now();
        pid_t pid = -1;
        if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, env.data()) != 0) {
            state.SkipWithError("cannot start the child");
            return;
        }
        close(fds[1]);
        char c = 0;
        const bool shown = read(fds[0], &c, 1) == 1;
        const auto end = Clock::now();
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!shown) {
            state.SkipWithError("the child showed no frame");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(FirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void ReadPixel(benchmark::State& state) {
    Server* s = server(1920, 1080);
    if (!s) {
        state.SkipWithError("Xvfb cannot start");
        return;
    }
    int x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s->display->read_pixel({x, 500}));
        x = (x + 7) % 1920;
    }
}
BENCHMARK(ReadPixel)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

void Snapshot(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Server* s = server(w, h);
    if (!s) {
        state.SkipWithError("Xvfb cannot start");
        return;
    }
    std::vector<uint32_t> out(static_cast<size_t>(w) * h);
    for (auto _ : state)
        benchmark::DoNotOptimize(s->display->read_rect({0, 0, w, h}, out.data(), w));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(out.size()) * 4);
}
BENCHMARK(Snapshot)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void ScreenSnapshot(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const bool prepared = state.range(2) != 0;
    Server* s = server(w, h);
    if (!s) {
        state.SkipWithError("Xvfb cannot start");
        return;
    }
    Display& d = *s->display;
    d.prepare_snapshots(prepared);
    uint32_t sum = 0;
    for (auto _ : state) {
        auto snapshot = d.snapshot_screen();
        if (!snapshot) {
            state.SkipWithError("no snapshot");
            return;
        }
        // What the magnifier reads of it: one 9 x 9 square.
        for (int y = 500; y < 509; ++y)
            for (int x = 600; x < 609; ++x)
                sum +=
                    snapshot->pixels.pixels[static_cast<size_t>(y) * snapshot->pixels.stride + x];
    }
    benchmark::DoNotOptimize(sum);
    d.prepare_snapshots(false);
}
BENCHMARK(ScreenSnapshot)
    ->ArgNames({"w", "h", "prepared"})
    ->Args({1920, 1080, 1})
    ->Args({1920, 1080, 0})
    ->Args({3840, 2160, 1})
    ->Args({3840, 2160, 0})
    ->Args({7680, 4320, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void Present(benchmark::State& state) {
    Server* s = server(1920, 1080, state.range(0) != 0);
    if (!s) {
        state.SkipWithError("Xvfb cannot start");
        return;
    }
    Display& d = *s->display;
    dw::display::SurfaceParams p;
    p.rect = {100, 100, 400, 350};
    const auto id = d.create_surface(p);
    d.show_surface(id, true);
    std::vector<uint32_t> pixels(300 * 250);
    uint32_t colour = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::fill(pixels.begin(), pixels.end(), colour++ & 0xFFFFFF);
        state.ResumeTiming();
        d.present(id, {pixels.data(), 300, 250, 300}, {0, 0, 300, 250});
    }
    // The last put is finished too: a round trip.
    d.read_pixel({0, 0});
    d.destroy_surface(id);
}
BENCHMARK(Present)
    ->ArgName("shm")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--first-frame") == 0)
        return first_frame_child(std::atoi(argv[2]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
