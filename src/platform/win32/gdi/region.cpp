/*
 * Keeps an area as a list of non-empty rectangles that do not overlap, and does set arithmetic on
 * it. Adding and subtracting both rest on append_difference, which splits a rectangle around
 * another. Operations that rebuild the list fill a separate one and swap it in at the end, so the
 * old rectangles stay readable during the loop.
 */
#include "win32/internal/region.h"

#include <algorithm>

namespace dw {

namespace {
bool rect_empty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}
// The comparisons are strict, so rectangles that only share an edge do not overlap. An empty
// rectangle strictly inside another does pass, which is why add and subtract turn empty ones away
// first.
bool overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
// Appends the parts of r that lie outside cut (up to four bands).
void append_difference(std::vector<RECT>& out, const RECT& r, const RECT& cut) {
    if (!overlap(r, cut)) {
        out.push_back(r);
        return;
    }
    // The bands above and below take the full width, and the side pieces only the rows in between,
    // so the pieces never overlap. Cutting {3, 3, 6, 6} out of {0, 0, 10, 10} gives {0, 0, 10, 3},
    // {0, 6, 10, 10}, {0, 3, 3, 6} and {6, 3, 10, 6}.
    if (cut.top > r.top)
        out.push_back({r.left, r.top, r.right, cut.top});
    if (cut.bottom < r.bottom)
        out.push_back({r.left, cut.bottom, r.right, r.bottom});
    const LONG top = std::max(r.top, cut.top), bottom = std::min(r.bottom, cut.bottom);
    if (cut.left > r.left)
        out.push_back({r.left, top, cut.left, bottom});
    if (cut.right < r.right)
        out.push_back({cut.right, top, r.right, bottom});
}
} // namespace

RECT Region::bounds() const {
    if (m_rects.empty())
        return {0, 0, 0, 0};
    RECT b = m_rects.front();
    for (const RECT& r : m_rects) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

bool Region::contains(int x, int y) const {
    return std::any_of(m_rects.begin(), m_rects.end(), [&](const RECT& r) {
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    });
}

bool Region::intersects(const RECT& r) const {
    return std::any_of(m_rects.begin(), m_rects.end(),
                       [&](const RECT& o) { return overlap(o, r); });
}

void Region::add(const RECT& r) {
    if (rect_empty(r))
        return;
    // Keep the rectangles disjoint: add only the parts not yet covered.
    std::vector<RECT> pieces{r};
    // Each pass leaves only what lies outside one more stored rectangle. Once nothing is left, r
    // was already covered and the list stays as it is.
    for (const RECT& have : m_rects) {
        std::vector<RECT> next;
        for (const RECT& p : pieces)
            append_difference(next, p, have);
        pieces.swap(next);
        if (pieces.empty())
            return;
    }
    m_rects.insert(m_rects.end(), pieces.begin(), pieces.end());
}

void Region::add(const Region& other) {
    for (const RECT& r : other.m_rects)
        add(r);
}

void Region::subtract(const RECT& r) {
    if (rect_empty(r) || !intersects(r))
        return;
    std::vector<RECT> out;
    for (const RECT& have : m_rects)
        append_difference(out, have, r);
    m_rects.swap(out);
}

// Shrinking disjoint rectangles keeps them disjoint. An empty r leaves the region empty.
void Region::intersect(const RECT& r) {
    std::vector<RECT> out;
    for (const RECT& have : m_rects) {
        RECT i{std::max(have.left, r.left), std::max(have.top, r.top),
               std::min(have.right, r.right), std::min(have.bottom, r.bottom)};
        if (!rect_empty(i))
            out.push_back(i);
    }
    m_rects.swap(out);
}

// The result is the union of this region's overlaps with each rectangle of other, so an empty
// other empties the region.
void Region::intersect(const Region& other) {
    Region result;
    for (const RECT& r : other.m_rects) {
        Region part = *this;
        part.intersect(r);
        // Parts of a disjoint region intersected with disjoint rectangles
        // stay disjoint, so they can be appended directly.
        result.m_rects.insert(result.m_rects.end(), part.m_rects.begin(), part.m_rects.end());
    }
    m_rects.swap(result.m_rects);
}

void Region::offset(int dx, int dy) {
    for (RECT& r : m_rects) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
}

} // namespace dw
