// Icon and cursor objects and their drawing.
#include "bitmap.h"
#include "icons.h"
#include "raster.h"

#include "win32/internal/gdi_support.h"
#include "win32/user.h"

#include <algorithm>

using namespace dw;
using namespace dw::gdi;

namespace dw::gdi {

// Builds icon and cursor objects, which share one type, and draws them. Images reach make_icon by
// way of decode_dib or from a caller's bitmaps, and it brings colour, mask and optional alpha to
// one size before handing the object to the handle table. In the mask 1 lets the screen through
// and 0 is opaque. Where alpha is present it replaces the mask, both in icon_argb and in normal
// drawing. The functions after that start from a handle and fail when lookup finds no icon behind
// it.
HICON make_icon(DibImage&& image, bool is_icon, POINT hotspot, int cx, int cy, bool permanent,
                std::optional<display::Cursor> shape) {
    auto icon = std::make_unique<Icon>();
    const int w = image.pixels.width, h = image.pixels.height;
    if (w <= 0 || h <= 0)
        return nullptr;
    // A mask of the wrong size is replaced by all zeros, so the image becomes fully opaque and
    // later loops can index the mask by pixel.
    if (image.mask.size() != static_cast<size_t>(w) * h)
        image.mask.assign(static_cast<size_t>(w) * h, 0);
    // Both sizes must be positive to resize; a zero in either keeps the image's own size.
    if (cx > 0 && cy > 0 && (cx != w || cy != h)) {
        // The product is taken in 64 bits so that it cannot overflow, and capped at 2^24 pixels,
        // such as 4096 x 4096.
        if (static_cast<long long>(cx) * cy > (1LL << 24))
            return nullptr;
        icon->color = resize_nearest(image.pixels, cx, cy);
        icon->mask = resize_nearest(image.mask, w, h, cx, cy);
        icon->alpha = resize_nearest(image.alpha, w, h, cx, cy);
        // The hotspot scales with the picture: x = 10 in a 32-pixel cursor becomes 10 * 48 / 32 =
        // 15 at 48 pixels.
        hotspot = {static_cast<LONG>(static_cast<long long>(hotspot.x) * cx / w),
                   static_cast<LONG>(static_cast<long long>(hotspot.y) * cy / h)};
    } else {
        icon->color = std::move(image.pixels);
        icon->mask = std::move(image.mask);
        icon->alpha = std::move(image.alpha);
    }
    icon->width = icon->color.width;
    icon->height = icon->color.height;
    icon->is_icon = is_icon;
    // Icons ignore the hotspot passed in and use their centre, (16, 16) for 32 x 32.
    icon->hotspot = is_icon ? POINT{icon->width / 2, icon->height / 2} : hotspot;
    icon->permanent = permanent;
    icon->shape = shape ? shape : std::optional<display::Cursor>(display::Cursor::Arrow);
    return add_object<HICON>(std::move(icon));
}

HICON icon_from_image(std::span<const uint8_t> image, bool is_icon, POINT hotspot, int cx, int cy,
                      bool permanent, std::optional<display::Cursor> shape) {
    DibImage dib;
    if (!decode_dib(image, kDibIcon, dib))
        return nullptr;
    return make_icon(std::move(dib), is_icon, hotspot, cx, cy, permanent, shape);
}

// make_icon fills in Arrow when it is given no shape, so for its objects nullopt means that the
// handle is not an icon or cursor.
std::optional<display::Cursor> cursor_shape(HCURSOR cursor) {
    Icon* i = lookup<Icon>(cursor);
    if (!i)
        return std::nullopt;
    return i->shape;
}

bool icon_argb(HICON hicon, int& width, int& height, std::vector<uint32_t>& argb) {
    Icon* i = lookup<Icon>(hicon);
    if (!i)
        return false;
    width = i->width;
    height = i->height;
    argb.resize(static_cast<size_t>(width) * height);
    for (size_t k = 0; k < argb.size(); ++k) {
        // Without alpha the mask decides: 1 gives alpha 0, 0 gives 255. The colour's top byte is
        // dropped below so that it cannot leak into the result.
        uint32_t a = i->mask[k] ? 0 : 255;
        if (!i->alpha.empty())
            a = i->alpha[k];
        argb[k] = a << 24 | (i->color.pixels[k] & 0xFFFFFF);
    }
    return true;
}

} // namespace dw::gdi

