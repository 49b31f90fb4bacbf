// CPoint, CSize and CRect: the Win32 POINT, SIZE and RECT with the
// framework's operations. A CRect is a RECT (right and bottom exclusive,
// never normalised behind the caller's back), so it passes wherever an
// LPRECT is expected.
#pragma once

#include "win32/user.h"

// Declared ahead because CPoint's operators return both by value: such a function can be declared
// now but defined only once the class is complete, hence the bodies further down.
class CSize;
class CRect;

// Adds no data and no virtual functions to POINT, so the two share one layout; CRect::TopLeft and
// BottomRight depend on that when they view a rectangle's fields as a CPoint.
class CPoint : public POINT {
  public:
    CPoint() : POINT{0, 0} {}
    CPoint(int x, int y) : POINT{x, y} {}
    CPoint(POINT pt) : POINT(pt) {}
    explicit CPoint(SIZE size) : POINT{size.cx, size.cy} {}
    // A point packed as by WM_ and GetMessagePos: x low, y high, both signed.
    explicit CPoint(DWORD packed)
        : POINT{static_cast<SHORT>(LOWORD(packed)), static_cast<SHORT>(HIWORD(packed))} {}

    void Offset(int dx, int dy) { x += dx, y += dy; }
    void Offset(POINT pt) { Offset(pt.x, pt.y); }
    void Offset(SIZE size) { Offset(size.cx, size.cy); }
    void SetPoint(int nx, int ny) { x = nx, y = ny; }

    bool operator==(POINT pt) const { return x == pt.x && y == pt.y; }
    bool operator!=(POINT pt) const { return !(*this == pt); }
    // Two of a kind compare without a conversion, so that C++20's reversed
    // comparisons never tie with the ones above.
    bool operator==(const CPoint& pt) const { return *this == static_cast<const POINT&>(pt); }
    bool operator!=(const CPoint& pt) const { return !(*this == pt); }
    void operator+=(SIZE size) { Offset(size); }
    void operator-=(SIZE size) { Offset(-size.cx, -size.cy); }
    void operator+=(POINT pt) { Offset(pt); }
    void operator-=(POINT pt) { Offset(-pt.x, -pt.y); }
    CPoint operator+(SIZE size) const { return CPoint(x + size.cx, y + size.cy); }
    CPoint operator-(SIZE size) const { return CPoint(x - size.cx, y - size.cy); }
    CPoint operator-() const { return CPoint(-x, -y); }
    CPoint operator+(POINT pt) const { return CPoint(x + pt.x, y + pt.y); }
    // The difference of two points is a size, as the framework defines it.
    CSize operator-(POINT pt) const;
    CRect operator+(const RECT* rect) const;
    CRect operator-(const RECT* rect) const;
};

class CSize : public SIZE {
  public:
    CSize() : SIZE{0, 0} {}
    CSize(int cx, int cy) : SIZE{cx, cy} {}
    CSize(SIZE size) : SIZE(size) {}
    explicit CSize(POINT pt) : SIZE{pt.x, pt.y} {}
    explicit CSize(DWORD packed)
        : SIZE{static_cast<SHORT>(LOWORD(packed)), static_cast<SHORT>(HIWORD(packed))} {}

    bool operator==(SIZE size) const { return cx == size.cx && cy == size.cy; }
    bool operator!=(SIZE size) const { return !(*this == size); }
    // Exact-type overload for the same reason as in CPoint. The cast to the base picks the SIZE
    // comparison above; without it the operator would call itself.
    bool operator==(const CSize& size) const { return *this == static_cast<const SIZE&>(size); }
    bool operator!=(const CSize& size) const { return !(*this == size); }
    void operator+=(SIZE size) { cx += size.cx, cy += size.cy; }
    void operator-=(SIZE size) { cx -= size.cx, cy -= size.cy; }
    void SetSize(int x, int y) { cx = x, cy = y; }
    CSize operator+(SIZE size) const { return CSize(cx + size.cx, cy + size.cy); }
    CSize operator-(SIZE size) const { return CSize(cx - size.cx, cy - size.cy); }
    CSize operator-() const { return CSize(-cx, -cy); }
    CPoint operator+(POINT pt) const { return CPoint(cx + pt.x, cy + pt.y); }
    CPoint operator-(POINT pt) const { return CPoint(cx - pt.x, cy - pt.y); }
};

// Defined here because it needs the complete CSize: (10, 20) - (3, 5) is a size of 7 by 15.
inline CSize CPoint::operator-(POINT pt) const {
    return CSize(x - pt.x, y - pt.y);
}

