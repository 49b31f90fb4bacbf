// The ANSI string helpers of kernel32. Win32 guards these with an exception
// handler and returns NULL for a bad pointer; here only NULL is caught.
#include "win32/kernel.h"

#include <cstring>

int lstrlenA(LPCSTR s) {
    return s ? static_cast<int>(std::strlen(s)) : 0;
}

LPSTR lstrcpyA(LPSTR dst, LPCSTR src) {
    if (!dst || !src)
        return nullptr;
    return std::strcpy(dst, src);
}

LPSTR lstrcpynA(LPSTR dst, LPCSTR src, int max) {
    if (!dst || !src)
        return nullptr;
    if (max <= 0)
        return dst;
    const size_t n = strnlen(src, static_cast<size_t>(max - 1));
    std::memmove(dst, src, n);
    dst[n] = 0;
    return dst;
}

LPSTR lstrcatA(LPSTR dst, LPCSTR src) {
    if (!dst || !src)
        return nullptr;
    return std::strcat(dst, src);
}
