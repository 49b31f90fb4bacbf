// A region as a list of non-overlapping rectangles: update regions, visible
// regions and clipping. Regions here are small (a window and a few siblings),
// so plain lists beat anything cleverer.
#pragma once

#include "win32/types.h"

#include <vector>

namespace dw {

class Region {
  public:
    Region() = default;
    explicit Region(const RECT& r) { add(r); }

    bool empty() const { return m_rects.empty(); }
    const std::vector<RECT>& rects() const { return m_rects; }
    RECT bounds() const;
    bool contains(int x, int y) const;
    bool intersects(const RECT& r) const;

    void clear() { m_rects.clear(); }
    void add(const RECT& r);       // union
    void subtract(const RECT& r);  // difference
    void intersect(const RECT& r); // keep only what lies inside r
    void intersect(const Region& other);
    void add(const Region& other);
    void offset(int dx, int dy);

  private:
    std::vector<RECT> m_rects;
};

} // namespace dw
