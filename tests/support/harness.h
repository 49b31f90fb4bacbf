// In-process test harness on the headless display: create windows, pump
// until idle, inject input, advance the virtual clock (timers fire in
// order), read pixels, and keep a PNG of the screen when a test fails.
#pragma once

#include "display/headless.h"
#include "win32/gdi.h"
#include "win32/user.h"

#include <functional>
#include <string>
#include <vector>

namespace dw::test {

class Harness {
  public:
    // The screen's size and logical DPI; tests never take the host's DPI.
    explicit Harness(int width = 1920, int height = 1080, int dpi = 96);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    display::HeadlessDisplay& display() { return *m_display; }

    // Dispatches every message until none is left (timers not yet due stay).
    // Inside a script step it does nothing: the modal loop that runs the
    // step takes the input itself.
    void pump();
    // Offered every message before pump() dispatches it, as a program's
    // message loop offers it to its windows (a modeless dialog's keyboard
    // navigation): true means it was handled.
    std::function<bool(MSG&)> pretranslate;
    // Moves the virtual clock by ms, pumping at every timer due on the way,
    // so timers fire in their order and as often as they would. Inside a
    // script step it only moves the clock; the modal loop runs what is due.
    void advance(uint64_t ms);

    // Input, each followed by pump() (so, inside a script step, only queued).
    void move_to(int x, int y);
    void click(int x, int y, int button = 1);
    void press(int button = 1);
    void release(int button = 1);
    // A key press and release; ch is the Unicode character it types (0: none).
    void key(unsigned vk, unsigned ch = 0, unsigned modifiers = 0);
    // Types ANSI text, one key per character.
    void type(const std::string& text);
    // Alt+letter, as a mnemonic.
    void alt(char letter);

    // Screen and window pixels as COLORREF (0x00BBGGRR).
    COLORREF screen_pixel(int x, int y);
    COLORREF client_pixel(HWND hwnd, int x, int y);
    // Window rectangle and client area in screen coordinates.
    RECT window_rect(HWND hwnd);
    RECT client_rect_on_screen(HWND hwnd);

    // Steps that run, one per wait, while a modal loop has nothing to do.
    // A modal loop that waits with no step left fails the test and is made
    // to end (WM_QUIT), so a wrong script cannot hang the suite.
    void script(std::vector<std::function<void()>> steps);
    bool script_done() const { return m_steps.empty(); }

    // Writes the screen (or one window) as a PNG under $DW_TEST_OUT.
    std::string save_screen(const std::string& name);
    std::string save_window(HWND hwnd, const std::string& name);

  private:
    void on_idle();
    display::HeadlessDisplay* m_display;
    std::vector<std::function<void()>> m_steps;
    size_t m_next_step = 0;
    bool m_in_step = false;
};

// Writes rgb pixels (0x00RRGGBB) as a PNG; false on failure.
bool write_png(const std::string& path, const uint32_t* pixels, int width, int height, int stride);
// Reads a PNG into 0x00RRGGBB pixels; false on failure.
bool read_png(const std::string& path, std::vector<uint32_t>& pixels, int& width, int& height);
std::string output_dir();
std::string source_dir();

// A window class of the tests whose procedure is a std::function.
HWND create_test_window(const std::string& title, DWORD style, RECT rect, HWND parent = nullptr,
                        std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)> proc = {},
                        DWORD ex_style = 0);

} // namespace dw::test
