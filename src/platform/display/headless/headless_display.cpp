/*
 * Simulates a desktop in memory: surfaces with their own pixel buffers, a stacking order, a
 * pointer, a focus and hotkeys. The calls of the window system change that state directly, while
 * the inject and desktop functions play the user and the desktop and queue events that next_event
 * hands out in order. No finished screen image is kept; reads lay the shown surfaces over the
 * desktop's pixels on demand. The stacking list runs from front to back and must hold only ids
 * that the surface map knows, because several loops dereference the lookup unchecked.
 */
#include "display/headless.h"
#include "display/stacking.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <poll.h>

namespace dw::display {

// Sizes below 1 become 1, so that the pointer clamps to m_width - 1 and m_height - 1 further down
// have a valid range.
HeadlessDisplay::HeadlessDisplay(int width, int height, int dpi)
    : m_width(width > 0 ? width : 1), m_height(height > 0 ? height : 1),
      m_dpi(dpi > 0 ? dpi : 96), m_work_area{0, 0, m_width, m_height},
      m_desktop(static_cast<size_t>(m_width) * m_height, 0x00008080) {}

HeadlessDisplay::Surface* HeadlessDisplay::find(SurfaceId id) {
    auto it = m_surfaces.find(id);
    return it == m_surfaces.end() ? nullptr : &it->second;
}

const HeadlessDisplay::Surface* HeadlessDisplay::find(SurfaceId id) const {
    auto it = m_surfaces.find(id);
    return it == m_surfaces.end() ? nullptr : &it->second;
}

// Time and modifiers are stamped here, over whatever the caller filled in, so an event carries the
// state at the moment it was queued and not when it is read.
void HeadlessDisplay::push(Event e) {
    e.time_ms = m_now;
    e.modifiers = m_modifiers;
    m_events.push_back(e);
}

SurfaceId HeadlessDisplay::create_surface(const SurfaceParams& params) {
    SurfaceId id = m_next_id++;
    Surface s;
    s.params = params;
    // Negative extents count as 0 and give an empty buffer instead of a huge size_t.
    s.pixels.assign(static_cast<size_t>(std::max(0, params.rect.width())) *
                        std::max(0, params.rect.height()),
                    0);
    m_surfaces.emplace(id, std::move(s));
    // The id must be in both the map and the list before it is placed, since the placing looks up
    // the topmost flag of listed surfaces.
    m_order.insert(m_order.begin(), id);
    place_in_band(id, kNoSurface);
    return id;
}

void HeadlessDisplay::destroy_surface(SurfaceId id) {
    if (!m_surfaces.erase(id))
        return;
    std::erase(m_order, id);
    // The grab and the focus must not outlive the surface, or later input would go to a dead id.
    // No Deactivated event is queued for it.
    if (m_grab == id)
        m_grab = kNoSurface;
    if (m_active == id)
        m_active = kNoSurface;
}

void HeadlessDisplay::show_surface(SurfaceId id, bool visible) {
    if (Surface* s = find(id))
        s->visible = visible;
}

void HeadlessDisplay::move_surface(SurfaceId id, Rect rect) {
    Surface* s = find(id);
    if (!s)
        return;
    // The buffer is always exactly width times height, which the row offsets in compose_row rely
    // on. A plain move keeps the picture; a change of size clears it to 0 until the next present.
    if (rect.width() != s->params.rect.width() || rect.height() != s->params.rect.height())
        s->pixels.assign(
            static_cast<size_t>(std::max(0, rect.width())) * std::max(0, rect.height()), 0);
    s->params.rect = rect;
}

// Keeps the topmost band in front of the normal band; `above` names the
// surface that should end up directly above id (kNoSurface: top of its band).
void HeadlessDisplay::place_in_band(SurfaceId id, SurfaceId above) {
    display::place_in_band(m_order, id, above,
                           [this](SurfaceId o) { return find(o)->params.topmost; });
}

void HeadlessDisplay::restack_surface(SurfaceId id, bool topmost, SurfaceId above) {
    Surface* s = find(id);
    if (!s)
        return;
    // The flag is stored first because place_in_band reads it to find the surface's band.
    s->params.topmost = topmost;
    place_in_band(id, above);
}

void HeadlessDisplay::set_title(SurfaceId id, const std::string& title) {
    if (Surface* s = find(id))
        s->params.title = title;
}

void HeadlessDisplay::set_icons(SurfaceId id, std::span<const IconImage> images) {
    if (Surface* s = find(id))
        s->icons.assign(images.begin(), images.end());
}

// The program's own requests are obeyed silently: only activation changes
// that the desktop makes itself are reported, so that an echo of an old
// request can never undo a newer one.
// As on a real desktop, only the windows it manages take its focus: a
// pop-up shown active by the program leaves the desktop's focus where it was.
void HeadlessDisplay::activate_surface(SurfaceId id) {
    if (const Surface* s = find(id); s && is_managed(s->params.kind))
        m_active = id;
}

void HeadlessDisplay::desktop_activate(SurfaceId id) {
    if (!find(id) || m_active == id)
        return;
    // The old surface loses the focus before the new one gains it, so a reader of the queue never
    // sees two active at once.
    if (m_active != kNoSurface)
        push({.type = EventType::Deactivated, .surface = m_active});
    m_active = id;
    push({.type = EventType::Activated, .surface = id});
}

void HeadlessDisplay::desktop_activate_other_program() {
    if (m_active != kNoSurface)
        push({.type = EventType::Deactivated, .surface = m_active});
    m_active = kNoSurface;
}

void HeadlessDisplay::iconify_surface(SurfaceId id) {
    Surface* s = find(id);
    // A repeated request queues no second event. Unlike activation, this is reported even when the
    // program itself asked for it.
    if (!s || s->iconified)
        return;
    s->iconified = true;
    push({.type = EventType::Iconified, .surface = id});
}

void HeadlessDisplay::restore_surface(SurfaceId id) {
    Surface* s = find(id);
    if (!s || !s->iconified)
        return;
    s->iconified = false;
    push({.type = EventType::Restored, .surface = id});
}

void HeadlessDisplay::desktop_restore(SurfaceId id) {
    restore_surface(id);
}

void HeadlessDisplay::present(SurfaceId id, const PixelView& buffer, Rect dirty) {
    Surface* s = find(id);
    if (!s || !buffer.pixels)
        return;
    const int w = s->params.rect.width(), h = s->params.rect.height();
    // Clips to the surface and to the buffer, whichever is smaller. With a surface 100 wide, a
    // buffer 80 wide and a dirty range from 50 to 120, columns 50 to 79 are copied, 30 pixels a
    // row.
    dirty.left = std::max({dirty.left, 0});
    dirty.top = std::max({dirty.top, 0});
    dirty.right = std::min({dirty.right, w, buffer.width});
    dirty.bottom = std::min({dirty.bottom, h, buffer.height});
    for (int y = dirty.top; y < dirty.bottom; ++y)
        std::copy_n(buffer.pixels + static_cast<size_t>(y) * buffer.stride + dirty.left,
                    std::max(0, dirty.width()),
                    s->pixels.begin() + static_cast<size_t>(y) * w + dirty.left);
}

SurfaceId HeadlessDisplay::surface_at(Point p) const {
    // Front to back, so the first hit is the one the user sees. Right and bottom edges are
    // exclusive: a surface from 10 to 20 takes x from 10 to 19.
    for (SurfaceId id : m_order) {
        const Surface& s = *find(id);
        const Rect& r = s.params.rect;
        if (shown(s) && p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom)
            return id;
    }
    return kNoSurface;
}

uint32_t HeadlessDisplay::read_pixel(Point p) {
    if (!m_readable || p.x < 0 || p.y < 0 || p.x >= m_width || p.y >= m_height)
        return kNoPixel;
    uint32_t out;
    compose_row(p.y, p.x, p.x + 1, &out);
    return out;
}

// The desktop's row with every shown surface laid over it, bottom-most
// first, so that a whole-screen read costs a few row copies per surface.
void HeadlessDisplay::compose_row(int y, int x0, int x1, uint32_t* out) const {
    // Nothing is clipped to the screen here: callers must pass a y on the screen and 0 <= x0 <= x1
    // <= m_width.
    std::copy_n(m_desktop.begin() + static_cast<size_t>(y) * m_width + x0, x1 - x0, out);
    for (auto it = m_order.rbegin(); it != m_order.rend(); ++it) {
        const Surface& s = *find(*it);
        const Rect& r = s.params.rect;
        if (!shown(s) || y < r.top || y >= r.bottom)
            continue;
        // For a row from 0 to 100 and a surface from 30 to 150, a is 30 and b is 100, so 70 pixels
        // land at out + 30.
        const int a = std::max(x0, r.left), b = std::min(x1, r.right);
        if (a < b)
            std::copy_n(s.pixels.begin() + static_cast<size_t>(y - r.top) * r.width() +
                            (a - r.left),
                        b - a, out + (a - x0));
    }
}

bool HeadlessDisplay::read_rect(Rect rect, uint32_t* out, int stride) {
    if (!m_readable || !out || rect.empty() || stride < rect.width())
        return false;
    // A rectangle from -5 to 10 gives x0 = 0 and x1 = 10, and the row is composed from its sixth
    // pixel on, leaving five black. One wholly beside the screen gives x0 == x1 and stays black,
    // yet the read succeeds.
    const int x0 = std::clamp(rect.left, 0, m_width), x1 = std::clamp(rect.right, 0, m_width);
    for (int y = rect.top; y < rect.bottom; ++y) {
        uint32_t* row = out + static_cast<size_t>(y - rect.top) * stride;
        // Off the screen reads as black.
        std::fill_n(row, rect.width(), 0u);
        if (y >= 0 && y < m_height && x0 < x1)
            compose_row(y, x0, x1, row + (x0 - rect.left));
    }
    return true;
}

// Does not look at m_readable, so the picture is available even while read_pixel and read_rect are
// made to fail.
std::vector<uint32_t> HeadlessDisplay::screen_pixels() {
    std::vector<uint32_t> out(m_desktop.size());
    for (int y = 0; y < m_height; ++y)
        compose_row(y, 0, m_width, out.data() + static_cast<size_t>(y) * m_width);
    return out;
}

void HeadlessDisplay::warp_pointer(Point p) {
    p.x = std::clamp(p.x, 0, m_width - 1);
    p.y = std::clamp(p.y, 0, m_height - 1);
    if (p == m_pointer)
        return;
    m_pointer = p;
    // The event names no surface, unlike an injected move, and a warp to the present position
    // queues nothing.
    push({.type = EventType::PointerMove, .x = p.x, .y = p.y});
}

// As a manager takes it: from where the pointer is, the surface first
// following what the pointer did since `from`.
bool HeadlessDisplay::begin_move(SurfaceId id, Point from, int button) {
    Surface* s = find(id);
    if (!s || !m_desktop_moves)
        return false;
    // With from at (100, 100) and the pointer at (110, 95), the rectangle shifts by 10 and -5. Its
    // size is unchanged, so move_surface keeps the pixels.
    if (m_pointer != from) {
        Rect r = s->params.rect;
        const int dx = m_pointer.x - from.x, dy = m_pointer.y - from.y;
        r = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
        move_surface(id, r);
        push({.type = EventType::Moved, .surface = id, .rect = r});
    }
    // The desktop has the drag now, so later pointer input goes to the surface under the pointer
    // again.
    m_grab = kNoSurface;
    m_move_requests.push_back({id, m_pointer, button});
    return true;
}

bool HeadlessDisplay::grab_pointer(SurfaceId id) {
    if (!find(id))
        return false;
    m_grab = id;
    return true;
}

static SurfaceId event_target(SurfaceId grab, SurfaceId under) {
    // kNoSurface is 0, so no grab falls through to the surface under the pointer, which may itself
    // be none over the bare desktop.
    return grab ? grab : under;
}

void HeadlessDisplay::inject_pointer_move(Point p) {
    m_pointer = {std::clamp(p.x, 0, m_width - 1), std::clamp(p.y, 0, m_height - 1)};
    push({.type = EventType::PointerMove,
          .surface = event_target(m_grab, surface_at(m_pointer)),
          .x = m_pointer.x,
          .y = m_pointer.y});
}

void HeadlessDisplay::inject_button(int button, bool down) {
    SurfaceId target = event_target(m_grab, surface_at(m_pointer));
    // The desktop activates a window it manages that is clicked, before the
    // click.
    if (down && !m_grab && target) {
        const Surface& s = *find(target);
        if (is_managed(s.params.kind))
            desktop_activate(target);
    }
    push({.type = down ? EventType::ButtonDown : EventType::ButtonUp,
          .surface = target,
          .x = m_pointer.x,
          .y = m_pointer.y,
          .button = button});
}

void HeadlessDisplay::inject_wheel(int delta) {
    push({.type = EventType::Wheel,
          .surface = event_target(m_grab, surface_at(m_pointer)),
          .x = m_pointer.x,
          .y = m_pointer.y,
          .delta = delta});
}

void HeadlessDisplay::inject_key(unsigned vk, char32_t ch, bool down, bool repeat) {
    if (down) {
        for (const auto& [id, key] : m_hotkeys)
            if (key.vk == vk && key.modifiers == (m_modifiers & 0xF)) {
                push({.type = EventType::Hotkey, .hotkey_id = id});
                // The press is swallowed, but its release still arrives as a KeyUp.
                return;
            }
    }
    // Tested after the hotkeys, which are global and so work while another program has the focus;
    // ordinary keys are then dropped.
    if (m_foreign_focus)
        return;
    push({.type = down ? EventType::KeyDown : EventType::KeyUp,
          .surface = m_active,
          .vk = vk,
          .ch = down ? ch : 0,
          .repeat = repeat});
}

void HeadlessDisplay::inject_close_request(SurfaceId id) {
    push({.type = EventType::CloseRequest, .surface = id});
}

void HeadlessDisplay::set_foreign_clipboard(std::optional<std::string> text) {
    m_clipboard = std::move(text);
    push({.type = EventType::ClipboardLost});
}

bool HeadlessDisplay::register_hotkey(int id, unsigned modifiers, unsigned vk) {
    // Only another id's combination blocks. The same id may register again and replaces its own,
    // and a refusal leaves its earlier one in place.
    for (const auto& [other, key] : m_hotkeys)
        if (other != id && key.vk == vk && key.modifiers == modifiers)
            return false;
    m_hotkeys[id] = {modifiers, vk};
    return true;
}

void HeadlessDisplay::unregister_hotkey(int id) {
    m_hotkeys.erase(id);
}

bool HeadlessDisplay::next_event(Event& out) {
    if (m_events.empty())
        return false;
    out = m_events.front();
    m_events.pop_front();
    return true;
}

// Virtual time never passes by waiting; only descriptors of other processes
// (the desktop session's sockets) can make a headless program wait for real.
bool HeadlessDisplay::wait(int timeout_ms, std::span<const int> extra_fds) {
    // What a test's hook does is not known: the descriptors may be readable.
    if (!m_events.empty())
        return true;
    // Returns true even if the hook queued nothing, so the caller must look again rather than
    // expect an event.
    if (m_idle_hook) {
        m_idle_hook();
        return true;
    }
    // Aborting makes a stuck test fail at once instead of hanging. A finite timeout_ms does not
    // prevent it, as no clock advances here.
    if (extra_fds.empty() || !m_block_on_fds) {
        std::fputs("headless display: the program waits for input that nothing can bring "
                   "(a test needs an idle hook here)\n",
                   stderr);
        std::abort();
    }
    std::vector<pollfd> fds;
    for (int fd : extra_fds)
        fds.push_back({fd, POLLIN, 0});
    // Only a time-out gives 0 and thus false. An error such as an interrupted poll gives -1 and
    // counts as true, so the caller looks at its descriptors again.
    return ::poll(fds.data(), fds.size(), timeout_ms) != 0;
}

void HeadlessDisplay::fill_desktop(Rect r, uint32_t rgb) {
    // Clipped to the screen, so a pixel or rectangle outside it is ignored. Surfaces keep their
    // own pixels and still cover what is painted here.
    for (int y = std::max(0, r.top); y < std::min(m_height, r.bottom); ++y)
        for (int x = std::max(0, r.left); x < std::min(m_width, r.right); ++x)
            m_desktop[static_cast<size_t>(y) * m_width + x] = rgb;
}

void HeadlessDisplay::set_desktop_pixel(Point p, uint32_t rgb) {
    fill_desktop({p.x, p.y, p.x + 1, p.y + 1}, rgb);
}

std::vector<SurfaceId> HeadlessDisplay::stacking_order() const {
    return m_order;
}
bool HeadlessDisplay::surface_visible(SurfaceId id) const {
    const Surface* s = find(id);
    return s && shown(*s);
}
bool HeadlessDisplay::surface_iconified(SurfaceId id) const {
    const Surface* s = find(id);
    return s && s->iconified;
}
bool HeadlessDisplay::surface_topmost(SurfaceId id) const {
    const Surface* s = find(id);
    return s && s->params.topmost;
}
Rect HeadlessDisplay::surface_rect(SurfaceId id) const {
    const Surface* s = find(id);
    return s ? s->params.rect : Rect{};
}
std::string HeadlessDisplay::surface_title(SurfaceId id) const {
    const Surface* s = find(id);
    return s ? s->params.title : std::string{};
}
const std::vector<IconImage>& HeadlessDisplay::surface_icons(SurfaceId id) const {
    // A reference is returned, so the empty answer for an unknown id has to outlive the call.
    static const std::vector<IconImage> none;
    const Surface* s = find(id);
    return s ? s->icons : none;
}
SurfaceKind HeadlessDisplay::surface_kind(SurfaceId id) const {
    const Surface* s = find(id);
    // An unknown id also answers Normal, so this cannot tell whether a surface exists.
    return s ? s->params.kind : SurfaceKind::Normal;
}
SurfaceId HeadlessDisplay::surface_owner(SurfaceId id) const {
    const Surface* s = find(id);
    return s ? s->params.owner : kNoSurface;
}

} // namespace dw::display
