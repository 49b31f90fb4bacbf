/*
 * Decodes Windows bitmap data held in memory into 32-bit pixels, with the alpha and transparency
 * planes that icons need, and resizes such planes by nearest pixel. decode_bmp strips a file
 * header if there is one and passes the rest to decode_dib. That reads the header, the channel
 * masks, the colour table and the bits in turn, moving a position forward and checking it against
 * the end of the data before each part. The output is replaced only once every check has passed,
 * so a failed decode leaves it as it was.
 */
#include "dib.h"

#include "win32/user.h"

#include <cstring>

namespace dw::gdi {

namespace {

// Little-endian values are put together from bytes, so the data needs no alignment.
uint32_t rd16(const uint8_t* p) {
    return p[0] | p[1] << 8;
}
uint32_t rd32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Counts the zero bits below the mask: 0x03E0 gives 5. Testing m in the loop makes an empty mask
// end at once with 0.
int mask_shift(uint32_t m) {
    int s = 0;
    while (m && !(m & 1)) {
        m >>= 1;
        ++s;
    }
    return s;
}
// Scales a channel of any narrower width to 0..255. For the mask 0x03E0, the value 0x0200 is 16 of
// at most 31, and 16 * 255 / 31 gives 131.
uint32_t mask_channel(uint32_t v, uint32_t m) {
    if (!m)
        return 0;
    const int s = mask_shift(m);
    const uint32_t max = m >> s;
    return max ? ((v & m) >> s) * 255 / max : 0;
}

// LR_LOADMAP3DCOLORS: the three greys of the classic palette become the
// current 3-D colours.
uint32_t map_3d(uint32_t rgb) {
    switch (rgb) {
    case 0x808080:
        return colorref_to_pixel(GetSysColor(COLOR_3DSHADOW));
    case 0xC0C0C0:
        return colorref_to_pixel(GetSysColor(COLOR_3DFACE));
    case 0xDFDFDF:
        return colorref_to_pixel(GetSysColor(COLOR_3DLIGHT));
    default:
        return rgb;
    }
}

} // namespace

// bits_offset counts from the start of the info header; 0 lets the bits follow directly after the
// colour table.
bool decode_dib(std::span<const uint8_t> data, unsigned flags, DibImage& out, size_t bits_offset) {
    if (data.size() < 12)
        return false;
    const uint8_t* d = data.data();
    const uint32_t header = rd32(d);
    long long width, height;
    int bpp;
    uint32_t compression = BI_RGB, colors_used = 0;
    size_t entry = 4; // colour table entry size
    if (header == 12) {
        // The 12-byte header has 16-bit sizes and three-byte colour entries, with no compression
        // or colour count.
        width = rd16(d + 4);
        height = static_cast<int16_t>(rd16(d + 6));
        bpp = static_cast<int>(rd16(d + 10));
        entry = 3;
    } else if (header >= 40 && header <= data.size()) {
        width = static_cast<int32_t>(rd32(d + 4));
        height = static_cast<int32_t>(rd32(d + 8));
        bpp = static_cast<int>(rd16(d + 14));
        compression = rd32(d + 16);
        colors_used = rd32(d + 32);
    } else {
        return false;
    }
    // A negative height marks rows stored from the top down. The height is a long long, so
    // negating the smallest 32-bit value is fine.
    const bool top_down = height < 0;
    if (top_down)
        height = -height;
    // An icon's height counts the colour rows and the mask rows together: a 32 x 32 icon states
    // 64.
    if (flags & kDibIcon)
        height /= 2;
    // These limits also keep the size calculations below, and the later narrowing to int, in
    // range.
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535 ||
        width * height > (1LL << 27))
        return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return false;
    if (compression != BI_RGB && !(compression == BI_BITFIELDS && (bpp == 16 || bpp == 32)))
        return false;

    size_t pos = header;
    // Without BI_BITFIELDS, 16-bit pixels have five bits per channel.
    uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (bpp == 32)
        masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    if (compression == BI_BITFIELDS) {
        // With the 40-byte header the three masks follow it; larger headers hold them.
        const size_t at = header == 40 ? pos : 40;
        if (at + 12 > data.size())
            return false;
        for (int i = 0; i < 3; ++i)
            masks[i] = rd32(d + at + 4 * i);
        if (header == 40)
            pos += 12;
    }
    std::vector<uint32_t> palette;
    if (bpp <= 8) {
        // A count of 0 means a full table. Larger claims are cut to what the index can reach, so a
        // 4-bit image yields at most 16 entries.
        size_t n = colors_used ? colors_used : (1u << bpp);
        if (n > (1u << bpp))
            n = 1u << bpp;
        if (pos + n * entry > data.size())
            return false;
        for (size_t i = 0; i < n; ++i) {
            const uint8_t* q = d + pos + i * entry;
            uint32_t rgb = q[2] << 16 | q[1] << 8 | q[0];
            // Only colour table entries are mapped; images above 8 bits keep their greys.
            if (flags & kDibMap3dColors)
                rgb = map_3d(rgb);
            palette.push_back(rgb);
        }
        pos += n * entry;
    }
    // Rows are padded to four bytes: 10 pixels at 24 bits take 30 bytes and occupy 32, while their
    // one-bit mask row occupies 4.
    const size_t stride = ((static_cast<size_t>(width) * bpp + 31) / 32) * 4;
    const size_t mask_stride = ((static_cast<size_t>(width) + 31) / 32) * 4;
    // An offset that would point into the header or colour table is ignored, which also covers the
    // default of 0.
    if (bits_offset >= pos)
        pos = bits_offset;
    const size_t need = stride * height + ((flags & kDibIcon) ? mask_stride * height : 0);
    // Testing pos first keeps the unsigned subtraction from wrapping.
    if (pos > data.size() || data.size() - pos < need)
        return false;

