// Opaque handles for the layer's objects (keys, memory blocks, mutexes, menus): a slot index, a
// generation that changes each time the slot is reused, and a tag per object kind. A stale, foreign
// or made-up handle finds nothing instead of reaching another object.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace dw {

// Kinds of handle, so that one kind's handle never passes for another's.
enum class HandleTag : uint8_t { Key = 1, Global = 2, Object = 3, Menu = 4 };

template <class T> class HandleTable {
  public:
    explicit HandleTable(HandleTag tag) : m_tag(static_cast<uintptr_t>(tag)) {}

    uintptr_t add(T value) {
        uint32_t index;
        if (!m_free.empty()) {
            index = m_free.back();
            m_free.pop_back();
        } else {
            if (m_slots.size() >= kIndexMask)
                return 0;
            index = static_cast<uint32_t>(m_slots.size());
            m_slots.emplace_back();
        }
        Slot& s = m_slots[index];
        s.value = std::move(value);
        return encode(index, s.generation);
    }

    T* find(uintptr_t handle) {
        Slot* s = slot(handle);
        return s ? &*s->value : nullptr;
    }

    std::optional<T> take(uintptr_t handle) {
        Slot* s = slot(handle);
        if (!s)
            return std::nullopt;
        std::optional<T> out = std::move(s->value);
        s->value.reset();
        s->generation = (s->generation + 1) & kGenerationMask;
        if (s->generation == 0)
            s->generation = 1;
        m_free.push_back(static_cast<uint32_t>(s - m_slots.data()));
        return out;
    }

    // Calls f(handle, value&) for every live entry.
    template <class F> void for_each(F&& f) {
        for (size_t i = 0; i < m_slots.size(); ++i)
            if (m_slots[i].value)
                f(encode(static_cast<uint32_t>(i), m_slots[i].generation), *m_slots[i].value);
    }

    void clear() {
        for (size_t i = 0; i < m_slots.size(); ++i)
            if (m_slots[i].value)
                take(encode(static_cast<uint32_t>(i), m_slots[i].generation));
    }

  private:
    static constexpr uintptr_t kIndexMask = (uintptr_t{1} << 24) - 1;
    static constexpr uint32_t kGenerationMask = (1u << 20) - 1;
    static constexpr int kGenerationShift = 24;
    static constexpr int kTagShift = 44;

    struct Slot {
        std::optional<T> value;
        uint32_t generation = 1;
    };

    uintptr_t encode(uint32_t index, uint32_t generation) const {
        // Index 0 is usable: the generation is never 0, so no handle is null.
        return (m_tag << kTagShift) | (uintptr_t{generation} << kGenerationShift) | index;
    }

    Slot* slot(uintptr_t handle) {
        if ((handle >> kTagShift) != m_tag)
            return nullptr;
        const uintptr_t index = handle & kIndexMask;
        const auto generation =
            static_cast<uint32_t>((handle >> kGenerationShift) & kGenerationMask);
        if (index >= m_slots.size())
            return nullptr;
        Slot& s = m_slots[index];
        if (!s.value || s.generation != generation)
            return nullptr;
        return &s;
    }

    uintptr_t m_tag;
    std::vector<Slot> m_slots;
    std::vector<uint32_t> m_free;
};

} // namespace dw
