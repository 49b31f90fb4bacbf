#include "bitmap.h"

#include "dc.h"

#include <cstring>

namespace dw::gdi {

HBITMAP make_bitmap(int w, int h, uint32_t pixel, int bits_pixel) {
    if (w <= 0 || h <= 0 || w > 65535 || h > 65535 ||
        static_cast<long long>(w) * h > kMaxBitmapPixels)
        return nullptr;
    PixelBuffer p;
    p.resize(w, h, pixel);
    return make_bitmap(std::move(p), bits_pixel);
}

HBITMAP make_bitmap(PixelBuffer&& pixels, int bits_pixel) {
    auto b = std::make_unique<Bitmap>();
    b->pixels = std::move(pixels);
    b->bits_pixel = bits_pixel;
    return add_object<HBITMAP>(std::move(b));
}

} // namespace dw::gdi

using namespace dw::gdi;

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    if (!get_dc(hdc) || width < 0 || height < 0)
        return nullptr;
    // A zero size gives a 1 x 1 monochrome bitmap, as in Win32. Any other
    // size is a colour bitmap here, whatever the DC holds.
    if (width == 0 || height == 0)
        return make_bitmap(1, 1, 0, 1);
    return make_bitmap(width, height);
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_pixel, const void* bits) {
    if (planes != 1 || (bits_pixel != 1 && bits_pixel != 24 && bits_pixel != 32))
        return nullptr;
    HBITMAP h = make_bitmap(width, height, 0, static_cast<int>(bits_pixel));
    Bitmap* b = lookup<Bitmap>(h);
    if (!b || !bits)
        return h;
    // Rows of device-dependent bitmaps are word aligned.
    const size_t stride = ((static_cast<size_t>(width) * bits_pixel + 15) / 16) * 2;
    const auto* src = static_cast<const uint8_t*>(bits);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = src + stride * static_cast<size_t>(y);
        uint32_t* out = b->pixels.row(y);
        for (int x = 0; x < width; ++x) {
            switch (bits_pixel) {
            case 1:
                out[x] = (row[x / 8] >> (7 - x % 8)) & 1 ? 0xFFFFFF : 0;
                break;
            case 24:
                out[x] = row[3 * x] | row[3 * x + 1] << 8 | row[3 * x + 2] << 16;
                break;
            default: {
                uint32_t v;
                std::memcpy(&v, row + 4 * x, 4);
                out[x] = v & 0xFFFFFF;
            }
            }
        }
    }
    return h;
}
