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

namespace {
CPickSource* g_pTestSource = nullptr;
} // namespace

CPickSource& GetPickSource() {
    static CScreenSampler sampler;
    return g_pTestSource ? *g_pTestSource : sampler;
}

void SetPickSource(CPickSource* pSource) {
    g_pTestSource = pSource;
}
