// Bitmap creation shared by CreateBitmap, image loading and icons.
#pragma once

#include "objects.h"

namespace dw::gdi {

// Largest bitmap the layer makes (pixels); bigger requests fail like
// Win32's out-of-memory failures instead of aborting.
inline constexpr long long kMaxBitmapPixels = 1LL << 27;

// A new 32-bit bitmap of w x h filled with pixel (its memory is taken when
// first drawn on or read); nullptr on bad sizes.
HBITMAP make_bitmap(int w, int h, uint32_t pixel = 0, int bits_pixel = 32);
HBITMAP make_bitmap(PixelBuffer&& pixels, int bits_pixel = 32);

} // namespace dw::gdi
