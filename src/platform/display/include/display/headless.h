// The headless display: an in-memory screen for tests.
//
// The screen is a desktop picture (standing for other applications' windows)
// with the top-level surfaces composited over it in z-order, the topmost band
// above the rest. Input is injected by tests, time moves only when a test
// advances the virtual clock, and beeps are recorded.
#pragma once

#include "display/display.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <vector>

namespace dw::display {

class HeadlessDisplay : public Display {
  public:
    // dpi is the screen's logical DPI, fixed for the display's life as the
    // X11 backend's is.
    explicit HeadlessDisplay(int width = 1920, int height = 1080, int dpi = 96);

    const char* name() const override { return "headless"; }
    Rect screen_rect() override { return {0, 0, m_width, m_height}; }
    Rect work_area() override { return m_work_area; }
    int dpi() override { return m_dpi; }

    SurfaceId create_surface(const SurfaceParams& params) override;
    void destroy_surface(SurfaceId id) override;
    void show_surface(SurfaceId id, bool visible) override;
    void move_surface(SurfaceId id, Rect rect) override;
    void restack_surface(SurfaceId id, bool topmost, SurfaceId above) override;
    void set_title(SurfaceId id, const std::string& title) override;
    void set_icons(SurfaceId id, std::span<const IconImage> images) override;
    void activate_surface(SurfaceId id) override;
    uint32_t user_time() override { return m_user_time; }
    void note_user_time(uint32_t time) override { m_user_time = std::max(m_user_time, time); }
    void iconify_surface(SurfaceId id) override;
    void restore_surface(SurfaceId id) override;
    void present(SurfaceId id, const PixelView& buffer, Rect dirty) override;

    uint32_t read_pixel(Point p) override;
    bool read_rect(Rect rect, uint32_t* out, int stride) override;
    void prepare_snapshots(bool wanted) override { m_snapshots_wanted = wanted; }

    Point pointer_position() override { return m_pointer; }
    void warp_pointer(Point p) override;
    bool grab_pointer(SurfaceId id) override;
    void ungrab_pointer() override { m_grab = kNoSurface; }
    void set_cursor(SurfaceId, Cursor c) override { m_cursor = c; }
    bool begin_move(SurfaceId id, Point from, int button) override;

    bool register_hotkey(int id, unsigned modifiers, unsigned vk) override;
    void unregister_hotkey(int id) override;

    void publish_clipboard(const std::string& text) override { m_clipboard = text; }
    std::optional<std::string> read_clipboard() override { return m_clipboard; }
    void publish_primary(const std::string& text) override {
        m_primary = text;
        m_primary_ours = true;
    }
    void withdraw_primary() override {
        if (m_primary_ours)
            m_primary.reset();
    }
    std::optional<std::string> read_primary() override { return m_primary; }

    void beep() override { m_beeps.push_back(m_now); }

    bool next_event(Event& out) override;
    bool wait(int timeout_ms, std::span<const int> extra_fds) override;
    uint64_t now_ms() override { return m_now; }

    // ---- Test controls ----
    void set_work_area(Rect r) { m_work_area = r; }
    // The desktop picture, 0x00RRGGBB, m_width x m_height.
    void fill_desktop(Rect r, uint32_t rgb);
    void set_desktop_pixel(Point p, uint32_t rgb);
    // A screen that cannot be read (a server that refuses, a session that
    // forbids it): pixel reads give kNoPixel, rectangles and snapshots fail.
    void set_screen_readable(bool readable) { m_readable = readable; }
    // Moves the virtual clock; the window system fires due timers when it
    // next looks at the clock.
    void advance(uint64_t ms) { m_now += ms; }
    // Injected input. Pointer events go to the surface under the pointer (or
    // the grabbing one); key events to the active surface; a key that matches
    // a registered hotkey becomes a Hotkey event instead, whoever has focus.
    void inject_pointer_move(Point p);
    void inject_button(int button, bool down);
    void inject_wheel(int delta);
    // ch is the Unicode character that the key types (0: none).
    void inject_key(unsigned vk, char32_t ch, bool down, bool repeat = false);
    void set_modifiers(unsigned mods) { m_modifiers = mods; }
    unsigned modifiers() const { return m_modifiers; }
    void inject_close_request(SurfaceId id);
    // The desktop activates a surface by itself (a click, a task switcher).
    void desktop_activate(SurfaceId id);
    // The desktop gives its focus to another program's window.
    void desktop_activate_other_program();
    // The desktop restores an iconified surface by itself (a task bar, or a
    // manager that restores a window it is asked to activate).
    void desktop_restore(SurfaceId id);
    // Whether the desktop takes moves by the pointer over (a manager that
    // supports them; off, as without one). The button counts as held.
    void set_desktop_moves(bool on) { m_desktop_moves = on; }
    // A key event as another application would get it: nothing reaches our
    // surfaces, only hotkeys fire. Stands for "another window has the focus".
    void set_foreign_focus(bool foreign) { m_foreign_focus = foreign; }
    // The desktop's clipboard changed hands to another program, with its
    // text as that program offers it (UTF-8, or bytes that claim to be).
    void set_foreign_clipboard(std::optional<std::string> text);
    // Another program selected text (PRIMARY is its now).
    void set_foreign_primary(std::optional<std::string> text) {
        m_primary = std::move(text);
        m_primary_ours = false;
    }

