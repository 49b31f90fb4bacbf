// LoadStringA and GetModuleHandleA over the registered resource modules.
#include "win32/resources.h"

#include <algorithm>
#include <cstring>

HMODULE GetModuleHandleA(LPCSTR name) {
    // This process has no modules besides the program itself; a test's
    // resources are reached through the instance it allocated.
    return name ? nullptr : dw::res::program_instance();
}

int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size) {
    if (!buffer || size < 0)
        return 0;
    const dw::res::StringEntry* entry = dw::res::find_string_entry(instance, id);
    if (size == 0) {
        // The read-only form: the caller's buffer is really a const char*.
        const char* text = entry ? entry->text : nullptr;
        std::memcpy(buffer, &text, sizeof text);
        return entry ? static_cast<int>(entry->length) : 0;
    }
    // An absent string still leaves an empty, terminated buffer, as a string
    // of a loaded table block does on Win32: callers that ignore the result
    // never read garbage.
    size_t count = entry ? std::min<size_t>(entry->length, static_cast<size_t>(size) - 1) : 0;
    if (count)
        std::memcpy(buffer, entry->text, count);
    buffer[count] = '\0';
    return static_cast<int>(count);
}
