// The display backend interface: the only place that knows where pixels go.
//
// The window system above it (win32/user) owns windows, z-order policy,
// painting and message delivery; a backend only shows top-level surfaces,
// reads the screen, reports input and keeps time. Coordinates are screen
// pixels. Pixels are 32-bit 0x00RRGGBB, the layout of the layer's bitmaps.
//
// Text is Unicode: strings (titles, the clipboard) are UTF-8 and key
// characters are code points. The window system converts to and from its
// own code page; a backend converts only to what its desktop speaks.
//
// The interface is versioned: a backend reports the version it was written
// against, and every optional entry point has a default here so that older
// backends keep building.
//   1  the first interface, its text in Windows-1252
//   2  the text is Unicode
//   3  read_pixel reports a failed read as kNoPixel (until 2 it gave black);
//      screen snapshots (snapshot_screen, prepare_snapshots)
//   4  the native id of a surface, as other programs of the desktop name it
//      (native_id)
//   5  what desktops expect of a well-behaved window: the kinds of surface
//      beyond Normal and Popup, a window icon of several sizes (set_icons),
//      the user's time that focus requests carry (user_time,
//      note_user_time), moves handed to the desktop (begin_move), and the
//      selected text that a middle click pastes (publish_primary,
//      withdraw_primary, read_primary)
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace dw::display {

inline constexpr int kInterfaceVersion = 5;

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool operator==(const Rect&) const = default;
};

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// A read-only view of a surface's pixels, as the window system keeps them.
struct PixelView {
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int stride = 0; // in pixels
};

// What read_pixel gives when the screen cannot be read there: no pixel has
// its top byte set, as no COLORREF has (Win32's CLR_INVALID is the same).
inline constexpr uint32_t kNoPixel = 0xFFFFFFFF;

// The whole screen as it was at one moment, in memory the backend owns: on
// X11 a shared-memory image the server wrote, so that neither taking it nor
// reading it copies every pixel. The pixels stay valid and unchanged for as
// long as anyone holds the snapshot; the top byte of each pixel is whatever
// the server keeps there, so readers mask it.
struct ScreenSnapshot {
    virtual ~ScreenSnapshot() = default;
    PixelView pixels; // screen coordinates: pixel (0, 0) is the screen's top-left
};

using SurfaceId = uint32_t;
inline constexpr SurfaceId kNoSurface = 0;

// What a surface is to the desktop, which shows each kind its own way.
enum class SurfaceKind {
    Normal,  // an application window: managed, listed by the desktop
    Popup,   // an undecorated window of its own (a magnifier): not managed
    Dialog,  // a window of its owner's (SurfaceParams::owner), kept above it
    Tooltip, // not managed
    Menu,    // a pop-up menu: not managed
};

// Whether the desktop manages surfaces of the kind: frames, lists and
// focuses them.
inline bool is_managed(SurfaceKind kind) {
    return kind == SurfaceKind::Normal || kind == SurfaceKind::Dialog;
}

struct SurfaceParams {
    Rect rect;
    SurfaceKind kind = SurfaceKind::Normal;
    bool topmost = false;
    SurfaceId owner = kNoSurface;
    std::string title; // UTF-8
};

// One picture of a window's icon, 0xAARRGGBB (straight alpha), row-major.
struct IconImage {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
};

enum class Cursor { Arrow, Hand, IBeam, Cross, Wait, SizeAll, No };

// Modifier bits of Event::modifiers and of hotkeys (the Win32 MOD_* values).
enum : unsigned {
    kModAlt = 0x1,
    kModControl = 0x2,
    kModShift = 0x4,
    kModWin = 0x8,
};

