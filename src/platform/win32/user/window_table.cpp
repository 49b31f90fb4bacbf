/*
 * Owns the windows and turns handles into them. A handle packs a slot index with that slot's
 * generation; find unpacks it and refuses stale or dead ones, which is why code keeps handles and
 * looks them up again after a window procedure has run. allocate fills a slot; free_when_idle
 * marks a window dead, and release empties its slot at once or when the outermost call returns.
 * The origin and visibility functions climb from child to parent through find, and changes to the
 * tree bump one counter that tells window DCs their clip is out of date.
 */
#include "window.h"

#include "win32/internal/session.h"
#include "win32/internal/testing.h"
#include "win32/internal/window_dc.h"

namespace dw::user {

namespace {

// Slots are reused; the generation makes a stale handle to a reused slot
// fail instead of reaching the new window.
struct Slot {
    std::unique_ptr<Window> window;
    uint32_t generation = 1;
};

std::vector<Slot>& slots() {
    static std::vector<Slot> s(1); // slot 0 is never used
    return s;
}
std::vector<uint32_t>& free_slots() {
    static std::vector<uint32_t> f;
    return f;
}

constexpr int kIndexShift = 2;
constexpr int kGenerationShift = 20;
constexpr uintptr_t kIndexMask = (uintptr_t{1} << (kGenerationShift - kIndexShift)) - 1;

// The index sits above two zero bits and the generation starts at bit 20: slot 3 in generation 1
// gives 0x10000C. find relies on the zero bits to reject misaligned values.
HWND encode(uint32_t index, uint32_t generation) {
    return reinterpret_cast<HWND>((uintptr_t{generation & 0xFFFFF} << kGenerationShift) |
                                  (uintptr_t{index} << kIndexShift));
}

} // namespace

Window* find(HWND hwnd) {
    const auto v = reinterpret_cast<uintptr_t>(hwnd);
    if (!hwnd || session::is_foreign(hwnd) || (v & 3))
        return nullptr;
    const uint32_t index = static_cast<uint32_t>((v >> kIndexShift) & kIndexMask);
    const uint32_t generation = static_cast<uint32_t>(v >> kGenerationShift);
    auto& s = slots();
    if (index == 0 || index >= s.size() || !s[index].window || s[index].window->dead ||
        (s[index].generation & 0xFFFFF) != generation)
        return nullptr;
    return s[index].window.get();
}

Window* find_or_fail(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

HWND allocate(std::unique_ptr<Window> w) {
    auto& s = slots();
    uint32_t index;
    if (!free_slots().empty()) {
        index = free_slots().back();
        free_slots().pop_back();
    } else {
        // The index has 18 bits, so 262143 is the last slot a handle can name.
        if (s.size() > kIndexMask)
            return nullptr;
        index = static_cast<uint32_t>(s.size());
        s.emplace_back();
    }
    HWND h = encode(index, s[index].generation);
    w->handle = h;
    s[index].window = std::move(w);
    note_tree_changed();
    return h;
}

// Works from the raw index because find refuses dead windows, which are the ones released here.
// Comparing the stored handle makes a second release of the same handle do nothing.
void release(HWND hwnd) {
    const auto v = reinterpret_cast<uintptr_t>(hwnd);
    const uint32_t index = static_cast<uint32_t>((v >> kIndexShift) & kIndexMask);
    if (index == 0 || index >= slots().size())
        return;
    auto& slot = slots()[index];
    if (!slot.window || slot.window->handle != hwnd)
        return;
    slot.window.reset();
    note_tree_changed();
    // Raising the generation before the slot is offered again makes old handles to it fail; it
    // wraps to 1 within the handle's 20 bits.
    if (++slot.generation > 0xFFFFF)
        slot.generation = 1;
    free_slots().push_back(index);
}

namespace {
unsigned long long g_tree_generation = 1;
} // namespace

void note_tree_changed() {
    ++g_tree_generation;
}

unsigned long long window_tree_generation() {
    return g_tree_generation;
}

std::vector<HWND>& top_level_order() {
    static std::vector<HWND> order;
    return order;
}

size_t window_count() {
    size_t n = 0;
    for (const Slot& s : slots())
        n += s.window != nullptr;
    return n;
}

display::SurfaceId surface_of(HWND hwnd) {
    const Window* w = find(hwnd);
    return w && w->top ? w->top->surface : display::kNoSurface;
}

Window* top_level_of(Window* w) {
    while (w && is_child(*w))
        w = find(w->parent);
    return w;
}

// Recurses with client_origin_on_screen up to the top-level window. A child at (10,10) in a parent
// at (100,100) whose client area starts at (4,23) lies at (114,133).
POINT window_origin_on_screen(const Window& w) {
    POINT p{w.rect.left, w.rect.top};
    if (is_child(w))
        if (const Window* parent = find(w.parent)) {
            POINT c = client_origin_on_screen(*parent);
            p.x += c.x;
            p.y += c.y;
        }
    return p;
}

POINT client_origin_on_screen(const Window& w) {
    POINT p = window_origin_on_screen(w);
    return {p.x + w.client.left, p.y + w.client.top};
}

// The same climb, but the top-level's own position is left out because its buffer starts at its
// corner: the child in the example above lies at (14,33).
POINT window_origin_in_buffer(const Window& w) {
    POINT p{0, 0};
    const Window* cur = &w;
    while (cur && is_child(*cur)) {
        p.x += cur->rect.left;
        p.y += cur->rect.top;
        const Window* parent = find(cur->parent);
        if (!parent)
            break;
        p.x += parent->client.left;
        p.y += parent->client.top;
        cur = parent;
    }
    return p;
}

// A child whose parent can no longer be found counts as hidden.
bool really_visible(const Window& w) {
    const Window* cur = &w;
    while (cur) {
        if (!(cur->style & WS_VISIBLE))
            return false;
        if (!is_child(*cur))
            return true;
        cur = find(cur->parent);
    }
    return false;
}

std::vector<HWND> local_top_level_windows() {
    return top_level_order();
}

// w may be freed by the time this returns, so callers must find the handle again before touching
// the window.
LRESULT call_proc(Window& w, UINT msg, WPARAM wp, LPARAM lp) {
    if (!w.proc)
        return 0;
    HWND h = w.handle;
    ++w.in_send;
    LRESULT r = w.proc(h, msg, wp, lp);
    if (--w.in_send == 0 && w.dead)
        release(h);
    return r;
}

void free_when_idle(Window& w) {
    w.dead = true;
    note_tree_changed();
    if (w.in_send == 0)
        release(w.handle);
}

} // namespace dw::user

// The last-error value is per thread, as in Win32.
namespace {
thread_local DWORD t_last_error = 0;
}
DWORD GetLastError() {
    return t_last_error;
}
void SetLastError(DWORD error) {
    t_last_error = error;
}
