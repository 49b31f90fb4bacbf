// The screen sampler: the pixel under the pointer, read from the device
// context of the whole screen, on any desktop whose screen programs may
// read (X11 here).
#pragma once

#include "picking/pick_source.h"

class CScreenSampler final : public CPickSource {
  public:
    void Begin(CWnd*) override {}
    void End() override {}
    // The first snapshot is many times slower than later ones unless the
    // display prepares for it; it frees that memory again on FALSE.
    void ExpectMagnifier(BOOL bSoon) override;
    COLORREF Sample(CPoint pt) override;
};
