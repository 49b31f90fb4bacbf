// links: dw_display_x11
// The program's start on an Xvfb of its own: from exec to the main window's
// first frame on the screen (its caption read back from the root window), and
// the resident memory once it is up. Each run has a fresh home, so the window
// opens with default settings, centred, or with the settings a close left
// (stored), at the same place; and the tests' fonts (when the build has the
// tests), so that the machine's font set does not weigh in.
#include "display/x11.h"
#include "xvfb.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#ifndef DW_DYEWELL
#define DW_DYEWELL "dyewell"
#endif

namespace {

using Clock = std::chrono::steady_clock;

// The caption's left end of the centred 287 x 249 window on 1024 x 768:
// active-caption navy there, the plain root everywhere before.
constexpr int kScreenW = 1024, kScreenH = 768, kWindowW = 287, kWindowH = 249;
constexpr int kCaptionX = kScreenW / 2 - kWindowW / 2 + 30,
              kCaptionY = kScreenH / 2 - kWindowH / 2 + 10;

// What a close of a centred window with every option changed leaves.
const char kStoredHive[] = R"hive(REGEDIT4

[HKEY_CURRENT_USER\Software\Quillmoor\Dyewell\Settings]
"bForeground"=dword:00000001
"bHexadecimal"=dword:00000001
"bMagnify"=dword:00000001
"bOnTop"=dword:00000000
"bText"=dword:00000000
"bTextType"=dword:00000001
"bWebSafe"=dword:00000001
"Font"=hex:ed,ff,ff,ff,00,00,00,00,00,00,00,00,00,00,00,00,bc,02,00,00,00,00,\
  00,00,00,00,00,00,4c,69,62,65,72,61,74,69,6f,6e,20,53,65,72,69,66,00,00,00,\
  00,00,00,00,00,00,00,00,00,00,00,00,00
"nGraphic"=dword:00000002
"nHeight"=dword:00000021
"nLeft"=dword:00000171
"nPixels"=dword:0000000f
"nSize"=dword:000000b4
"nTop"=dword:00000104
"nWidth"=dword:00000078
"szDecFormat"="rgb(%r, %g, %b)"
"szHexFormat"="#%02R%02G%02B"
"szSampleText"="Quillmoor"
)hive";

long resident_kb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        status.ignore(1 << 12, '\n');
    }
    return -1;
}

void StartToFirstFrame(benchmark::State& state) {
    static auto xvfb = std::make_unique<dw::bench::Xvfb>(kScreenW, kScreenH, true);
    if (xvfb->name().empty()) {
        state.SkipWithError("Xvfb cannot start");
        return;
    }
    auto screen = dw::display::create_x11_display(xvfb->name().c_str());
    if (!screen) {
        state.SkipWithError("no connection to Xvfb");
        return;
    }
    const uint32_t root = screen->read_pixel({kCaptionX, kCaptionY});
    long rss = 0;
    for (auto _ : state) {
        char dir_pattern[] = "/tmp/dyewell-bench.XXXXXX";
        const std::string dir = mkdtemp(dir_pattern);
        std::filesystem::create_directories(dir + "/config");
        if (state.range(0)) {
            std::filesystem::create_directories(dir + "/config/dyewell/registry");
            std::ofstream(dir + "/config/dyewell/registry/HKEY_CURRENT_USER.reg") << kStoredHive;
        }
        std::filesystem::create_directories(dir + "/run");
        std::filesystem::permissions(dir + "/run", std::filesystem::perms::owner_all);
        const std::string display = "DISPLAY=" + xvfb->name(), home = "HOME=" + dir,
                          config = "XDG_CONFIG_HOME=" + dir + "/config",
                          run = "XDG_RUNTIME_DIR=" + dir + "/run";
        std::vector<char*> env{const_cast<char*>(display.c_str()), const_cast<char*>(home.c_str()),
                               const_cast<char*>(config.c_str()), const_cast<char*>(run.c_str())};
#ifdef DW_FONTCONFIG_FILE
        env.push_back(const_cast<char*>("FONTCONFIG_FILE=" DW_FONTCONFIG_FILE));
#endif
        env.push_back(nullptr);
        char* argv[] = {const_cast<char*>(DW_DYEWELL), nullptr};
        const auto start = Clock::now();
        pid_t pid = -1;
        if (posix_spawn(&pid, DW_DYEWELL, nullptr, nullptr, argv, env.data()) != 0) {
            state.SkipWithError("cannot start " DW_DYEWELL);
            break;
        }
        bool shown = false;
        while (!shown && Clock::now() - start < std::chrono::seconds(5))
            shown = screen->read_pixel({kCaptionX, kCaptionY}) != root;
        const auto elapsed = Clock::now() - start;
        rss = resident_kb(pid);
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        std::filesystem::remove_all(dir);
        if (!shown) {
            state.SkipWithError("the main window did not appear");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
    }
    state.counters["rss_kb"] = static_cast<double>(rss);
}
// Ten starts of each kind, reported with their median and spread.
BENCHMARK(StartToFirstFrame)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("stored")
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(10)
    ->Unit(benchmark::kMillisecond);

} // namespace
