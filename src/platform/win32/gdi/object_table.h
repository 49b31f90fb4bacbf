// The GDI handle table: every pen, brush, font, bitmap, region, device
// context and icon is an entry, and its handle is the entry's index with a
// generation count and the object's kind, so that a stale, foreign or
// made-up handle is recognised and refused instead of followed.
#pragma once

#include "win32/types.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace dw::gdi {

enum class Kind : uint8_t { Free = 0, Pen, Brush, Font, Bitmap, Region, Dc, Icon };

// Every object in the table derives from this.
struct Object {
    virtual ~Object() = default;
    Kind kind = Kind::Free;
    // Stock objects, system-colour brushes and shared resource images live
    // as long as the program; DeleteObject and DestroyIcon leave them alone.
    bool permanent = false;
    // Device contexts whose current state has the object selected: Win32
    // refuses to delete an object while it is selected.
    int select_count = 0;
};

// Adds obj to the table and returns its handle value.
uintptr_t table_add(std::unique_ptr<Object> obj);
// The live object behind a handle value, if its kind matches (Free: any kind).
Object* table_get(const void* handle, Kind kind = Kind::Free);
// Frees the entry; the handle and every copy of it become invalid.
void table_remove(const void* handle);
size_t table_live_count();

template <class T> T* lookup(const void* handle) {
    return static_cast<T*>(table_get(handle, T::kKind));
}

template <class H, class T> H add_object(std::unique_ptr<T> obj) {
    obj->kind = T::kKind;
    return reinterpret_cast<H>(table_add(std::move(obj)));
}

} // namespace dw::gdi
