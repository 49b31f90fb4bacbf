/*
 * Runs window code inside the test process against a headless display with a virtual clock. The
 * harness installs the display, and input calls queue events there and then pump the message
 * queue. When a modal loop waits, the display's idle hook runs the next script step instead;
 * during a step pumping is off, because the modal loop is the one taking messages. Test windows
 * share one class whose procedure looks up a handler by window handle. Environment changes have to
 * come before the display is made, and the destructor must unhook itself before the object goes
 * away.
 */
#include "harness.h"

#include "win32/internal/cp1252.h"
#include "win32/internal/session.h"
#include "win32/internal/testing.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

namespace dw::test {

namespace {

// Registration and creation both use this name together with instance value 1; the two must agree
// for the class to be found.
constexpr const char* kTestClass = "DwTestWindow";

// A function-local static is built on first use, so the table exists whenever the first message
// arrives.
std::map<HWND, std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>>& procs() {
    static std::map<HWND, std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>> p;
    return p;
}
// Holds the handler of the window being created. Messages arrive while CreateWindowExA is still
// running, before the caller has a handle to file the handler under.
std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)> g_pending_proc;

LRESULT CALLBACK test_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto it = procs().find(hwnd);
    // An unknown window adopts the waiting handler on its first message, so the handler sees
    // creation from the start. The adoption happens before the handler runs, so a child that it
    // creates cannot take the same one.
    if (it == procs().end() && g_pending_proc) {
        it = procs().emplace(hwnd, std::move(g_pending_proc)).first;
        // A moved-from std::function has an unspecified state, so it is emptied explicitly.
        g_pending_proc = nullptr;
    }
    LRESULT r = 0;
    if (it != procs().end() && it->second) {
        auto proc = it->second; // the handler may replace itself
        r = proc(hwnd, msg, wp, lp);
    } else {
        r = DefWindowProcA(hwnd, msg, wp, lp);
    }
    // WM_NCDESTROY is a window's last message, so the entry goes after the handler has seen it. A
    // later window that gets the same handle value then starts without the old handler.
    if (msg == WM_NCDESTROY)
        procs().erase(hwnd);
    return r;
}

void register_test_class() {
    static bool done = false;
    if (done)
        return;
    WNDCLASSA wc{};
    wc.lpfnWndProc = test_proc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // A system colour used as a class brush is passed as its index plus one, so that index 0 does
    // not look like no brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kTestClass;
    wc.hInstance = reinterpret_cast<HINSTANCE>(1);
    RegisterClassA(&wc);
    done = true;
}

// Makes a test name usable as a file name: "Suite.Case/0.failed" becomes "Suite.Case_0.failed", so
// the slash of a parameterised test opens no subdirectory. The cast matters because isalnum is
// undefined for negative char values.
std::string sanitize(std::string s) {
    for (char& c : s)
        if (!isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.')
            c = '_';
    return s;
}

} // namespace