HICON CreateIconFromResourceEx(PBYTE bits, DWORD size, BOOL icon, DWORD version, int cx, int cy,
                               UINT flags) {
    // 40 bytes is the size of a BITMAPINFOHEADER; the check also guarantees the four hotspot bytes
    // read below.
    if (!bits || size < 40 || (version != 0x30000 && version != 0x20000))
        return nullptr;
    std::span<const uint8_t> data(bits, size);
    POINT hotspot{0, 0};
    // Cursor images start with their hotspot, two words.
    if (!icon) {
        hotspot = {static_cast<LONG>(data[0] | data[1] << 8),
                   static_cast<LONG>(data[2] | data[3] << 8)};
        data = data.subspan(4);
    }
    // Only a zero size takes the system default. Without the flag a zero reaches make_icon and the
    // image keeps its own size.
    if (flags & LR_DEFAULTSIZE) {
        if (cx == 0)
            cx = GetSystemMetrics(icon ? SM_CXICON : SM_CXCURSOR);
        if (cy == 0)
            cy = GetSystemMetrics(icon ? SM_CYICON : SM_CYCURSOR);
    }
    return icon_from_image(data, icon != FALSE, hotspot, cx, cy, false);
}

HICON CreateIconIndirect(PICONINFO info) {
    if (!info)
        return nullptr;
    Bitmap* mask = lookup<Bitmap>(info->hbmMask);
    Bitmap* color = lookup<Bitmap>(info->hbmColor);
    if (!mask)
        return nullptr;
    // Without a colour bitmap the mask is twice as tall: the AND mask on
    // top, the XOR picture below it.
    const int w = mask->width();
    const int h = color ? color->height() : mask->height() / 2;
    // The mask may be taller than the colour bitmap but not shorter, since h of its rows are read.
    // Without colour, h is half its height, so row y + h stays inside it: a 32 x 64 mask gives a
    // 32 x 32 icon.
    if (w <= 0 || h <= 0 || (color && color->width() != w) || mask->height() < h)
        return nullptr;
    const PixelBuffer& mask_pixels = mask->pixels();
    const PixelBuffer* color_pixels = color ? &color->pixels() : nullptr;
    DibImage img;
    img.pixels.resize(w, h);
    img.mask.assign(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // White in the mask bitmap, or anything but black, means that the screen shows
            // through. Pixels are copied, so the icon does not depend on the caller's bitmaps
            // afterwards.
            img.mask[static_cast<size_t>(y) * w + x] = (mask_pixels.row(y)[x] & 0xFFFFFF) ? 1 : 0;
            img.pixels.row(y)[x] =
                color_pixels ? color_pixels->row(y)[x] : mask_pixels.row(y + h)[x];
        }
    const POINT hot{static_cast<LONG>(info->xHotspot), static_cast<LONG>(info->yHotspot)};
    return make_icon(std::move(img), info->fIcon != FALSE, hot, 0, 0, false);
}

