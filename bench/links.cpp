// links: dw_app dw_framework dw_res_dyewell dw_win32 dw_display_headless_factory
// The About box and its links on the headless display: the box made,
// initialised, painted and destroyed; one hover of a link (the hot look at
// the first move, the plain look at the tick after leaving); and the
// registry's lookup of the browser for web pages from the desktop's files.
#include "app/picker_app.h"
#include "dialogs/about_dlg.h"
#include "display/headless.h"
#include "dyewell_resources.h"
#include "res/resource.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

dw::display::HeadlessDisplay& display() {
    static dw::display::HeadlessDisplay* d = [] {
        auto owned = std::make_unique<dw::display::HeadlessDisplay>();
        auto* raw = owned.get();
        dw::display::set_current(std::move(owned));
        dw::res::register_dyewell_resources(GetModuleHandleA(nullptr));
        benchmark::DoNotOptimize(&theApp); // links the application object in
        return raw;
    }();
    return *d;
}

void pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        if (!AfxGetApp()->PreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
}

class Box : public CAboutDlg {
  public:
    using CAboutDlg::m_linkAuthor;
};

void AboutBoxOpenAndClose(benchmark::State& state) {
    display();
    for (auto _ : state) {
        Box box;
        box.Create(IDD_ABOUTBOX);
        box.ShowWindow(SW_SHOWNORMAL);
        pump();
        box.DestroyWindow();
        pump();
    }
}
BENCHMARK(AboutBoxOpenAndClose);

void LinkHover(benchmark::State& state) {
    auto& d = display();
    Box box;
    box.Create(IDD_ABOUTBOX);
    box.ShowWindow(SW_SHOWNORMAL);
    pump();
    RECT r{};
    box.m_linkAuthor.GetWindowRect(&r);
    const dw::display::Point on{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    const dw::display::Point off{r.left - 20, r.top - 20};
    // The hot look selects the underlined font: the pointer must get there.
    const HFONT plain = box.m_linkAuthor.GetFont()->operator HFONT();
    d.inject_pointer_move(on);
    pump();
    if (box.m_linkAuthor.GetFont()->operator HFONT() == plain)
        state.SkipWithError("the pointer does not reach the link");
    for (auto _ : state) {
        d.inject_pointer_move(on);
        pump();
        d.inject_pointer_move(off);
        d.advance(100);
        pump();
    }
    box.DestroyWindow();
    pump();
}
BENCHMARK(LinkHover);

void BrowserLookup(benchmark::State& state) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("dw-bench-links-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "config");
    std::filesystem::create_directories(dir / "data/applications");
    std::ofstream(dir / "config/mimeapps.list")
        << "[Default Applications]\ntext/html=quill.desktop\n";
    std::ofstream(dir / "data/applications/quill.desktop")
        << "[Desktop Entry]\nType=Application\nName=Quill\nExec=quill-browser --new-tab %u\n";
    ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    ::setenv("XDG_CONFIG_DIRS", (dir / "etc").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (dir / "share").c_str(), 1);
    for (auto _ : state) {
        char value[MAX_PATH];
        LONG size = sizeof value;
        RegQueryValueA(HKEY_CLASSES_ROOT, ".htm", value, &size);
        size = sizeof value;
        RegQueryValueA(HKEY_CLASSES_ROOT, "quill.desktop\\shell\\open\\command", value, &size);
        benchmark::DoNotOptimize(value);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BrowserLookup);

} // namespace
