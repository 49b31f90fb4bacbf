#include "session_test.h"

#include "display/headless.h"

namespace dw::test {

namespace {

std::map<HWND, Proc>& procs() {
    static std::map<HWND, Proc> p;
    return p;
}
Proc* g_creating = nullptr;

LRESULT CALLBACK dispatch(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto it = procs().find(hwnd);
    if (it == procs().end() && g_creating)
        it = procs().emplace(hwnd, *g_creating).first;
    if (it != procs().end() && it->second)
        if (LRESULT r = it->second(hwnd, msg, wp, lp))
            return r;
    return DefWindowProcA(hwnd, msg, wp, lp);
}

// The session of this test program lives in a private runtime directory,
// set before anything can join a session.
struct SessionEnvironment {
    TempDir dir;
    SessionEnvironment() {
        ::setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
        ::unsetenv("DISPLAY");
    }
};
SessionEnvironment g_environment;

} // namespace

HWND make_window(const char* title, Proc proc) {
    static const bool registered = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = dispatch;
        wc.lpszClassName = "SessionTestWindow";
        return RegisterClassA(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    g_creating = &proc;
    HWND h = CreateWindowExA(0, "SessionTestWindow", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10,
                             10, 200, 100, nullptr, nullptr, nullptr, nullptr);
    g_creating = nullptr;
    return h;
}

void run_message_loop() {
    // A child serves other processes: it waits for them for real.
    dynamic_cast<display::HeadlessDisplay&>(display::current()).set_block_on_fds(true);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

} // namespace dw::test
