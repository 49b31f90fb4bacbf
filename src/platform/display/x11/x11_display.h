// The X11 backend: one Xlib connection serving every top-level surface.
//
// Surfaces are X windows without decoration; the window system above draws
// the frame. The last presented frame of each surface stays in its image, so
// exposures are repainted here without a round trip through the window
// system (no Exposed event is ever reported). Screen reads go to the root
// window, which shows every application's windows. X errors never end the
// program: each request whose outcome matters runs in an ErrorTrap, and the
// loss of the connection becomes a DisplayLost event, after which every
// entry point does nothing and reads fail.
#pragma once

#include "display/display.h"
#include "image.h"
#include "snapshot.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dw::display::x11 {

// Every atom the backend uses, interned in one round trip.
struct Atoms {
    // clang-format off
#define DW_X11_ATOMS(X)                                                        \
    X(WM_PROTOCOLS) X(WM_DELETE_WINDOW) X(WM_STATE) X(WM_CHANGE_STATE)         \
    X(WM_CLIENT_MACHINE) X(_NET_WM_PING) X(_NET_WM_NAME) X(_NET_WM_ICON)       \
    X(_NET_WM_PID) X(_NET_WM_WINDOW_TYPE) X(_NET_WM_WINDOW_TYPE_NORMAL)        \
    X(_NET_WM_WINDOW_TYPE_DIALOG) X(_NET_WM_WINDOW_TYPE_POPUP_MENU)            \
    X(_NET_WM_WINDOW_TYPE_TOOLTIP)                                             \
    X(_NET_WM_STATE) X(_NET_WM_STATE_ABOVE) X(_NET_ACTIVE_WINDOW)              \
    X(_NET_WORKAREA) X(_NET_CURRENT_DESKTOP) X(_NET_SUPPORTING_WM_CHECK)       \
    X(_MOTIF_WM_HINTS) X(UTF8_STRING) X(COMPOUND_TEXT) X(CLIPBOARD) X(TARGETS) \
    X(TEXT) X(TIMESTAMP) X(MULTIPLE) X(ATOM_PAIR) X(INCR) X(CLIPBOARD_MANAGER) \
    X(SAVE_TARGETS) X(RESOURCE_MANAGER) X(DW_SELECTION) X(DW_TIMESTAMP)        \
    X(DW_SAVE_TARGETS) X(_NET_WM_USER_TIME) X(_NET_STARTUP_ID)                 \
    X(_NET_STARTUP_INFO) X(_NET_STARTUP_INFO_BEGIN) X(_NET_SUPPORTED)          \
    X(_NET_WM_MOVERESIZE)
    // clang-format on
#define DW_X11_DECLARE(name) Atom name = None;
    DW_X11_ATOMS(DW_X11_DECLARE)
#undef DW_X11_DECLARE
    // Names that are no identifiers: the MIME types of text.
    Atom text_plain_utf8 = None; // text/plain;charset=utf-8
    Atom text_plain = None;      // text/plain
    void intern(::Display* dpy);
};

class X11Display final : public dw::display::Display {
  public:
    // Takes over an open connection.
    explicit X11Display(::Display* dpy);
    ~X11Display() override;

    const char* name() const override { return "x11"; }
    Rect screen_rect() override;
    Rect work_area() override;
    int dpi() override { return m_dpi; }

    SurfaceId create_surface(const SurfaceParams& params) override;
    void destroy_surface(SurfaceId id) override;
    void show_surface(SurfaceId id, bool visible) override;
    void move_surface(SurfaceId id, Rect rect) override;
    void restack_surface(SurfaceId id, bool topmost, SurfaceId above) override;
    void set_title(SurfaceId id, const std::string& title) override;
    void set_icon(SurfaceId id, int w, int h, const uint32_t* argb) override;
    void set_icons(SurfaceId id, std::span<const IconImage> images) override;
    void activate_surface(SurfaceId id) override;
    uint32_t user_time() override { return static_cast<uint32_t>(m_user_time); }
    void note_user_time(uint32_t time) override;
    void iconify_surface(SurfaceId id) override;
    void restore_surface(SurfaceId id) override;
    void present(SurfaceId id, const PixelView& buffer, Rect dirty) override;
    std::string native_id(SurfaceId id) override;