enum class EventType {
    None,
    PointerMove,  // x, y
    ButtonDown,   // x, y, button (1 left, 2 middle, 3 right)
    ButtonUp,     // x, y, button
    Wheel,        // x, y, delta (120 per notch, positive away from the user)
    KeyDown,      // vk, ch (0 when the key gives no character), repeat
    KeyUp,        // vk
    Hotkey,       // hotkey id
    CloseRequest, // surface: the desktop asked to close it
    Activated,    // the desktop gave surface the input focus by itself
    Deactivated,  // the desktop took it away (never an echo of activate_surface)
    Moved,        // surface, rect: the desktop moved or resized it
    Iconified,    // surface
    Restored,     // surface
    Exposed,      // surface, rect (surface coordinates): present again
    ClipboardLost,
    DisplayLost, // the connection to the screen is gone; end the program
};

struct Event {
    EventType type = EventType::None;
    SurfaceId surface = kNoSurface;
    int x = 0, y = 0; // screen coordinates for pointer events
    int button = 0;
    int delta = 0;
    unsigned vk = 0;        // Win32 virtual-key code
    char32_t ch = 0;        // the Unicode character a KeyDown types, else 0
    unsigned modifiers = 0; // kMod* state at the time of the event
    bool repeat = false;
    int hotkey_id = 0;
    Rect rect;
    uint64_t time_ms = 0; // on the display's clock
};

class Display {
  public:
    virtual ~Display() = default;
    virtual int version() const { return kInterfaceVersion; }
    virtual const char* name() const = 0;

    // Screen.
    virtual Rect screen_rect() = 0;
    virtual Rect work_area() { return screen_rect(); }
    // The screen's logical DPI, fixed for the display's life: a backend
    // reads it once, when it opens, and the program keeps that one DPI.
    virtual int dpi() { return 96; }

    // Top-level surfaces. The window system restacks after every change it
    // makes; `above` is the surface directly above, kNoSurface for the top of
    // the surface's band.
    virtual SurfaceId create_surface(const SurfaceParams& params) = 0;
    virtual void destroy_surface(SurfaceId id) = 0;
    virtual void show_surface(SurfaceId id, bool visible) = 0;
    virtual void move_surface(SurfaceId id, Rect rect) = 0;
    virtual void restack_surface(SurfaceId id, bool topmost, SurfaceId above) = 0;
    virtual void set_title(SurfaceId, const std::string&) {}
    // Icon pixels for the desktop's task list, 0xAARRGGBB.
    virtual void set_icon(SurfaceId, int /*w*/, int /*h*/, const uint32_t* /*argb*/) {}
    // The icon as pictures of several sizes, from which the desktop takes
    // the one it shows at each place (task list, switcher, title bar); none
    // removes it. A backend without it shows the largest.
    virtual void set_icons(SurfaceId id, std::span<const IconImage> images) {
        const IconImage* largest = nullptr;
        for (const IconImage& i : images)
            if (!largest || i.width * i.height > largest->width * largest->height)
                largest = &i;
        if (largest)
            set_icon(id, largest->width, largest->height, largest->argb.data());
        else
            set_icon(id, 0, 0, nullptr);
    }
    // The program's own activation. The desktop may refuse it when the
    // user has turned to another program since the input the request
    // answers (user_time), so that the program never takes the focus from
    // what the user does.
    virtual void activate_surface(SurfaceId) {}
    // The moment of the user's last input to this program on the desktop's
    // own clock (for X, the server's time), or of the launch that started
    // it; 0 while unknown.
    virtual uint32_t user_time() { return 0; }
    // The user acted for this program at `time` elsewhere (a second start
    // hands its launch over): the activations that follow answer it.
    virtual void note_user_time(uint32_t /*time*/) {}
    virtual void iconify_surface(SurfaceId) {}
    virtual void restore_surface(SurfaceId) {}
    // Puts the dirty rectangle (surface coordinates) of the buffer on the screen.
    virtual void present(SurfaceId id, const PixelView& buffer, Rect dirty) = 0;
    // How other programs of the desktop name the surface, in the form that
    // desktop services take for the window they should stand over (the
    // kind of window system, a colon, its own id for the window); empty
    // when they have no way to name it.
    virtual std::string native_id(SurfaceId) { return {}; }

