// links: dw_display_x11
// The program's start on an Xvfb of its own: from exec to the main window's
// first frame on the screen (its caption read back from the root window), and
// the resident memory once it is up. Each run starts without settings, so the
// window opens with default settings, centred, or with the settings a close
// left (stored), at the same place; in a fresh home, or in one kept from an
// earlier start (whose cache of resolved fonts spares fontconfig); and with
// the tests' fonts (when the build has the tests), so that the machine's font
// set does not weigh in.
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

// Where a start lives: its home, settings and session directory. A home
// that is kept holds the cache of resolved fonts that an earlier start left
// (its settings are removed before each start all the same).
struct Home {
    std::string dir;
    bool kept = false;
};

// One start to the first frame: the time it took, or a negative one.
double start_once(const dw::bench::Xvfb& xvfb, dw::display::Display& screen, uint32_t root,
                  const Home& home, bool stored, long& rss) {
    namespace fs = std::filesystem;
    fs::remove_all(home.dir + "/config");
    fs::create_directories(home.dir + "/config");
    if (stored) {
        fs::create_directories(home.dir + "/config/dyewell/registry");
        std::ofstream(home.dir + "/config/dyewell/registry/HKEY_CURRENT_USER.reg") << kStoredHive;
    }
    fs::create_directories(home.dir + "/run");
    fs::permissions(home.dir + "/run", fs::perms::owner_all);
    const std::string display = "DISPLAY=" + xvfb.name(), home_var = "HOME=" + home.dir,
                      config = "XDG_CONFIG_HOME=" + home.dir + "/config",
                      run = "XDG_RUNTIME_DIR=" + home.dir + "/run";
    std::vector<char*> env{const_cast<char*>(display.c_str()), const_cast<char*>(home_var.c_str()),
                           const_cast<char*>(config.c_str()), const_cast<char*>(run.c_str())};
#ifdef DW_FONTCONFIG_FILE
    env.push_back(const_cast<char*>("FONTCONFIG_FILE=" DW_FONTCONFIG_FILE));
#endif
    env.push_back(nullptr);
    char* argv[] = {const_cast<char*>(DW_DYEWELL), nullptr};
    const auto start = Clock::now();
    pid_t pid = -1;
    if (posix_spawn(&pid, DW_DYEWELL, nullptr, nullptr, argv, env.data()) != 0)
        return -1;
    bool shown = false;
    while (!shown && Clock::now() - start < std::chrono::seconds(5))
        shown = screen.read_pixel({kCaptionX, kCaptionY}) != root;
    const auto elapsed = Clock::now() - start;
    rss = resident_kb(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return shown ? std::chrono::duration<double>(elapsed).count() : -1;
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
    const bool stored = state.range(0) != 0, fonts_known = state.range(1) != 0;
    // The home kept for the starts that find their fonts known, made (and
    // its cache filled, by one start that is not counted) on first use.
    static Home kept;
    long rss = 0;
    if (fonts_known && !kept.kept) {
        char pattern[] = "/tmp/dyewell-bench-home.XXXXXX";
        kept = {mkdtemp(pattern), true};
        std::atexit([] { std::filesystem::remove_all(kept.dir); });
        if (start_once(*xvfb, *screen, root, kept, false, rss) < 0) {
            state.SkipWithError("the main window did not appear");
            return;
        }
    }
    for (auto _ : state) {
        Home fresh;
        if (!fonts_known) {
            char pattern[] = "/tmp/dyewell-bench.XXXXXX";
            fresh = {mkdtemp(pattern), false};
        }
        const double seconds =
            start_once(*xvfb, *screen, root, fonts_known ? kept : fresh, stored, rss);
        if (!fonts_known)
            std::filesystem::remove_all(fresh.dir);
        if (seconds < 0) {
            state.SkipWithError("the main window did not appear");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["rss_kb"] = static_cast<double>(rss);
}
// Ten starts of each kind, reported with their median and spread: without
// and with stored settings, and with a home never seen (fontconfig finds
// the fonts) or one an earlier start used (its cache of resolved fonts holds).
BENCHMARK(StartToFirstFrame)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"stored", "fonts_known"})
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(10)
    ->Unit(benchmark::kMillisecond);

} // namespace