    uint32_t read_pixel(Point p) override;
    bool read_rect(Rect rect, uint32_t* out, int stride) override;
    std::shared_ptr<const ScreenSnapshot> snapshot_screen() override;
    void prepare_snapshots(bool wanted) override;

    Point pointer_position() override;
    Point last_pointer_position() override;
    void warp_pointer(Point p) override;
    bool grab_pointer(SurfaceId id) override;
    void ungrab_pointer() override;
    void set_cursor(SurfaceId id, Cursor c) override;
    bool begin_move(SurfaceId id, Point from, int button) override;

    bool register_hotkey(int id, unsigned modifiers, unsigned vk) override;
    void unregister_hotkey(int id) override;

    void publish_clipboard(const std::string& text) override;
    std::optional<std::string> read_clipboard() override;
    void publish_primary(const std::string& text) override;
    void withdraw_primary() override;
    std::optional<std::string> read_primary() override;

    void beep() override;

    bool next_event(Event& out) override;
    bool wait(int timeout_ms, std::span<const int> extra_fds) override;
    void wake() override;
    uint64_t now_ms() override;
    void shutdown() override;

  private:
    struct Surface {
        SurfaceId id = kNoSurface;
        Window window = None;
        SurfaceParams params;
        bool visible = false;
        bool iconified = false;
        bool wm_iconic = false; // iconic in the manager's hands, still ours to map
        Window parent = None;   // the manager's frame once reparented
        // Our requests whose answers from the server are still to come, so
        // that an answer to an old request is not taken for the desktop's
        // doing (which would undo a newer request).
        std::vector<Rect> pending_rects;
        std::vector<bool> pending_iconic;
        int wm_state_seen = -1; // the last WM_STATE the manager wrote
        bool mapped = false;
        bool presented = false;
        Cursor cursor = Cursor::Arrow;
        // The cursor is given to the window after its first frame: making
        // one loads the cursor theme, which the first frame need not wait for.
        bool cursor_defined = false;
        Image image;
    };
    struct Hotkey {
        unsigned modifiers = 0, vk = 0;
        KeyCode keycode = 0;
        unsigned mask = 0; // X modifier mask
    };
    // A large selection reply going out in pieces (ICCCM INCR).
    struct IncrTransfer {
        Window requestor = None;
        Atom property = None, type = None;
        std::string data;
        size_t offset = 0;
        uint64_t deadline_ms = 0;
    };

    // Connection.
    bool alive() const { return !m_lost; }
    static void on_io_error_exit(::Display* dpy, void* self);
    void push(Event e);
    void dispatch(XEvent& ev);
    void note_pointer(const XEvent& ev);
    void pump();
    void pump_if_readable();
    bool xlib_may_hold_events();
    void pump_tail();
    // XFlush when a request was made since the last one: Xlib's flush
    // reads the socket as well, even when there is nothing to send, and
    // queues the events it finds.
    void flush();
    // Waits (bounded) for an event the predicate accepts, leaving every other
    // event queued. Selection requests that arrive meanwhile are answered.
    bool wait_for(XEvent& out, int timeout_ms, bool (*pred)(const XEvent&, const X11Display&));
    Time server_time();

    // Window manager.
    int read_xft_dpi();
    bool wm_running();
    bool wm_supports(Atom hint);
    Rect read_work_area();
    void send_root_message(Window w, Atom type, long l0, long l1 = 0, long l2 = 0, long l3 = 0,
                           long l4 = 0);
    void set_net_wm_state(Surface& s);
    bool band_is_ours(const Surface& s);
    void raise_topmost_band();
    void check_foreign_restack(Window w, bool override_redirect);
    void read_wm_state(Surface& s);

    // Surfaces.
    Surface* find(SurfaceId id);
    Surface* find_window(Window w);
    void set_size_hints(Surface& s);
    void set_window_type(Surface& s);
    void sync_mapping(Surface& s);
    void place_in_order(SurfaceId id, SurfaceId above);
    void handle_configure(Surface& s, const XConfigureEvent& ev);
    void finish_presents(Surface& s);

    // Startup notification (startup.cpp): the launch that started us.
    void take_startup_id();
    void prepare_map(Surface& s);
    void complete_launch();