    // Called when the program would wait for input with nothing pending
    // (inside modal loops): a test's script injects the next input here.
    // Without a hook such a wait has nothing that could end it, and the
    // display aborts the test program rather than hang.
    void set_idle_hook(std::function<void()> hook) { m_idle_hook = std::move(hook); }
    // A headless program that serves other processes (a helper of a
    // multi-process test) blocks on the session's descriptors instead.
    void set_block_on_fds(bool block) { m_block_on_fds = block; }

    // ---- Test observations ----
    const std::vector<uint64_t>& beeps() const { return m_beeps; }
    // What the last prepare_snapshots said.
    bool snapshots_wanted() const { return m_snapshots_wanted; }
    Cursor cursor() const { return m_cursor; }
    SurfaceId active_surface() const { return m_active; }
    SurfaceId grabbing_surface() const { return m_grab; }
    SurfaceId surface_at(Point p) const;
    // The moves handed to the desktop: the surface and the point each
    // started from.
    struct MoveRequest {
        SurfaceId surface;
        Point from;
        int button;
    };
    const std::vector<MoveRequest>& move_requests() const { return m_move_requests; }
    // Top-most first.
    std::vector<SurfaceId> stacking_order() const;
    bool surface_visible(SurfaceId id) const;
    bool surface_iconified(SurfaceId id) const;
    bool surface_topmost(SurfaceId id) const;
    Rect surface_rect(SurfaceId id) const;
    std::string surface_title(SurfaceId id) const;
    SurfaceKind surface_kind(SurfaceId id) const;
    const std::vector<IconImage>& surface_icons(SurfaceId id) const;
    SurfaceId surface_owner(SurfaceId id) const;
    size_t surface_count() const { return m_surfaces.size(); }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // Whole composed screen, row-major, m_width x m_height.
    std::vector<uint32_t> screen_pixels();
    const std::vector<uint32_t>& desktop() const { return m_desktop; }

  private:
    struct Surface {
        SurfaceParams params;
        bool visible = false;
        bool iconified = false;
        std::vector<uint32_t> pixels; // copy of what was presented, rect size
        std::vector<IconImage> icons;
    };
    Surface* find(SurfaceId id);
    const Surface* find(SurfaceId id) const;
    bool shown(const Surface& s) const { return s.visible && !s.iconified; }
    void push(Event e);
    void place_in_band(SurfaceId id, SurfaceId above);
    // Composes row y of the screen from x0 to x1 (inside the screen) into out.
    void compose_row(int y, int x0, int x1, uint32_t* out) const;

    int m_width, m_height;
    int m_dpi;
    Rect m_work_area;
    std::vector<uint32_t> m_desktop;
    std::map<SurfaceId, Surface> m_surfaces;
    std::vector<SurfaceId> m_order; // top-most first; topmost band kept in front
    SurfaceId m_next_id = 1;
    std::deque<Event> m_events;
    Point m_pointer;
    unsigned m_modifiers = 0;
    SurfaceId m_grab = kNoSurface;
    SurfaceId m_active = kNoSurface;
    Cursor m_cursor = Cursor::Arrow;
    struct Hotkey {
        unsigned modifiers, vk;
    };
    std::map<int, Hotkey> m_hotkeys;
    std::optional<std::string> m_clipboard;
    std::optional<std::string> m_primary;
    bool m_primary_ours = false;
    std::vector<uint64_t> m_beeps;
    uint64_t m_now = 0;
    uint32_t m_user_time = 0;
    bool m_foreign_focus = false;
    bool m_desktop_moves = false;
    std::vector<MoveRequest> m_move_requests;
    bool m_readable = true;
    bool m_snapshots_wanted = false;
    std::function<void()> m_idle_hook;
    bool m_block_on_fds = false;
};

} // namespace dw::display
