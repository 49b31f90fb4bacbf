// A 32-bit pixel buffer, 0x00RRGGBB per pixel: a top-level window's backing
// store, or a memory bitmap's bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dw {

struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    void resize(int w, int h, uint32_t fill = 0) {
        width = w > 0 ? w : 0;
        height = h > 0 ? h : 0;
        pixels.assign(static_cast<size_t>(width) * height, fill);
    }
    uint32_t* row(int y) { return pixels.data() + static_cast<size_t>(y) * width; }
    const uint32_t* row(int y) const { return pixels.data() + static_cast<size_t>(y) * width; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// COLORREF (0x00BBGGRR) and buffer pixels (0x00RRGGBB) differ in byte order.
inline uint32_t colorref_to_pixel(uint32_t c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline uint32_t pixel_to_colorref(uint32_t p) {
    return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

} // namespace dw
