// The window table: what the window system knows about each window. Private
// to user/; other folders see windows only through the Win32 functions and
// the contracts in win32/internal/.
#pragma once

#include "win32/internal/pixel_buffer.h"
#include "win32/internal/region.h"
#include "win32/user.h"

#include "display/display.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dw::user {

struct WindowClass {
    std::string name; // as registered; lookups ignore case, as Win32 does
    UINT style = 0;
    WNDPROC proc = nullptr;
    int cls_extra = 0;
    int wnd_extra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    bool system = false; // the layer's own controls, never unregistered
    int windows = 0;     // windows of this class alive; such a class stays registered
};

// A top-level window's presence on the display: its surface and backing
// buffer (the whole window rectangle, frame included).
struct TopLevel {
    display::SurfaceId surface = display::kNoSurface;
    PixelBuffer buffer;
    RECT dirty{0, 0, 0, 0}; // buffer coordinates, not yet presented
    // The big and small icon whose pictures the surface has (none yet: both
    // null and icons_shown false), so that setting the same icons again
    // makes no pictures.
    HICON shown_big = nullptr, shown_small = nullptr;
    bool icons_shown = false;
};

struct Window {
    HWND handle = nullptr;
    WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD ex_style = 0;
    HWND parent = nullptr; // children only
    HWND owner = nullptr;  // top-level windows only
    UINT_PTR id = 0;       // the control id of a child (HMENU argument)
    HINSTANCE instance = nullptr;
    std::string text;
    // Window rectangle relative to the parent's client area (screen
    // coordinates for top-level windows); client rectangle relative to the
    // window rectangle's top-left corner.
    RECT rect{0, 0, 0, 0};
    RECT client{0, 0, 0, 0};
    std::vector<HWND> children; // z-order, top first
    LONG_PTR user_data = 0;
    std::vector<uint8_t> extra;
    std::map<std::string, HANDLE> props;
    HICON icon_big = nullptr, icon_small = nullptr;
    // Painting state, client coordinates.
    Region update;
    bool erase_pending = false;
    bool frame_pending = false;
    bool internal_paint = false;
    // Lifetime.
    bool destroying = false; // WM_DESTROY sent
    bool dead = false;       // WM_NCDESTROY sent: the handle is invalid
    int in_send = 0;         // nesting of calls into its procedure; freed at 0
    std::unique_ptr<TopLevel> top;
};

// Looks a handle up; nullptr for null, foreign, stale or destroyed handles.
Window* find(HWND hwnd);
// As find, but also sets ERROR_INVALID_WINDOW_HANDLE when not found.
Window* find_or_fail(HWND hwnd);
HWND allocate(std::unique_ptr<Window> w);
void release(HWND hwnd);
// Top-level windows in z-order, top first (topmost band included).
std::vector<HWND>& top_level_order();
// All windows alive, for debug and leak checks.
size_t window_count();

inline bool is_child(const Window& w) {
    return (w.style & WS_CHILD) != 0;
}
Window* top_level_of(Window* w);
// Screen position of the window rectangle's top-left corner.
POINT window_origin_on_screen(const Window& w);
// The client area's top-left corner on the screen.
POINT client_origin_on_screen(const Window& w);
// Origin of the window rectangle inside its top-level's buffer.
POINT window_origin_in_buffer(const Window& w);
bool really_visible(const Window& w); // the window and all its ancestors are visible
// Called after anything that changes what of a window a DC may draw on: a
// window made or destroyed, moved, sized, shown, hidden, restacked,
// reparented or restyled, or a top-level buffer resized. Window DCs keep
// their clip while window_tree_generation() stays the same.
void note_tree_changed();

WindowClass* find_class(const char* name, HINSTANCE instance);
// Calls the window's procedure. The window stays allocated (though maybe
// dead) until the outermost call into it returns, so a procedure may
// destroy its own window.
LRESULT call_proc(Window& w, UINT msg, WPARAM wp, LPARAM lp);
// Frees a dead window now, or when its last call returns.
void free_when_idle(Window& w);

} // namespace dw::user
