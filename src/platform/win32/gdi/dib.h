// Device-independent bitmaps as resources and icon images store them: a
// BITMAPINFOHEADER (or the old 12-byte core header), a colour table, then
// rows of bits, bottom-up unless the height is negative.
#pragma once

#include "win32/gdi.h"
#include "win32/internal/pixel_buffer.h"

#include <cstdint>
#include <span>
#include <vector>

namespace dw::gdi {

struct DibImage {
    PixelBuffer pixels;         // 0x00RRGGBB
    std::vector<uint8_t> alpha; // 32-bit images with any non-zero alpha, else empty
    std::vector<uint8_t> mask;  // icon images: the AND mask, 1 = transparent
    int bits_pixel = 0;
};

enum DibFlags : unsigned {
    kDibIcon = 1,        // the height counts the colour and the mask rows; a mask follows
    kDibMap3dColors = 2, // LR_LOADMAP3DCOLORS on the colour table
};

// Decodes a DIB that starts at data (no file header); false on any
// malformed or unsupported input, never reading outside data. The bits
// follow the colour table unless bits_offset (from data) says otherwise.
bool decode_dib(std::span<const uint8_t> data, unsigned flags, DibImage& out,
                size_t bits_offset = 0);
// A .bmp as a bitmap resource holds it: with or without its file header.
bool decode_bmp(std::span<const uint8_t> data, unsigned flags, DibImage& out);

// Nearest-neighbour resize of a buffer (and a per-pixel byte plane alongside).
PixelBuffer resize_nearest(const PixelBuffer& src, int w, int h);
std::vector<uint8_t> resize_nearest(const std::vector<uint8_t>& plane, int sw, int sh, int w,
                                    int h);

} // namespace dw::gdi
