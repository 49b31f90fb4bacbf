// The native id of a top-level window, which the display knows: what a
// program hands a desktop service (a colour picker of the desktop's own)
// so that the service's window stands over ours.
#include "internal.h"

#include <algorithm>
#include <cstring>

int GetNativeWindowId(HWND hwnd, LPSTR buffer, int size) {
    using namespace dw::user;
    if (buffer && size > 0)
        buffer[0] = '\0';
    Window* w = find_or_fail(hwnd);
    if (!w)
        return 0;
    w = top_level_of(w);
    if (!w || !w->top || !w->top->surface || !buffer || size <= 0)
        return 0;
    const std::string handle = dw::display::current().native_id(w->top->surface);
    const size_t n = std::min(handle.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, handle.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}
