// An icon's pictures at the sizes a desktop shows window icons: taken from
// the icon's file where it has the size, scaled from its other pictures
// where it does not.
#include "dib.h"
#include "icons.h"

#include "win32/internal/gdi_support.h"
#include "win32/internal/resources.h"

#include <algorithm>

namespace dw::gdi {

namespace {

struct Picture {
    int width = 0, height = 0, bpp = 0;
    std::vector<uint32_t> argb;
};

// The icon's transparency as alpha: its own alpha when it has one, else
// opaque where the mask does not let the screen through.
Picture picture_of(const PixelBuffer& color, const std::vector<uint8_t>& mask,
                   const std::vector<uint8_t>& alpha, int bpp) {
    Picture p{color.width, color.height, bpp, {}};
    p.argb.resize(color.pixels.size());
    for (size_t k = 0; k < p.argb.size(); ++k) {
        uint32_t a = k < mask.size() && mask[k] ? 0 : 255;
        if (!alpha.empty())
            a = alpha[k];
        p.argb[k] = a << 24 | (color.pixels[k] & 0xFFFFFF);
    }
    return p;
}

// An icon from the resources has every picture of its resource; any other
// only its own.
void add_pictures(const Icon& icon, std::vector<Picture>& out) {
    const size_t before = out.size();
    if (!icon.resource.empty() && icon.is_icon)
        for (const IconEntry& e : icon_entries(
                 res::find_binary(icon.module, res::Type::Icon, icon.resource.c_str()), true)) {
            DibImage dib;
            if (!e.image.empty() && decode_dib(e.image, kDibIcon, dib))
                out.push_back(picture_of(dib.pixels, dib.mask, dib.alpha, dib.bits_pixel));
        }
    if (out.size() == before)
        out.push_back(picture_of(icon.color, icon.mask, icon.alpha, 32));
}

// Resamples by area, each target pixel the mean of the source area it
// covers, with the colours weighted by their alpha so that transparent
// pixels lend the edges no colour. Serves both ways, down and up.
std::vector<uint32_t> scaled(const Picture& from, int size) {
    std::vector<uint32_t> out(static_cast<size_t>(size) * size);
    const double sx = static_cast<double>(from.width) / size;
    const double sy = static_cast<double>(from.height) / size;
    for (int y = 0; y < size; ++y) {
        const double y0 = y * sy, y1 = (y + 1) * sy;
        for (int x = 0; x < size; ++x) {
            const double x0 = x * sx, x1 = (x + 1) * sx;
            double a = 0, r = 0, g = 0, b = 0, area = 0;
            for (int v = static_cast<int>(y0); v < from.height && v < y1; ++v) {
                const double hy = std::min<double>(v + 1, y1) - std::max<double>(v, y0);
                for (int u = static_cast<int>(x0); u < from.width && u < x1; ++u) {
                    const double w = hy * (std::min<double>(u + 1, x1) - std::max<double>(u, x0));
                    const uint32_t p = from.argb[static_cast<size_t>(v) * from.width + u];
                    const double pa = (p >> 24) * w;
                    a += pa;
                    r += ((p >> 16) & 0xFF) * pa;
                    g += ((p >> 8) & 0xFF) * pa;
                    b += (p & 0xFF) * pa;
                    area += w;
                }
            }
            uint32_t px = 0;
            if (a > 0) {
                auto channel = [&](double c) {
                    return static_cast<uint32_t>(std::clamp(c / a + 0.5, 0.0, 255.0));
                };
                const auto alpha = static_cast<uint32_t>(std::clamp(a / area + 0.5, 0.0, 255.0));
                px = alpha << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
            }
            out[static_cast<size_t>(y) * size + x] = px;
        }
    }
    return out;
}

// The exact size with the most colours; else the smallest larger picture;
// else the largest.
const Picture& pick(const std::vector<Picture>& pictures, int size) {
    const Picture* exact = nullptr;
    const Picture* larger = nullptr;
    const Picture* largest = &pictures.front();
    for (const Picture& p : pictures) {
        const int edge = std::min(p.width, p.height);
        if (p.width == size && p.height == size && (!exact || p.bpp > exact->bpp))
            exact = &p;
        if (edge > size && (!larger || edge < std::min(larger->width, larger->height)))
            larger = &p;
        if (edge > std::min(largest->width, largest->height))
            largest = &p;
    }
    return exact ? *exact : larger ? *larger : *largest;
}

} // namespace

std::vector<display::IconImage> desktop_icon_pictures(std::span<const HICON> icons,
                                                      std::span<const int> sizes) {
    std::vector<Picture> pictures;
    for (size_t i = 0; i < icons.size(); ++i) {
        if (std::find(icons.begin(), icons.begin() + i, icons[i]) != icons.begin() + i)
            continue; // the same icon twice
        if (const Icon* icon = lookup<Icon>(icons[i]); icon && icon->width > 0)
            add_pictures(*icon, pictures);
    }
    std::vector<display::IconImage> out;
    if (pictures.empty())
        return out;
    for (int size : sizes) {
        if (size <= 0)
            continue;
        const Picture& p = pick(pictures, size);
        out.push_back({size, size, p.width == size && p.height == size ? p.argb : scaled(p, size)});
    }
    return out;
}

} // namespace dw::gdi
