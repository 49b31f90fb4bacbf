/*
 * Reads one pixel through a device context for the whole screen, released before the colour is
 * returned.
 */
#include "picking/screen_sampler.h"

void CScreenSampler::ExpectMagnifier(BOOL bSoon) {
    ::PrepareScreenSnapshot(bSoon);
}

COLORREF CScreenSampler::Sample(CPoint pt) {
    HDC screen = ::GetDC(nullptr);
    const COLORREF color = ::GetPixel(screen, pt.x, pt.y);
    ::ReleaseDC(nullptr, screen);
    return color;
}
