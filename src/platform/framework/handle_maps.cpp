// The handle maps of windows, device contexts, GDI objects and menus.
//
// Temporary objects live until the framework's outermost loop next goes
// idle (or a test frees them): by then no handler that was given one is
// still running. Handles carry generation counts, so a stale temporary
// never answers for a new window or object that reuses its slot.
#include "handle_maps.h"

#include "framework/internal/debug.h"
#include "thread_state.h"

#include <map>
#include <memory>
#include <unordered_map>

namespace dw::afx {

namespace {

// The objects stay reachable for the program's whole life: the maps are
// never destroyed, so no exit-time destructor can run into them.
struct Maps {
    std::unordered_map<HWND, CWnd*> windows;
    std::unordered_map<HWND, std::unique_ptr<CWnd>> temporary_windows;
    std::unordered_map<HDC, CDC*> dcs;
    std::unordered_map<HDC, std::unique_ptr<CDC>> temporary_dcs;
    std::unordered_map<HGDIOBJ, CGdiObject*> gdi;
    std::map<std::pair<HGDIOBJ, std::type_index>, std::unique_ptr<CGdiObject>> temporary_gdi;
    std::unordered_map<HMENU, CMenu*> menus;
    std::unordered_map<HMENU, std::unique_ptr<CMenu>> temporary_menus;
};

Maps& all() {
    static Maps* maps = new Maps;
    return *maps;
}

template <class Map, class Handle, class Object>
void detach(Map& map, Handle handle, const Object* object) {
    auto it = map.find(handle);
    if (it != map.end() && it->second == object)
        map.erase(it);
}

} // namespace

namespace maps {

CWnd* window(HWND hwnd) {
    auto it = all().windows.find(hwnd);
    return it == all().windows.end() ? nullptr : it->second;
}

void attach_window(HWND hwnd, CWnd* object) {
    all().windows[hwnd] = object;
}
void detach_window(HWND hwnd, const CWnd* object) {
    detach(all().windows, hwnd, object);
}

CWnd* temporary_window(HWND hwnd) {
    auto& slot = all().temporary_windows[hwnd];
    if (!slot) {
        slot = std::make_unique<CWnd>();
        slot->m_hWnd = hwnd;
    }
    return slot.get();
}

CDC* dc(HDC hdc) {
    auto it = all().dcs.find(hdc);
    return it == all().dcs.end() ? nullptr : it->second;
}

void attach_dc(HDC hdc, CDC* object) {
    all().dcs[hdc] = object;
}
void detach_dc(HDC hdc, const CDC* object) {
    detach(all().dcs, hdc, object);
}

CDC* temporary_dc(HDC hdc) {
    auto& slot = all().temporary_dcs[hdc];
    if (!slot) {
        slot = std::make_unique<CDC>();
        slot->m_hDC = slot->m_hAttribDC = hdc;
    }
    return slot.get();
}

CGdiObject* gdi(HGDIOBJ object) {
    auto it = all().gdi.find(object);
    return it == all().gdi.end() ? nullptr : it->second;
}

void attach_gdi(HGDIOBJ object, CGdiObject* owner) {
    all().gdi[object] = owner;
}
void detach_gdi(HGDIOBJ object, const CGdiObject* owner) {
    detach(all().gdi, object, owner);
}

CGdiObject* temporary_gdi(HGDIOBJ object, std::type_index type, CGdiObject* (*make)()) {
    auto& slot = all().temporary_gdi[{object, type}];
    if (!slot) {
        slot.reset(make());
        slot->m_hObject = object;
    }
    return slot.get();
}

CMenu* menu(HMENU menu) {
    auto it = all().menus.find(menu);
    return it == all().menus.end() ? nullptr : it->second;
}

void attach_menu(HMENU menu, CMenu* object) {
    all().menus[menu] = object;
}
void detach_menu(HMENU menu, const CMenu* object) {
    detach(all().menus, menu, object);
}

CMenu* temporary_menu(HMENU menu) {
    auto& slot = all().temporary_menus[menu];
    if (!slot) {
        slot = std::make_unique<CMenu>();
        slot->m_hMenu = menu;
    }
    return slot.get();
}

} // namespace maps

HandleMapCounts handle_map_counts() {
    const Maps& m = all();
    return {m.windows.size(),
            m.dcs.size(),
            m.gdi.size(),
            m.menus.size(),
            m.temporary_windows.size(),
            m.temporary_dcs.size(),
            m.temporary_gdi.size(),
            m.temporary_menus.size()};
}

void free_temporary_maps() {
    Maps& m = all();
    // Each temporary object forgets its handle first: it owns nothing.
    for (auto& [handle, object] : m.temporary_windows)
        object->m_hWnd = nullptr;
    for (auto& [handle, object] : m.temporary_dcs)
        object->m_hDC = object->m_hAttribDC = nullptr;
    for (auto& [key, object] : m.temporary_gdi)
        object->m_hObject = nullptr;
    for (auto& [handle, object] : m.temporary_menus)
        object->m_hMenu = nullptr;
    // Moved out first: a destructor must not find a half-cleared map.
    auto windows = std::move(m.temporary_windows);
    auto dcs = std::move(m.temporary_dcs);
    auto gdi = std::move(m.temporary_gdi);
    auto menus = std::move(m.temporary_menus);
    m.temporary_windows.clear();
    m.temporary_dcs.clear();
    m.temporary_gdi.clear();
    m.temporary_menus.clear();
}

ThreadState& thread_state() {
    static ThreadState* state = new ThreadState;
    return *state;
}

void idle_free_temporaries() {
    if (thread_state().modal_depth <= 1)
        free_temporary_maps();
}

} // namespace dw::afx
