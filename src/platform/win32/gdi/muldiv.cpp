// MulDiv belongs to kernel32; it lives here because font sizes are its main
// use (lfHeight = -MulDiv(points, LOGPIXELSY, 72)).
#include "win32/gdi.h"

#include <climits>

int MulDiv(int a, int b, int c) {
    if (c == 0)
        return -1;
    long long num = static_cast<long long>(a) * b;
    long long den = c;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    // Rounds half away from zero, as Win32 does.
    const long long half = den / 2;
    const long long q = num >= 0 ? (num + half) / den : -((-num + half) / den);
    if (q > INT_MAX || q < INT_MIN)
        return -1;
    return static_cast<int>(q);
}
