// The registry functions over the hive files. A key handle names a hive and
// a path; values are read from this process's view of the hive and changes
// are written to the file when the key that made them is closed.
#include "registry_classes.h"
#include "registry_store.h"
#include "win32/internal/handle_table.h"
#include "win32/internal/registry_store.h"
#include "win32/kernel.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace dw::registry {

namespace {

// Win32 limits a key name to 255 characters; values are capped here so
// that one value cannot make the text file unmanageable.
constexpr size_t kMaxKeyNameLength = 255;
constexpr DWORD kMaxValueBytes = 1 << 20;
constexpr REGSAM kAllKeyRights = KEY_ALL_ACCESS;

struct OpenKey {
    HiveFile* hive = nullptr;
    std::string path;
    REGSAM access = 0;
};

struct Registry {
    std::mutex lock;
    HandleTable<OpenKey> keys{HandleTag::Key};
    std::map<std::string, std::unique_ptr<HiveFile>> hives; // by file path

    HiveFile& hive(const char* root) {
        std::string path = hive_path(root);
        auto& slot = hives[path];
        if (!slot)
            slot = std::make_unique<HiveFile>(root, path);
        return *slot;
    }

    ~Registry() {
        // Changes of keys that were never closed still reach the disk.
        for (auto& [path, hive] : hives)
            if (hive->has_any_changes())
                hive->save(HiveFile::kEveryOwner);
    }
};

Registry& registry() {
    static Registry r;
    return r;
}

const char* root_name(HKEY key) {
    if (key == HKEY_CURRENT_USER)
        return "HKEY_CURRENT_USER";
    if (key == HKEY_CLASSES_ROOT)
        return "HKEY_CLASSES_ROOT";
    return nullptr;
}

uintptr_t value_of(HKEY key) {
    return reinterpret_cast<uintptr_t>(key);
}

// The generic rights stand for the key rights that Win32 maps them to.
REGSAM map_access(REGSAM access) {
    if (access & (GENERIC_ALL | MAXIMUM_ALLOWED))
        access |= kAllKeyRights;
    if (access & GENERIC_READ)
        access |= KEY_READ;
    if (access & GENERIC_WRITE)
        access |= KEY_WRITE;
    if (access & GENERIC_EXECUTE)
        access |= KEY_EXECUTE;
    return access;
}

// The key a handle stands for; a predefined key has every right. A
// predefined key is never opened, so each use of one reads its hive afresh
// (as opening a key does): its values are the file's, not those of the
// last open, or none at all before the first.
std::optional<OpenKey> resolve(Registry& r, HKEY key) {
    if (const char* root = root_name(key)) {
        HiveFile& hive = r.hive(root);
        hive.refresh();
        return OpenKey{&hive, "", kAllKeyRights};
    }
    if (OpenKey* k = r.keys.find(value_of(key)))
        return *k;
    return std::nullopt;
}

// A subkey path relative to a key, checked and joined onto its path.
LSTATUS join_path(const std::string& base, LPCSTR subkey, std::string& out) {
    std::string_view rest = subkey ? subkey : "";
    if (!rest.empty() && rest.front() == '\\')
        return ERROR_BAD_PATHNAME;
    if (!rest.empty() && rest.back() == '\\')
        rest.remove_suffix(1);
    out = base;
    while (!rest.empty()) {
        const size_t sep = rest.find('\\');
        const std::string_view part = rest.substr(0, sep);
        if (part.empty())
            return ERROR_BAD_PATHNAME;
        if (part.size() > kMaxKeyNameLength || part.find('\n') != std::string_view::npos)
            return ERROR_INVALID_PARAMETER;
        if (!out.empty())
            out += '\\';
        out += part;
        rest = sep == std::string_view::npos ? std::string_view() : rest.substr(sep + 1);
    }
    return ERROR_SUCCESS;
}

LSTATUS open_handle(Registry& r, HiveFile* hive, std::string path, REGSAM access, PHKEY result) {
    // The case of an existing key is the one it was created with.
    if (auto it = hive->view().keys.find(path); it != hive->view().keys.end())
        path = it->first;
    const uintptr_t h = r.keys.add(OpenKey{hive, std::move(path), map_access(access)});
    if (!h)
        return ERROR_NOT_ENOUGH_MEMORY;
    *result = reinterpret_cast<HKEY>(h);
    return ERROR_SUCCESS;
}

// The key a subkey path names below an open key, with that key's hive read
// afresh (another process may have written it): parent holds the open key,
// path the full path.
LSTATUS resolve_subkey(Registry& r, HKEY key, LPCSTR subkey, OpenKey& parent, std::string& path) {
    auto open = resolve(r, key);
    if (!open)
        return ERROR_INVALID_HANDLE;
    if (LSTATUS s = join_path(open->path, subkey, path); s != ERROR_SUCCESS)
        return s;
    parent = *open;
    parent.hive->refresh();
    return ERROR_SUCCESS;
}

bool is_classes_root(const HiveFile& hive) {
    return hive.root() == "HKEY_CLASSES_ROOT";
}

// A key of the hive file, or under HKEY_CLASSES_ROOT one of the desktop's.
bool key_exists(const HiveFile& hive, const std::string& path) {
    return path.empty() || hive.view().find_key(path) != nullptr ||
           (is_classes_root(hive) && desktop_class_key(path));
}

// A value of the hive file's key; under HKEY_CLASSES_ROOT, one the file
// does not have comes from the desktop's key, if there is one.
std::optional<Value> find_value(const HiveFile& hive, const std::string& path,
                                const std::string& name) {
    if (const Key* key = hive.view().find_key(path))
        if (auto it = key->values.find(name); it != key->values.end())
            return it->second;
    if (!is_classes_root(hive))
        return std::nullopt;
    const auto desktop = desktop_class_key(path);
    if (!desktop)
        return std::nullopt;
    const auto it = desktop->values.find(name);
    return it == desktop->values.end() ? std::nullopt : std::optional<Value>(it->second);
}

} // namespace

} // namespace dw::registry

