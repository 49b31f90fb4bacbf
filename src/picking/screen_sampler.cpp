// The screen sampler: the pixel under the pointer, read from the device
// context of the whole screen, on any desktop whose screen programs may
// read (X11 here).
#include "picking/pick_source.h"

namespace {

class CScreenSampler final : public CPickSource {
  public:
    void Begin(CWnd*) override {
        m_bPicking = TRUE;
        Prepare();
    }
    void End() override {
        m_bPicking = FALSE;
        Prepare();
    }
    void SetMagnify(BOOL bMagnify) override {
        m_bMagnify = bMagnify;
        Prepare();
    }
    COLORREF Sample(CPoint pt) override {
        HDC screen = ::GetDC(nullptr);
        const COLORREF color = ::GetPixel(screen, pt.x, pt.y);
        ::ReleaseDC(nullptr, screen);
        return color;
    }

  private:
    // The magnifier's snapshot may come soon while the user picks or has
    // the magnifier on: the display prepares for it then (the first one is
    // many times slower otherwise), and frees that memory once neither holds.
    void Prepare() {
        const BOOL bWanted = m_bPicking || m_bMagnify;
        if (bWanted != m_bPrepared)
            ::PrepareScreenSnapshot(bWanted);
        m_bPrepared = bWanted;
    }

    BOOL m_bPicking = FALSE;
    BOOL m_bMagnify = FALSE;
    BOOL m_bPrepared = FALSE;
};

} // namespace

CPickSource& GetPickSource() {
    static CScreenSampler sampler;
    return sampler;
}
