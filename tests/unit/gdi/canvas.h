// A memory DC with a bitmap of its own, for pixel tests, and a picture of
// a region of it as text so that failures show what was drawn.
#pragma once

#include "win32/gdi.h"
#include "win32/internal/gdi_debug.h"
#include "win32/user.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

class Canvas {
  public:
    Canvas(int w, int h, COLORREF fill = RGB(255, 255, 255)) : m_w(w), m_h(h) {
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateCompatibleBitmap(m_dc, w, h);
        m_old = SelectObject(m_dc, m_bitmap);
        clear(fill);
    }
    ~Canvas() {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return m_dc; }
    HBITMAP bitmap() const { return m_bitmap; }
    COLORREF at(int x, int y) const { return GetPixel(m_dc, x, y); }
    void clear(COLORREF c) {
        HBRUSH b = CreateSolidBrush(c);
        RECT r{0, 0, m_w, m_h};
        FillRect(m_dc, &r, b);
        DeleteObject(b);
    }
    // Rows of the rectangle [l, r) x [t, b), one character per pixel: the
    // legend's character for known colours, '?' for others.
    std::string picture(int l, int t, int r, int b, const std::map<COLORREF, char>& legend) const {
        std::string out;
        for (int y = t; y < b; ++y) {
            for (int x = l; x < r; ++x) {
                auto it = legend.find(at(x, y));
                out += it == legend.end() ? '?' : it->second;
            }
            out += '\n';
        }
        return out;
    }
    // Bounding box of the pixels that differ from c.
    RECT bounds_not(COLORREF c) const {
        RECT b{m_w, m_h, 0, 0};
        for (int y = 0; y < m_h; ++y)
            for (int x = 0; x < m_w; ++x)
                if (at(x, y) != c) {
                    b.left = std::min<LONG>(b.left, x);
                    b.top = std::min<LONG>(b.top, y);
                    b.right = std::max<LONG>(b.right, x + 1);
                    b.bottom = std::max<LONG>(b.bottom, y + 1);
                }
        return b;
    }
    int count(COLORREF c) const {
        int n = 0;
        for (int y = 0; y < m_h; ++y)
            for (int x = 0; x < m_w; ++x)
                n += at(x, y) == c;
        return n;
    }

  private:
    int m_w, m_h;
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

inline bool operator==(const RECT& a, const RECT& b) {
    return EqualRect(&a, &b) != FALSE;
}
inline std::ostream& operator<<(std::ostream& o, const RECT& r) {
    return o << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0), kRed = RGB(255, 0, 0),
                   kBlue = RGB(0, 0, 255), kGreen = RGB(0, 255, 0);