using namespace dw::registry;

LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subkey, DWORD options, REGSAM access, PHKEY result) {
    if (!result || options != 0)
        return ERROR_INVALID_PARAMETER;
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    OpenKey parent;
    std::string path;
    if (LSTATUS s = resolve_subkey(r, key, subkey, parent, path); s != ERROR_SUCCESS)
        return s;
    if (!key_exists(*parent.hive, path))
        return ERROR_FILE_NOT_FOUND;
    return open_handle(r, parent.hive, std::move(path), access, result);
}

LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subkey, DWORD reserved, LPSTR, DWORD options,
                        REGSAM access, LPSECURITY_ATTRIBUTES, PHKEY result, LPDWORD disposition) {
    // Volatile keys and the other options have no meaning for a hive file.
    if (!result || !subkey || reserved != 0 || options != REG_OPTION_NON_VOLATILE)
        return ERROR_INVALID_PARAMETER;
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    OpenKey parent;
    std::string path;
    if (LSTATUS s = resolve_subkey(r, key, subkey, parent, path); s != ERROR_SUCCESS)
        return s;
    HiveFile* hive = parent.hive;
    const bool existed = key_exists(*hive, path);
    if (!existed && !(parent.access & KEY_CREATE_SUB_KEY))
        return ERROR_ACCESS_DENIED;
    LSTATUS s = open_handle(r, hive, path, access, result);
    if (s != ERROR_SUCCESS)
        return s;
    if (!existed)
        hive->create_key(value_of(*result), path);
    if (disposition)
        *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    return ERROR_SUCCESS;
}

LSTATUS RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                         LPDWORD size) {
    if (reserved || (data && !size))
        return ERROR_INVALID_PARAMETER;
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    auto k = resolve(r, key);
    if (!k)
        return ERROR_INVALID_HANDLE;
    if (!(k->access & KEY_QUERY_VALUE))
        return ERROR_ACCESS_DENIED;
    const auto found = find_value(*k->hive, k->path, name ? name : "");
    if (!found)
        return ERROR_FILE_NOT_FOUND;
    const Value& v = *found;
    const auto needed = static_cast<DWORD>(v.data.size());
    if (type)
        *type = v.type;
    if (!data) {
        if (size)
            *size = needed;
        return ERROR_SUCCESS;
    }
    // The buffer is left as it was when the value does not fit.
    if (*size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (needed)
        std::memcpy(data, v.data.data(), needed);
    *size = needed;
    return ERROR_SUCCESS;
}

LSTATUS RegSetValueExA(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
    if (size > kMaxValueBytes || (name && std::strchr(name, '\n')))
        return ERROR_INVALID_PARAMETER;
    if (!data && size)
        return ERROR_NOACCESS;
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    auto k = resolve(r, key);
    if (!k)
        return ERROR_INVALID_HANDLE;
    if (!(k->access & KEY_SET_VALUE))
        return ERROR_ACCESS_DENIED;
    Value v{type, std::vector<uint8_t>(data, data + size)};
    // The root keys have no handle of their own to close: they are written
    // at once, as the value could otherwise wait until the process ends.
    const bool predefined = root_name(key) != nullptr;
    const uint64_t owner = predefined ? 0 : value_of(key);
    k->hive->set_value(owner, k->path, name ? name : "", std::move(v));
    if (predefined)
        return k->hive->save(0);
    return ERROR_SUCCESS;
}

LSTATUS RegQueryValueA(HKEY key, LPCSTR subkey, LPSTR data, LPLONG size) {
    if (data && !size)
        return ERROR_INVALID_PARAMETER;
    HKEY sub = key;
    if (subkey && *subkey) {
        if (LSTATUS s = RegOpenKeyExA(key, subkey, 0, KEY_QUERY_VALUE, &sub); s != ERROR_SUCCESS)
            return s;
    }
    DWORD bytes = size ? static_cast<DWORD>(*size < 0 ? 0 : *size) : 0;
    LSTATUS s = RegQueryValueExA(sub, nullptr, nullptr, nullptr, reinterpret_cast<LPBYTE>(data),
                                 size ? &bytes : nullptr);
    // Observed Win32 behaviour: a key without a default value reads as an
    // empty string.
    if (s == ERROR_FILE_NOT_FOUND) {
        s = ERROR_SUCCESS;
        bytes = 1;
        if (data && *size >= 1)
            *data = 0;
        else if (data)
            s = ERROR_MORE_DATA;
    }
    if (size && (s == ERROR_SUCCESS || s == ERROR_MORE_DATA))
        *size = static_cast<LONG>(bytes);
    if (sub != key)
        RegCloseKey(sub);
    return s;
}

LSTATUS RegCloseKey(HKEY key) {
    if (root_name(key))
        return ERROR_SUCCESS;
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    auto k = r.keys.take(value_of(key));
    if (!k)
        return ERROR_INVALID_HANDLE;
    if (!k->hive->has_changes(value_of(key)))
        return ERROR_SUCCESS;
    return k->hive->save(value_of(key));
}
