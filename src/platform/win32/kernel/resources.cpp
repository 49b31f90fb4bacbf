// The table of registered resource modules and the lookups by name and
// number that every resource loader goes through.
#include "win32/resources.h"

#include "win32/trace.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <strings.h>
#include <vector>

namespace dw::res {

namespace {

// The program's instance has the value of a classic Win32 image base; other
// instances count up from far above it and are never reused, so a handle
// that outlived its module finds nothing instead of another module.
constexpr uintptr_t kProgramInstance = 0x00400000;
constexpr uintptr_t kFirstAllocated = 0x10000000;
constexpr uintptr_t kAllocatedStep = 0x10000;

// The lock guards both the table and the counter. The table holds at most one entry per instance,
// because register_module replaces an existing one, and it stores plain pointers: the modules
// belong to whoever registered them.
struct Registry {
    std::mutex lock;
    std::vector<std::pair<HINSTANCE, const Module*>> modules;
    uintptr_t next_instance = kFirstAllocated;
};

// Built on first use, so a module can be registered from another file's static initializer
// whatever order the initializers run in.
Registry& registry() {
    static Registry r;
    return r;
}

// A name as a lookup key: its number, or its text.
struct Key {
    // Zero means "not a number", and the key is then matched by text. parse_key never succeeds
    // with both fields unset.
    WORD id = 0;
    const char* text = nullptr;
};

// MAKEINTRESOURCE(n) and "#n" are numbers, as FindResourceA reads them.
bool parse_key(LPCSTR name, Key& key) {
    if (!name)
        return false;
    // This test must come before any look at the characters: a numeric name is a small integer in
    // a pointer's clothing and cannot be dereferenced.
    if (IS_INTRESOURCE(name)) {
        key.id = static_cast<WORD>(reinterpret_cast<uintptr_t>(name));
        return key.id != 0;
    }
    if (name[0] == '#') {
        char* end = nullptr;
        unsigned long n = std::strtoul(name + 1, &end, 10);
        // "#12" becomes 12, while "#", "#12x", "#0" and "#70000" fail outright instead of being
        // looked up as text.
        if (end == name + 1 || *end != '\0' || n == 0 || n > 0xFFFF)
            return false;
        key.id = static_cast<WORD>(n);
        return true;
    }
    // The key borrows the caller's string, so it must not outlive the lookup.
    key.text = name;
    return name[0] != '\0';
}

bool matches(const Name& name, const Key& key) {
    if (key.id)
        return name.id == key.id;
    // An entry that has a number is found by that number alone, even if it carries text as well.
    return name.id == 0 && name.text && strcasecmp(name.text, key.text) == 0;
}

} // namespace

HINSTANCE program_instance() {
    return reinterpret_cast<HINSTANCE>(kProgramInstance);
}

// Only reserves a handle: the first call gives 0x10000000, the second 0x10010000. Lookups find
// nothing under it until register_module is called.
HINSTANCE allocate_instance() {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    uintptr_t value = r.next_instance;
    r.next_instance += kAllocatedStep;
    return reinterpret_cast<HINSTANCE>(value);
}

// A null module removes the instance's entry, or does nothing if there is none. A second
// registration of the same instance replaces the first.
void register_module(HINSTANCE instance, const Module* module) {
    if (!instance)
        instance = program_instance();
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    for (auto it = r.modules.begin(); it != r.modules.end(); ++it) {
        if (it->first == instance) {
            if (module)
                it->second = module;
            else
                r.modules.erase(it);
            // The loop must end here, since erase has invalidated the iterator.
            return;
        }
    }
    if (module)
        r.modules.emplace_back(instance, module);
}

// The lock is released on return and covers only the table, so a module must stay alive while a
// lookup may still be reading it.
const Module* find_module(HINSTANCE instance) {
    if (!instance)
        instance = program_instance();
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    for (const auto& [handle, module] : r.modules) {
        if (handle == instance)
            return module;
    }
    return nullptr;
}

const DialogTemplate* find_dialog(HINSTANCE instance, LPCSTR name) {
    const Module* module = find_module(instance);
    Key key;
    if (!module || !parse_key(name, key))
        return nullptr;
    for (UINT i = 0; i < module->dialog_count; ++i) {
        if (matches(module->dialogs[i].name, key))
            return &module->dialogs[i];
    }
    DW_TRACE(kernel, "no dialog %s%u\n", key.text ? key.text : "#", key.id);
    return nullptr;
}

const MenuTemplate* find_menu(HINSTANCE instance, LPCSTR name) {
    const Module* module = find_module(instance);
    Key key;
    if (!module || !parse_key(name, key))
        return nullptr;
    for (UINT i = 0; i < module->menu_count; ++i) {
        if (matches(module->menus[i].name, key))
            return &module->menus[i];
    }
    DW_TRACE(kernel, "no menu %s%u\n", key.text ? key.text : "#", key.id);
    return nullptr;
}

// The span points into the module's own data. A miss gives an empty span, so a caller that checks
// only the size cannot tell it from a resource of size zero.
std::span<const uint8_t> find_binary(HINSTANCE instance, Type type, LPCSTR name) {
    const Module* module = find_module(instance);
    Key key;
    if (!module || !parse_key(name, key))
        return {};
    for (UINT i = 0; i < module->binary_count; ++i) {
        const BinaryResource& b = module->binaries[i];
        if (b.type == type && matches(b.name, key))
            return {b.data, b.size};
    }
    DW_TRACE(kernel, "no binary resource %s%u of type %d\n", key.text ? key.text : "#", key.id,
             static_cast<int>(type));
    return {};
}

const StringEntry* find_string_entry(HINSTANCE instance, UINT id) {
    const Module* module = find_module(instance);
    if (!module)
        return nullptr;
    // Only the low 16 bits count: 0x10005 finds string 5.
    const WORD key = static_cast<WORD>(id);
    for (UINT i = 0; i < module->string_count; ++i) {
        if (module->strings[i].id == key)
            return &module->strings[i];
    }
    return nullptr;
}

const char* find_string(HINSTANCE instance, UINT id) {
    const StringEntry* entry = find_string_entry(instance, id);
    return entry ? entry->text : nullptr;
}

} // namespace dw::res