    // Input.
    void note_input(Surface* s, Time t);
    void set_user_time_property(const Surface& s);
    void update_modifier_masks();
    unsigned modifiers_of(unsigned state) const;
    void key_symbols(const XKeyEvent& ev, KeySym typed, KeySym& base, KeySym& latin) const;
    void handle_key(Surface* s, XKeyEvent& ev, bool press);
    void handle_button(Surface* s, const XButtonEvent& ev, bool press);
    bool end_handed_move(const XButtonEvent& ev);
    void handle_focus(Surface* s, const XFocusChangeEvent& ev);
    void set_active(SurfaceId id);
    bool request_focus(Surface& s);
    bool grab_hotkey(Hotkey& h);
    void ungrab_hotkey(const Hotkey& h);
    ::Cursor cursor_of(Cursor c);

    // Selections: CLIPBOARD, and PRIMARY (the text last selected).
    struct OwnedSelection {
        std::string text;
        bool owned = false;
        Time time = CurrentTime; // when we took it
    };
    OwnedSelection* owned_selection(Atom selection);
    void handle_selection_request(const XSelectionRequestEvent& req);
    bool convert_selection(const OwnedSelection& sel, Window requestor, Atom target, Atom property,
                           Atom& type_out);
    void handle_incr_property(const XPropertyEvent& ev);
    void expire_transfers();
    std::optional<std::string> read_selection(Atom selection);
    std::optional<std::string> fetch_selection(Atom selection, Atom target, bool& answered);
    void hand_clipboard_to_manager();

    ::Display* m_dpy;
    int m_screen;
    Window m_root;
    Atoms m_atoms;
    ImageContext m_image_ctx;
    GC m_gc = nullptr;
    bool m_lost = false;
    int m_wake[2] = {-1, -1};
    int m_dpi = 96; // read once, when the connection opens
    // What the root window says, read when first asked and kept current by
    // its change events, so that no call (the frame's hit test asks for
    // metrics at every pointer motion) waits for the server.
    Rect m_screen_rect{};
    std::optional<Rect> m_work_area;

    std::map<SurfaceId, std::unique_ptr<Surface>> m_surfaces;
    std::map<Window, SurfaceId> m_windows;
    std::vector<SurfaceId> m_order; // top-most first, topmost band in front
    SurfaceId m_next_id = 1;
    SurfaceId m_active = kNoSurface;
    // Our focus requests whose focus events are still to come (echoes).
    struct FocusRequest {
        Window window;
        uint64_t until_ms;
    };
    static constexpr uint64_t kFocusEchoMs = 1000;
    std::vector<FocusRequest> m_focus_requests;
    SurfaceId m_grab = kNoSurface;
    std::deque<Event> m_events;
    Time m_last_time = CurrentTime;
    // The pointer's root position as the last event or query told it.
    std::optional<Point> m_last_pointer;
    // The last request the server had answered when a pump last read.
    unsigned long m_pumped_request = 0;
    unsigned long m_flushed_request = 0; // NextRequest at the last flush()
    uint64_t m_polled_ms = 0;            // when a look last polled the socket
    // The server time of the user's last key or button press in our
    // windows, or of our launch; what our focus requests answer.
    Time m_user_time = CurrentTime;
    // The launch's id (DESKTOP_STARTUP_ID) until the launch is complete.
    std::string m_startup_id;
    bool m_band_dirty = false;
    int m_wm_state = -1;                             // -1 unknown, 0 none, 1 running
    std::optional<std::vector<Atom>> m_wm_supported; // its _NET_SUPPORTED, once read
    // A move handed to the manager whose pointer grab has not been seen yet:
    // a release that still comes to us never reached the manager.
    struct HandedMove {
        SurfaceId surface = kNoSurface;
        Point from; // where the manager was told the move starts
        int button = 0;
    };
    std::optional<HandedMove> m_handed_move;

    unsigned m_alt_mask = Mod1Mask, m_super_mask = Mod4Mask;
    unsigned m_num_lock_mask = Mod2Mask, m_scroll_lock_mask = 0;
    std::map<int, Hotkey> m_hotkeys;
    std::array<bool, 256> m_keys_down{}; // by keycode, to tell repeats

    std::map<Cursor, ::Cursor> m_cursors;

    Window m_clip_window = None;
    OwnedSelection m_clipboard, m_primary;
    Atom m_fetching = None; // the selection whose conversion we wait for
    std::vector<IncrTransfer> m_transfers;
    size_t m_max_property_bytes = 0;

    ShmSegment m_root_shm;
    SnapshotSource m_snapshots{m_image_ctx, m_dpy, m_root};
};

} // namespace dw::display::x11