BOOL GetIconInfo(HICON hicon, PICONINFO info) {
    Icon* i = lookup<Icon>(hicon);
    if (!i || !info)
        return FALSE;
    // Turns the stored mask back into a bitmap, white where the screen shows through, as
    // CreateIconIndirect reads it. Both bitmaps are new copies, which the caller must delete.
    PixelBuffer mask;
    mask.resize(i->width, i->height);
    for (size_t k = 0; k < i->mask.size(); ++k)
        mask.pixels[k] = i->mask[k] ? 0xFFFFFF : 0;
    PixelBuffer color = i->color;
    info->fIcon = i->is_icon;
    info->xHotspot = static_cast<DWORD>(i->hotspot.x);
    info->yHotspot = static_cast<DWORD>(i->hotspot.y);
    info->hbmMask = make_bitmap(std::move(mask), 1);
    info->hbmColor = make_bitmap(std::move(color), 32);
    return TRUE;
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON hicon, int cx, int cy, UINT step, HBRUSH background,
                UINT flags) {
    (void)step; // animated cursors have one frame here
    Dc* dc = get_dc(hdc);
    Icon* icon = lookup<Icon>(hicon);
    if (!dc || !icon || cx < 0 || cy < 0)
        return FALSE;
    if (cx == 0)
        cx = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(icon->is_icon ? SM_CXICON : SM_CXCURSOR)
                                      : icon->width;
    if (cy == 0)
        cy = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(icon->is_icon ? SM_CYICON : SM_CYCURSOR)
                                      : icon->height;
    // With neither DI_MASK nor DI_IMAGE set there is nothing to draw, which still counts as
    // success.
    if (cx <= 0 || cy <= 0 || !(flags & DI_NORMAL))
        return cx > 0 && cy > 0 ? TRUE : FALSE;
    // An icon from the resources drawn at another size shows the resource's
    // own image for that size: the caption's 16-pixel icon is the picture
    // drawn for 16 pixels, not the 32-pixel one shrunk.
    if ((cx != icon->width || cy != icon->height) && !icon->resource.empty())
        if (Icon* own = lookup<Icon>(resource_icon_at(*icon, cx, cy)))
            icon = own;
    Surface s;
    if (!dc->begin(s))
        return TRUE;
    const long long x0 = s.bx(x), y0 = s.by(y);
    // The background goes down first, so that transparent and blended pixels combine with the
    // brush colour instead of the old screen.
    if (background)
        if (auto c = brush_color(background))
            fill_rect(s, x0, y0, x0 + cx, y0 + cy, colorref_to_pixel(*c));
    const bool use_mask = flags & DI_MASK, use_image = flags & DI_IMAGE;
    const bool alpha = use_mask && use_image && !icon->alpha.empty();
    for_each_run(s, x0, y0, x0 + cx, y0 + cy, [&](int a, int b, int row) {
        // Nearest sampling, measured from the icon's origin and not from the run's start, so a run
        // that begins further in still reads the right pixels. Drawing 32 rows at 48, row 47 reads
        // 47 * 32 / 48 = 31.
        const int sy = static_cast<int>((row - y0) * icon->height / cy);
        const size_t base = static_cast<size_t>(sy) * icon->width;
        uint32_t* p = s.at(a, row);
        for (int c = a; c < b; ++c, ++p) {
            const size_t k = base + static_cast<size_t>((c - x0) * icon->width / cx);
            const uint32_t color = icon->color.pixels[k];
            if (alpha) {
                // 32-bit icons with alpha are blended and their mask ignored.
                const unsigned al = icon->alpha[k];
                // Blends one channel, with 127 added to round to nearest: source 200 at alpha 128
                // over 100 gives (25600 + 12700 + 127) / 255 = 150.
                auto ch = [&](int sh) {
                    const unsigned d = (*p >> sh) & 0xFF, sv = (color >> sh) & 0xFF;
                    return ((sv * al + d * (255 - al) + 127) / 255) << sh;
                };
                *p = ch(16) | ch(8) | ch(0);
                continue;
            }
            // DI_NORMAL: the mask ANDs the screen, the picture XORs it.
            uint32_t d = *p;
            // Mask 0 blacks out the screen pixel, so the XOR below yields the icon's colour
            // itself. Mask 1 keeps the screen, which black then leaves alone and white inverts.
            if (use_mask)
                d &= icon->mask[k] ? 0xFFFFFF : 0;
            // With DI_IMAGE alone the colour simply overwrites the screen.
            if (use_image)
                d = use_mask ? d ^ color : color;
            *p = d & 0xFFFFFF;
        }
    });
    note(s, x0, y0, x0 + cx, y0 + cy);
    return TRUE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
    return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}

HICON CopyIcon(HICON hicon) {
    Icon* i = lookup<Icon>(hicon);
    if (!i)
        return nullptr;
    // The copy takes over neither the permanent flag nor the link to a resource, so drawing it at
    // another size scales its own pixels.
    auto copy = std::make_unique<Icon>();
    copy->is_icon = i->is_icon;
    copy->width = i->width;
    copy->height = i->height;
    copy->hotspot = i->hotspot;
    copy->color = i->color;
    copy->mask = i->mask;
    copy->alpha = i->alpha;
    copy->shape = i->shape;
    return add_object<HICON>(std::move(copy));
}

BOOL DestroyIcon(HICON hicon) {
    Icon* i = lookup<Icon>(hicon);
    if (!i)
        return FALSE;
    // Shared and system icons stay; destroying them is harmless.
    if (!i->permanent)
        table_remove(hicon);
    return TRUE;
}

// Cursors are the same kind of object as icons, so the permanent rule holds for them too.
BOOL DestroyCursor(HCURSOR cursor) {
    return DestroyIcon(cursor);
}