// An empty DW_TEST_OUT counts as unset. The directory is made on every call, and a failure goes
// into ec rather than being thrown.
std::string output_dir() {
    const char* d = std::getenv("DW_TEST_OUT");
    std::string dir = d && *d ? d : DW_TEST_OUT_DEFAULT;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

std::string source_dir() {
    const char* d = std::getenv("DW_SOURCE_DIR");
    return d && *d ? d : DW_SOURCE_DIR_DEFAULT;
}

namespace {
// Each test program gets a desktop session and a configuration of its own,
// so that tests running in parallel never see each other's windows,
// mutexes or settings, and none touches the user's own.
void isolate_process() {
    // The environment belongs to the whole process, so this runs once, however many harnesses the
    // program creates.
    static bool done = false;
    if (done)
        return;
    done = true;
    // Static because mkdtemp writes the final name into this array and the exit handler, which
    // captures nothing, reads it again to delete the tree.
    static char pattern[] = "/tmp/dw-test.XXXXXX";
    if (const char* dir = mkdtemp(pattern)) {
        const std::string base = dir;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(pattern, ec);
        });
        std::filesystem::create_directories(base + "/runtime");
        std::filesystem::create_directories(base + "/config");
        // The runtime directory must be accessible to its owner alone (mode 0700), as the XDG
        // rules ask.
        std::filesystem::permissions(base + "/runtime", std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", (base + "/runtime").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 1);
    }
    // The desktop is the headless one, whatever session the host runs: pick
    // mode reads its screen, and nothing reaches the host's session bus.
    for (const char* name :
         {"WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "DYEWELL_PICKER", "DBUS_SESSION_BUS_ADDRESS"})
        unsetenv(name);
}
} // namespace

Harness::Harness(int width, int height, int dpi) {
    isolate_process();
    // The raw pointer is taken before ownership moves to set_current; m_display is valid only as
    // long as that display stays the current one.
    auto d = std::make_unique<display::HeadlessDisplay>(width, height, dpi);
    m_display = d.get();
    display::set_current(std::move(d));
    m_display->set_idle_hook([this] { on_idle(); });
}

Harness::~Harness() {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    // The picture has to be taken before the windows are destroyed, or it would not show what
    // failed.
    if (info && testing::Test::HasFailure())
        save_screen(std::string(info->test_suite_name()) + "." + info->name() + ".failed");
    std::vector<HWND> windows;
    for (HWND h : user::local_top_level_windows())
        windows.push_back(h);
    // Works on a copy of the handles and tests each one, since destroying a window also destroys
    // those it owns.
    for (HWND h : windows)
        if (IsWindow(h))
            DestroyWindow(h);
    m_steps.clear();
    // Drain what the destruction posted, with no hook to run any more.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    m_display->set_idle_hook(nullptr);
}

void Harness::pump() {
    if (m_in_step)
        return;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // PeekMessageA returns true for WM_QUIT as well; skipping it keeps a leftover quit from
        // ending the pump before the queue is empty.
        if (msg.message == WM_QUIT)
            continue;
        if (pretranslate && pretranslate(msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    user::flush_presents();
}

// Jumps from timer to timer. With one 30 ms timer and ms = 100 the clock moves 30, 30, 30 and 10,
// pumping after each step; with no timer it moves 100 at once.
void Harness::advance(uint64_t ms) {
    if (m_in_step) {
        m_display->advance(ms);
        return;
    }
    const uint64_t end = m_display->now_ms() + ms;
    // Messages already queued are handled at the old time, so timers they start count from there.
    pump();
    while (m_display->now_ms() < end) {
        int next = user::ms_until_next_timer();
        uint64_t step = end - m_display->now_ms();
        // A negative value means no timer is pending. One that is already due gives 0, which is
        // raised to 1 so that the clock moves and the loop ends.
        if (next >= 0)
            step = std::min<uint64_t>(step, std::max(next, 1));
        m_display->advance(step);
        pump();
    }
}

void Harness::move_to(int x, int y) {
    m_display->inject_pointer_move({x, y});
    pump();
}

void Harness::press(int button) {
    m_display->inject_button(button, true);
    pump();
}

void Harness::release(int button) {
    m_display->inject_button(button, false);
    pump();
}

// Press and release are both queued before pumping, so a handler that enters its own loop on the
// press finds the release waiting. After press() alone, a script step has to supply it.
void Harness::click(int x, int y, int button) {
    m_display->inject_pointer_move({x, y});
    m_display->inject_button(button, true);
    m_display->inject_button(button, false);
    pump();
}

void Harness::key(unsigned vk, unsigned ch, unsigned modifiers) {
    // Modifier keys go down before the key and up after it, as on a keyboard.
    static const std::pair<unsigned, unsigned> kModifierKeys[] = {
        {display::kModControl, VK_CONTROL},
        {display::kModAlt, VK_MENU},
        {display::kModShift, VK_SHIFT}};
    // Modifiers already down are left alone: with Shift held and Control asked for, only Control
    // is pressed and released around the key.
    const unsigned old = m_display->modifiers();
    unsigned held = old;
    for (auto [bit, mod_vk] : kModifierKeys)
        if ((modifiers & bit) && !(held & bit)) {
            held |= bit;
            // The state changes before the key event goes in, so a modifier's press is sent with
            // its bit set and, below, its release with the bit cleared.
            m_display->set_modifiers(held);
            m_display->inject_key(mod_vk, 0, true);
        }
    m_display->inject_key(vk, ch, true);
    // The release carries no character, so ch is typed once.
    m_display->inject_key(vk, 0, false);
    for (auto [bit, mod_vk] : kModifierKeys)
        if ((held & bit) && !(old & bit)) {
            held &= ~bit;
            m_display->set_modifiers(held);
            m_display->inject_key(mod_vk, 0, false);
        }
    pump();
}

void Harness::type(const std::string& text) {
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        unsigned vk = u;
        unsigned mods = 0;
        // Letter keys use the upper-case ASCII code, so 'a' (0x61) becomes key 0x41 without Shift
        // and 'A' the same key with Shift.
        if (u >= 'a' && u <= 'z')
            vk = u - 'a' + 'A';
        else if (u >= 'A' && u <= 'Z')
            mods = display::kModShift;
        else if (u >= '0' && u <= '9')
            vk = u;
        else if (u == ' ')
            vk = VK_SPACE;
        else
            vk = 0xBA; // a punctuation key (VK_OEM_1); the character is what counts
        // The byte is read as code page 1252, so 0x80 types U+20AC, the euro sign.
        key(vk, dw::cp1252::to_unicode(u), mods);
    }
}

// Either case gives the same input: 'F' and 'f' both send key 0x46 with the character 'f' while
// Alt is down.
void Harness::alt(char letter) {
    unsigned vk = static_cast<unsigned>(toupper(static_cast<unsigned char>(letter)));
    key(vk, static_cast<unsigned>(tolower(static_cast<unsigned char>(letter))), display::kModAlt);
}

COLORREF Harness::screen_pixel(int x, int y) {
    user::flush_presents();
    uint32_t p = m_display->read_pixel({x, y});
    // Swaps red and blue, as the display keeps 0x00RRGGBB: 0x112233 comes back as 0x332211.
    return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

COLORREF Harness::client_pixel(HWND hwnd, int x, int y) {
    HDC dc = GetDC(hwnd);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return c;
}

RECT Harness::window_rect(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

RECT Harness::client_rect_on_screen(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    POINT o{0, 0};
    ClientToScreen(hwnd, &o);
    OffsetRect(&r, o.x, o.y);
    return r;
}

// Replaces whatever steps are left of an earlier script and starts from the first.
void Harness::script(std::vector<std::function<void()>> steps) {
    m_steps = std::move(steps);
    m_next_step = 0;
}

void Harness::on_idle() {
    if (m_next_step < m_steps.size()) {
        // Copied out because the list may be cleared just below, or replaced by the step itself.
        // Clearing it before the last step runs means that script_done() is already true during
        // that step and that the step can install a new script.
        auto step = m_steps[m_next_step++];
        if (m_next_step == m_steps.size()) {
            m_steps.clear();
            m_next_step = 0;
        }
        m_in_step = true;
        step();
        m_in_step = false;
        return;
    }
    ADD_FAILURE() << "a modal loop waits for input and the test's script has no step left";
    PostQuitMessage(1);
}

std::string Harness::save_screen(const std::string& name) {
    user::flush_presents();
    std::vector<uint32_t> pixels = m_display->screen_pixels();
    std::string path = output_dir() + "/" + sanitize(name) + ".png";
    write_png(path, pixels.data(), m_display->width(), m_display->height(), m_display->width());
    return path;
}

std::string Harness::save_window(HWND hwnd, const std::string& name) {
    RECT r = window_rect(hwnd);
    const int w = r.right - r.left, h = r.bottom - r.top;
    // The clamp keeps a negative size from turning into a huge allocation; write_png then refuses
    // the empty picture.
    std::vector<uint32_t> pixels(static_cast<size_t>(std::max(w, 0)) * std::max(h, 0));
    user::flush_presents();
    m_display->read_rect({r.left, r.top, r.right, r.bottom}, pixels.data(), w);
    std::string path = output_dir() + "/" + sanitize(name) + ".png";
    write_png(path, pixels.data(), w, h, w);
    return path;
}

// The stride counts pixels, not bytes, and may exceed the width when rows have padding.
bool write_png(const std::string& path, const uint32_t* pixels, int width, int height, int stride) {
    if (width <= 0 || height <= 0)
        return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    // libpng reports errors by jumping back to this setjmp, which then returns nonzero. The block
    // is skipped, ok stays false and the cleanup below still runs.
    if (png && info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, f);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::vector<png_byte> row(static_cast<size_t>(width) * 3);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                uint32_t p = pixels[static_cast<size_t>(y) * stride + x];
                row[x * 3] = (p >> 16) & 0xFF;
                row[x * 3 + 1] = (p >> 8) & 0xFF;
                row[x * 3 + 2] = p & 0xFF;
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return ok;
}

bool read_png(const std::string& path, std::vector<uint32_t>& pixels, int& width, int& height) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    if (png && info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, f);
        png_read_info(png, info);
        // These conversions bring 16-bit, palette, grey and alpha images to the three bytes per
        // pixel that the loop below indexes.
        png_set_strip_16(png);
        png_set_palette_to_rgb(png);
        png_set_gray_to_rgb(png);
        png_set_strip_alpha(png);
        // Has to follow the conversions and precede png_get_rowbytes, which otherwise reports the
        // row size of the file's own format.
        png_read_update_info(png, info);
        width = static_cast<int>(png_get_image_width(png, info));
        height = static_cast<int>(png_get_image_height(png, info));
        std::vector<png_byte> row(png_get_rowbytes(png, info));
        pixels.assign(static_cast<size_t>(width) * height, 0);
        for (int y = 0; y < height; ++y) {
            png_read_row(png, row.data(), nullptr);
            for (int x = 0; x < width; ++x)
                pixels[static_cast<size_t>(y) * width + x] =
                    (uint32_t{row[x * 3]} << 16) | (uint32_t{row[x * 3 + 1]} << 8) | row[x * 3 + 2];
        }
        ok = true;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return ok;
}

HWND create_test_window(const std::string& title, DWORD style, RECT rect, HWND parent,
                        std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)> proc, DWORD ex_style) {
    register_test_class();
    g_pending_proc = std::move(proc);
    HWND h = CreateWindowExA(ex_style, kTestClass, title.c_str(), style, rect.left, rect.top,
                             rect.right - rect.left, rect.bottom - rect.top, parent, nullptr,
                             reinterpret_cast<HINSTANCE>(1), nullptr);
    // Drops the handler if no message claimed it, as when creation fails early, so that the next
    // window cannot adopt it.
    g_pending_proc = nullptr;
    return h;
}

} // namespace dw::test
