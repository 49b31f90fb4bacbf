#include "object_table.h"

#include "win32/internal/gdi_debug.h"

#include <vector>

namespace dw::gdi {

namespace {

// Handle layout: bits 0-23 index, 24-31 kind, 32-47 generation. The
// generation is never 0, so no GDI handle is 0 or a small number (which
// FillRect's colour-index brushes and integer resource names are).
constexpr uintptr_t kIndexMask = 0xFFFFFF;
constexpr int kKindShift = 24;
constexpr int kGenShift = 32;

struct Slot {
    std::unique_ptr<Object> obj;
    uint16_t generation = 1;
};

struct Table {
    std::vector<Slot> slots;
    std::vector<uint32_t> free_list;
    size_t live_counted = 0;
};

Table& table() {
    static Table* t = new Table; // never destroyed: handles may be freed from static destructors
    return *t;
}

bool decode(const void* handle, uint32_t& index, Kind& kind, uint16_t& gen) {
    const uintptr_t v = reinterpret_cast<uintptr_t>(handle);
    if (v >> 48)
        return false;
    index = static_cast<uint32_t>(v & kIndexMask);
    kind = static_cast<Kind>((v >> kKindShift) & 0xFF);
    gen = static_cast<uint16_t>(v >> kGenShift);
    return gen != 0 && kind != Kind::Free;
}

} // namespace

uintptr_t table_add(std::unique_ptr<Object> obj) {
    Table& t = table();
    uint32_t index;
    if (!t.free_list.empty()) {
        index = t.free_list.back();
        t.free_list.pop_back();
    } else {
        if (t.slots.size() >= kIndexMask)
            return 0;
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    Slot& s = t.slots[index];
    const Kind kind = obj->kind;
    if (!obj->permanent)
        ++t.live_counted;
    s.obj = std::move(obj);
    return (uintptr_t{s.generation} << kGenShift) | (uintptr_t(kind) << kKindShift) | index;
}

Object* table_get(const void* handle, Kind kind) {
    uint32_t index;
    Kind k;
    uint16_t gen;
    if (!decode(handle, index, k, gen))
        return nullptr;
    Table& t = table();
    if (index >= t.slots.size())
        return nullptr;
    Slot& s = t.slots[index];
    if (!s.obj || s.generation != gen || s.obj->kind != k)
        return nullptr;
    if (kind != Kind::Free && k != kind)
        return nullptr;
    return s.obj.get();
}

void table_remove(const void* handle) {
    if (!table_get(handle))
        return;
    Table& t = table();
    const uint32_t index = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle) & kIndexMask);
    Slot& s = t.slots[index];
    if (!s.obj->permanent)
        --t.live_counted;
    // Destroy after the slot is cleared: an object's destructor may free
    // other entries of the table.
    std::unique_ptr<Object> dying = std::move(s.obj);
    s.generation = static_cast<uint16_t>(s.generation == 0xFFFF ? 1 : s.generation + 1);
    t.free_list.push_back(index);
    dying.reset();
}

size_t table_live_count() {
    return table().live_counted;
}

size_t live_object_count() {
    return table_live_count();
}

} // namespace dw::gdi