    // Screen reads: what the screen shows, other applications included.
    // One pixel; kNoPixel off the screen or when the screen cannot be read.
    virtual uint32_t read_pixel(Point p) = 0;
    // Fills out (rect.width() x rect.height(), stride in pixels); pixels off
    // the screen read as black. False when the screen cannot be read.
    virtual bool read_rect(Rect rect, uint32_t* out, int stride) = 0;
    // The whole screen now; null when it cannot be read. The default reads
    // it with read_rect into memory of the snapshot's own.
    virtual std::shared_ptr<const ScreenSnapshot> snapshot_screen();
    // Says that snapshots are coming (true) or no longer expected (false), so
    // that a backend sets up ahead of time what taking one needs (the first
    // snapshot in a shared segment costs many times a later one) and frees
    // it again when it is no longer wanted.
    virtual void prepare_snapshots(bool /*wanted*/) {}

    // Pointer.
    virtual Point pointer_position() = 0;
    // Where the pointer was when the backend last learnt it (an input event
    // of ours, or a pointer_position): what a message made without input
    // carries, which must not cost a round trip to the window system each
    // time. Differs from pointer_position only while the pointer moves
    // outside the program's surfaces.
    virtual Point last_pointer_position() { return pointer_position(); }
    virtual void warp_pointer(Point p) = 0;
    virtual bool grab_pointer(SurfaceId) { return true; }
    virtual void ungrab_pointer() {}
    virtual void set_cursor(SurfaceId, Cursor) {}
    // Hands a move by the pointer to the desktop, whose snapping and edge
    // resistance then apply: the user drags the surface by its caption,
    // holding `button`, and the surface has followed the pointer up to
    // `from` (screen coordinates). When the pointer has moved on since,
    // the surface follows at once (reported as Moved). False when the
    // desktop cannot move it (no manager that takes such requests) or the
    // button is no longer held: the window system moves it itself.
    virtual bool begin_move(SurfaceId /*id*/, Point /*from*/, int /*button*/) { return false; }

    // Global hotkeys; false when the key combination is taken.
    virtual bool register_hotkey(int id, unsigned modifiers, unsigned vk) = 0;
    virtual void unregister_hotkey(int id) = 0;

    // Clipboard text in UTF-8. publish takes ownership of the desktop
    // clipboard; read returns nothing when there is no text. Text that
    // another program offers as UTF-8 comes as it was sent, so it may be
    // malformed: the reader decides what such bytes mean.
    virtual void publish_clipboard(const std::string& text) = 0;
    virtual std::optional<std::string> read_clipboard() = 0;
    // The text last selected on the desktop, which a middle click pastes
    // (X's PRIMARY selection), in UTF-8 as the clipboard is. publish takes
    // it over with the program's selected text (or changes that text);
    // withdraw gives it up while it is still the program's; read returns
    // whoever's it is, nothing when there is none.
    virtual void publish_primary(const std::string&) {}
    virtual void withdraw_primary() {}
    virtual std::optional<std::string> read_primary() { return std::nullopt; }

    virtual void beep() {}

    // Events and the clock. next_event never blocks. wait blocks until an
    // event is ready, one of extra_fds is readable, wake() is called or
    // timeout_ms passes (-1: no time-out). It returns false only when it
    // watched extra_fds to its end and none became readable, so that their
    // owner need not look at them again at once. now_ms is the display's
    // clock; on the headless display only tests move it.
    virtual bool next_event(Event& out) = 0;
    virtual bool wait(int timeout_ms, std::span<const int> extra_fds) = 0;
    virtual void wake() {}
    virtual uint64_t now_ms() = 0;
    // Flushes pending output (e.g. at exit) and hands the clipboard on.
    virtual void shutdown() {}
};

// The factory: the one file per program that picks a backend (x11 for the
// program, headless for tests). Set before the first window is created.
Display& current();
void set_current(std::unique_ptr<Display> display);
// Creates the default backend of this program (defined by the factory file
// that the program links).
std::unique_ptr<Display> create_default();

} // namespace dw::display