    const int w = static_cast<int>(width), h = static_cast<int>(height);
    out = DibImage{};
    out.bits_pixel = bpp;
    out.pixels.resize(w, h);
    std::vector<uint8_t> alpha(bpp == 32 ? static_cast<size_t>(w) * h : 0);
    bool any_alpha = false;
    const uint8_t* bits = d + pos;
    for (int row = 0; row < h; ++row) {
        // Bottom-up data starts with the lowest row: with 32 rows, the first one stored goes to y
        // = 31.
        const int y = top_down ? row : h - 1 - row;
        const uint8_t* src = bits + stride * row;
        uint32_t* dst = out.pixels.row(y);
        for (int x = 0; x < w; ++x) {
            uint32_t px = 0;
            switch (bpp) {
            case 1:
            case 4:
            case 8: {
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 shifts by 4 and x
                // = 1 by 0.
                const int per = 8 / bpp;
                const unsigned idx =
                    (src[x / per] >> ((per - 1 - x % per) * bpp)) & ((1u << bpp) - 1);
                // A short table may not cover every index; those beyond it become black.
                px = idx < palette.size() ? palette[idx] : 0;
                break;
            }
            case 16: {
                const uint32_t v = rd16(src + 2 * x);
                px = mask_channel(v, masks[0]) << 16 | mask_channel(v, masks[1]) << 8 |
                     mask_channel(v, masks[2]);
                break;
            }
            case 24:
                px = src[3 * x + 2] << 16 | src[3 * x + 1] << 8 | src[3 * x];
                break;
            case 32: {
                const uint32_t v = rd32(src + 4 * x);
                px = compression == BI_BITFIELDS
                         ? (mask_channel(v, masks[0]) << 16 | mask_channel(v, masks[1]) << 8 |
                            mask_channel(v, masks[2]))
                         : (v & 0xFFFFFF);
                alpha[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(v >> 24);
                any_alpha |= (v >> 24) != 0;
                break;
            }
            }
            dst[x] = px;
        }
    }
    // The plane is kept only if some pixel has a non-zero top byte. Many 32-bit images leave that
    // byte at zero and would otherwise count as fully transparent.
    if (any_alpha)
        out.alpha = std::move(alpha);
    if (flags & kDibIcon) {
        out.mask.assign(static_cast<size_t>(w) * h, 0);
        // The mask follows the colour rows in the same row order, one bit per pixel, and a set bit
        // means transparent.
        const uint8_t* mbits = bits + stride * h;
        for (int row = 0; row < h; ++row) {
            const int y = top_down ? row : h - 1 - row;
            const uint8_t* src = mbits + mask_stride * row;
            for (int x = 0; x < w; ++x)
                out.mask[static_cast<size_t>(y) * w + x] = (src[x / 8] >> (7 - x % 8)) & 1;
        }
    }
    return true;
}

bool decode_bmp(std::span<const uint8_t> data, unsigned flags, DibImage& out) {
    // "BM" starts a file header, whose offset to the bits counts from the
    // start of the file; resources usually come without it.
    if (data.size() >= 14 + 12 && data[0] == 'B' && data[1] == 'M') {
        const uint32_t off = rd32(data.data() + 10);
        // Rebased from the file to the info header, 14 bytes further on: 54 becomes 40. An offset
        // outside the file becomes 0, so the bits are taken to follow the colour table.
        const size_t bits = off > 14 && off < data.size() ? off - 14 : 0;
        return decode_dib(data.subspan(14), flags, out, bits);
    }
    return decode_dib(data, flags, out);
}

// Each target pixel takes the source pixel at its scaled position, rounded down: two rows
// stretched to four are read as 0, 0, 1, 1. The source must not be empty unless the target is.
PixelBuffer resize_nearest(const PixelBuffer& src, int w, int h) {
    PixelBuffer out;
    out.resize(w, h);
    for (int y = 0; y < h; ++y) {
        const uint32_t* s = src.row(static_cast<int>(static_cast<long long>(y) * src.height / h));
        uint32_t* d = out.row(y);
        for (int x = 0; x < w; ++x)
            d[x] = s[static_cast<long long>(x) * src.width / w];
    }
    return out;
}

// Uses the same rounding as the pixel version, so resized alpha and mask planes stay aligned with
// their image. An empty plane stays empty, which keeps a missing alpha missing.
std::vector<uint8_t> resize_nearest(const std::vector<uint8_t>& plane, int sw, int sh, int w,
                                    int h) {
    if (plane.empty())
        return {};
    std::vector<uint8_t> out(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out[static_cast<size_t>(y) * w + x] =
                plane[static_cast<size_t>(static_cast<long long>(y) * sh / h) * sw +
                      static_cast<long long>(x) * sw / w];
    return out;
}

} // namespace dw::gdi
