/*
 * Bitmaps that take pixel memory only when it is needed. A new one records just its size and fill,
 * and pixels() builds the buffer on first use. A bitmap can instead hold a shared screen snapshot:
 * view() reads straight from it, while pixels() first turns it into a private copy. The creation
 * functions check their input and register the result as a handle.
 */
#include "bitmap.h"

#include "dc.h"

#include <algorithm>
#include <cstring>

namespace dw::gdi {

Bitmap::Bitmap(int width, int height, uint32_t fill)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_fill(fill) {}

Bitmap::Bitmap(PixelBuffer&& pixels)
    : m_width(pixels.width), m_height(pixels.height), m_fill(0), m_pixels(std::move(pixels)) {}

// The view of a snapshot has the snapshot's own size and stride, and its top bytes are not masked,
// so readers must mask them.
display::PixelView Bitmap::view() {
    if (m_snapshot)
        return m_snapshot->pixels;
    PixelBuffer& own = pixels();
    return {own.pixels.data(), own.width, own.height, own.width};
}

PixelBuffer& Bitmap::pixels() {
    if (m_pixels.width == m_width && m_pixels.height == m_height &&
        m_pixels.pixels.size() == static_cast<size_t>(m_width) * m_height)
        return m_pixels;
    // Filling comes first because the copy stops at the smaller of the two sizes; what the
    // snapshot does not cover keeps the fill.
    m_pixels.resize(m_width, m_height, m_fill);
    if (m_snapshot) {
        const display::PixelView& v = m_snapshot->pixels;
        for (int y = 0; y < std::min(m_height, v.height); ++y) {
            const uint32_t* src = v.pixels + static_cast<size_t>(y) * v.stride;
            uint32_t* dst = m_pixels.row(y);
            for (int x = 0; x < std::min(m_width, v.width); ++x)
                dst[x] = src[x] & 0xFFFFFF;
        }
        // Released only after the loops, since v points into it.
        m_snapshot.reset();
    }
    return m_pixels;
}

void Bitmap::share(std::shared_ptr<const display::ScreenSnapshot> snapshot) {
    m_snapshot = std::move(snapshot);
    // Emptying the buffer makes the size check in pixels() fail, so the next write copies the
    // snapshot instead of returning old pixels.
    m_pixels = PixelBuffer{};
}

HBITMAP make_bitmap(int w, int h, uint32_t pixel, int bits_pixel) {
    if (w <= 0 || h <= 0 || w > 65535 || h > 65535 ||
        static_cast<long long>(w) * h > kMaxBitmapPixels)
        return nullptr;
    auto b = std::make_unique<Bitmap>(w, h, pixel);
    b->bits_pixel = bits_pixel;
    return add_object<HBITMAP>(std::move(b));
}

HBITMAP make_bitmap(PixelBuffer&& pixels, int bits_pixel) {
    auto b = std::make_unique<Bitmap>(std::move(pixels));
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
        // At 24 bits a width of 3 needs 9 bytes, and (72 + 15) / 16 * 2 steps by 10.
        const uint8_t* row = src + stride * static_cast<size_t>(y);
        uint32_t* out = b->pixels().row(y);
        for (int x = 0; x < width; ++x) {
            switch (bits_pixel) {
            case 1:
                // The leftmost pixel is the high bit: x = 10 reads bit 5 of byte 1.
                out[x] = (row[x / 8] >> (7 - x % 8)) & 1 ? 0xFFFFFF : 0;
                break;
            case 24:
                out[x] = row[3 * x] | row[3 * x + 1] << 8 | row[3 * x + 2] << 16;
                break;
            default: {
                uint32_t v;
                // Copied bytewise because the caller's data may not be aligned for uint32_t.
                std::memcpy(&v, row + 4 * x, 4);
                out[x] = v & 0xFFFFFF;
            }
            }
        }
    }
    return h;
}