class CRect : public RECT {
  public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& rect) : RECT(rect) {}
    // A null pointer gives the all-zero rectangle instead of being dereferenced; the pointer forms
    // of CPoint's + and - rely on this.
    CRect(const RECT* rect) : RECT(rect ? *rect : RECT{0, 0, 0, 0}) {}
    CRect(POINT pt, SIZE size) : RECT{pt.x, pt.y, pt.x + size.cx, pt.y + size.cy} {}
    CRect(POINT top_left, POINT bottom_right)
        : RECT{top_left.x, top_left.y, bottom_right.x, bottom_right.y} {}

    // No +1, as right is exclusive: left 10 and right 40 give 30. The result is negative while the
    // edges are swapped, until NormalizeRect is called.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    // The corners as points stored in the rectangle itself, so that
    // ClientToScreen(&rect.TopLeft()) converts the corner in place.
    CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
    // Needs right and bottom to lie next to each other in RECT, as x and y do in POINT. The
    // reference lasts no longer than the rectangle.
    CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
    const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(&left); }
    const CPoint& BottomRight() const { return *reinterpret_cast<const CPoint*>(&right); }
    // The centre, each half an integer division truncating toward zero.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    // The leading :: picks the Win32 function; the bare name would find this member. Empty means
    // no width or no height, so (5, 5, 5, 5) is empty but not null.
    BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
    BOOL IsRectNull() const { return left == 0 && right == 0 && top == 0 && bottom == 0; }
    // Left and top inclusive, right and bottom exclusive.
    BOOL PtInRect(POINT pt) const { return ::PtInRect(this, pt); }
    void SetRect(int l, int t, int r, int b) { left = l, top = t, right = r, bottom = b; }
    void SetRect(POINT top_left, POINT bottom_right) {
        SetRect(top_left.x, top_left.y, bottom_right.x, bottom_right.y);
    }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    // The cast assigns through the RECT base. A plain *this = *src would pick operator= below,
    // which calls CopyRect again without end. src must not be null.
    void CopyRect(const RECT* src) { *static_cast<RECT*>(this) = *src; }
    BOOL EqualRect(const RECT* other) const { return ::EqualRect(this, other); }

    // Both sides move, so the width grows by twice x: (10, 10, 20, 20) inflated by (2, 3) becomes
    // (8, 7, 22, 23).
    void InflateRect(int x, int y) { left -= x, top -= y, right += x, bottom += y; }
    void InflateRect(SIZE size) { InflateRect(size.cx, size.cy); }
    void InflateRect(const RECT* rect) {
        left -= rect->left, top -= rect->top, right += rect->right, bottom += rect->bottom;
    }
    void InflateRect(int l, int t, int r, int b) { left -= l, top -= t, right += r, bottom += b; }
    // Nothing clamps the result: a width of 10 deflated by 6 on each side ends with right 2 less
    // than left.
    void DeflateRect(int x, int y) { InflateRect(-x, -y); }
    void DeflateRect(SIZE size) { InflateRect(-size.cx, -size.cy); }
    void DeflateRect(const RECT* rect) {
        left += rect->left, top += rect->top, right -= rect->right, bottom -= rect->bottom;
    }
    void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
    void OffsetRect(int x, int y) { left += x, top += y, right += x, bottom += y; }
    void OffsetRect(POINT pt) { OffsetRect(pt.x, pt.y); }
    void OffsetRect(SIZE size) { OffsetRect(size.cx, size.cy); }
    void NormalizeRect();
    // Win32 empties the destination and returns FALSE when the two do not overlap. The destination
    // may also be an operand, as in operator&=.
    BOOL IntersectRect(const RECT* a, const RECT* b) { return ::IntersectRect(this, a, b); }
    BOOL UnionRect(const RECT* a, const RECT* b) { return ::UnionRect(this, a, b); }
    // Win32 cuts b away only where it spans a fully in one direction; otherwise the result is a
    // unchanged, since the rest would not be a rectangle.
    BOOL SubtractRect(const RECT* a, const RECT* b) { return ::SubtractRect(this, a, b); }

    CRect& operator=(const RECT& rect) {
        CopyRect(&rect);
        return *this;
    }
    bool operator==(const RECT& rect) const {
        return left == rect.left && top == rect.top && right == rect.right && bottom == rect.bottom;
    }
    bool operator!=(const RECT& rect) const { return !(*this == rect); }
    bool operator==(const CRect& rect) const { return *this == static_cast<const RECT&>(rect); }
    bool operator!=(const CRect& rect) const { return !(*this == rect); }
    void operator+=(POINT pt) { OffsetRect(pt); }
    void operator+=(SIZE size) { OffsetRect(size); }
    // A rectangle pointer means a margin for each side here, while a POINT or SIZE moves the
    // rectangle.
    void operator+=(const RECT* rect) { InflateRect(rect); }
    void operator-=(POINT pt) { OffsetRect(-pt.x, -pt.y); }
    void operator-=(SIZE size) { OffsetRect(-size.cx, -size.cy); }
    void operator-=(const RECT* rect) { DeflateRect(rect); }
    void operator&=(const RECT& rect) { IntersectRect(this, &rect); }
    void operator|=(const RECT& rect) { UnionRect(this, &rect); }
    CRect operator+(POINT pt) const {
        CRect r(*this);
        r.OffsetRect(pt);
        return r;
    }
    CRect operator-(POINT pt) const {
        CRect r(*this);
        r.OffsetRect(-pt.x, -pt.y);
        return r;
    }
    CRect operator+(SIZE size) const {
        CRect r(*this);
        r.OffsetRect(size);
        return r;
    }
    CRect operator-(SIZE size) const {
        CRect r(*this);
        r.OffsetRect(-size.cx, -size.cy);
        return r;
    }
    CRect operator&(const RECT& rect) const {
        CRect r;
        r.IntersectRect(this, &rect);
        return r;
    }
    CRect operator|(const RECT& rect) const {
        CRect r;
        r.UnionRect(this, &rect);
        return r;
    }
};

// Swaps each axis on its own, so (30, 5, 10, 25) becomes (10, 5, 30, 25). Emptiness and hit tests
// treat swapped edges as enclosing nothing, so a rectangle dragged out leftward or upward needs
// this first.
inline void CRect::NormalizeRect() {
    if (left > right) {
        const LONG t = left;
        left = right;
        right = t;
    }
    if (top > bottom) {
        const LONG t = top;
        top = bottom;
        bottom = t;
    }
}

// CRect(rect) copies first, so the caller's rectangle stays as it is; null ends as a rectangle
// without size at this point.
inline CRect CPoint::operator+(const RECT* rect) const {
    return CRect(rect) + *this;
}
// The rectangle is moved back by the point, not the reverse: point (2, 3) with (10, 10, 20, 20)
// gives (8, 7, 18, 17).
inline CRect CPoint::operator-(const RECT* rect) const {
    return CRect(rect) - *this;
}
