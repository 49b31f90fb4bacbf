// A desktop of the test's own for the links: its programs come first on
// PATH (nothing else is there), its XDG directories hold the associations,
// and the opener and the browser are stand-ins that record the arguments
// they were started with.
#pragma once

#include "../../unit/kernel/kernel_test.h"
#include "harness.h"

#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

class LinkDesktop {
  public:
    LinkDesktop() {
        std::filesystem::create_directories(m_dir / "bin");
        std::filesystem::create_directories(m_dir / "config");
    }

    std::string path(const std::string& name) const { return m_dir / name; }

    // xdg-open: writes the arguments of its call, one a line, and exits
    // with the code; the opener's wait sees that code.
    void set_opener(int exit_code) {
        script("bin/xdg-open", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                                   path("opener.log") + "'\nexit " + std::to_string(exit_code));
        std::filesystem::remove(path("opener.log"));
    }
    void remove_opener() { std::filesystem::remove(path("bin/xdg-open")); }
    // The arguments of the opener's last call; none when it was not called.
    std::vector<std::string> opener_args() {
        auto args = lines(dw::test::read_file(path("opener.log")));
        std::filesystem::remove(path("opener.log"));
        return args;
    }

    // The default application for web pages: an entry whose Exec line is
    // exec, where "quill-browser" is a program on PATH that writes its
    // arguments into a FIFO.
    void set_browser(const std::string& exec) {
        const std::string fifo = path("browser.fifo");
        std::filesystem::remove(fifo);
        ::mkfifo(fifo.c_str(), 0600);
        script("bin/quill-browser",
               "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + fifo + "'");
        write("config/mimeapps.list", "[Default Applications]\ntext/html=quill.desktop\n");
        write("data/applications/quill.desktop",
              "[Desktop Entry]\nType=Application\nName=Quill\nExec=" + exec + "\n");
    }
    // What the browser was started with; waits for it (a browser that never
    // comes ends the test program after a minute rather than hang it).
    std::vector<std::string> browser_args() {
        ::alarm(60);
        const std::string text = dw::test::read_file(path("browser.fifo"));
        ::alarm(0);
        return lines(text);
    }

    void write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
        dw::test::write_file(path(name), text);
    }

  private:
    void script(const std::string& name, const std::string& body) {
        write(name, "#!/bin/sh\n" + body + "\n");
        ::chmod(path(name).c_str(), 0755);
    }
    static std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> out;
        for (size_t start = 0; start < text.size();) {
            const size_t end = text.find('\n', start);
            out.push_back(text.substr(start, end - start));
            start = end == std::string::npos ? text.size() : end + 1;
        }
        return out;
    }

    dw::test::TempDir m_dir;
    dw::test::ScopedEnv m_path{"PATH", m_dir / "bin"};
    dw::test::ScopedEnv m_config{"XDG_CONFIG_HOME", m_dir / "config"};
    dw::test::ScopedEnv m_config_dirs{"XDG_CONFIG_DIRS", m_dir / "etc"};
    dw::test::ScopedEnv m_data{"XDG_DATA_HOME", m_dir / "data"};
    dw::test::ScopedEnv m_data_dirs{"XDG_DATA_DIRS", m_dir / "share"};
    dw::test::ScopedEnv m_desktop{"XDG_CURRENT_DESKTOP", std::nullopt};
};

// How a window's client area looks in one colour: how many pixels have it,
// and whether one row is nearly all of it (an underline).
struct Look {
    int pixels = 0;
    bool underlined = false;
};

inline Look look_of(HWND window, COLORREF colour) {
    RECT r{};
    GetClientRect(window, &r);
    HDC dc = GetDC(window);
    Look look;
    for (int y = 0; y < r.bottom; ++y) {
        int row = 0;
        for (int x = 0; x < r.right; ++x)
            row += GetPixel(dc, x, y) == colour;
        look.pixels += row;
        look.underlined |= r.right > 0 && row * 10 >= r.right * 9;
    }
    ReleaseDC(window, dc);
    return look;
}

// The text of the tooltip that shows, or "" when none does.
inline std::string showing_tip() {
    std::string text;
    EnumWindows(
        [](HWND hwnd, LPARAM out) -> BOOL {
            char cls[32] = "";
            GetClassNameA(hwnd, cls, sizeof cls);
            if (std::string(cls) != "tooltips_class32" || !IsWindowVisible(hwnd))
                return TRUE;
            char buffer[256] = "";
            GetWindowTextA(hwnd, buffer, sizeof buffer);
            *reinterpret_cast<std::string*>(out) = buffer;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&text));
    return text;
}

// The text of a message box: its "Static" child with text.
inline std::string box_text(HWND box) {
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char cls[32] = "", text[512] = "";
        GetClassNameA(c, cls, sizeof cls);
        GetWindowTextA(c, text, sizeof text);
        if (std::string(cls) == "Static" && *text)
            return text;
    }
    return "";
}

// Where a window's client area is on the screen.
inline POINT screen_centre(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    POINT p{r.right / 2, r.bottom / 2};
    ClientToScreen(window, &p);
    return p;
}
