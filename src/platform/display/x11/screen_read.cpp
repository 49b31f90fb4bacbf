// Reading what the screen shows: the root window's contents include every
// mapped window, ours and other programs'.
#include "x11_display.h"

#include "errors.h"

#include <algorithm>

namespace dw::display::x11 {

// Gives the pixel as 0x00RRGGBB, or kNoPixel when the point is outside the screen, the connection
// is gone or the read fails. The right and bottom edges are exclusive. The bounds are checked
// first because X answers XGetImage with BadMatch for a rectangle that reaches outside the root
// window.
uint32_t X11Display::read_pixel(Point p) {
    const Rect screen = screen_rect();
    if (!alive() || p.x < screen.left || p.y < screen.top || p.x >= screen.right ||
        p.y >= screen.bottom)
        return kNoPixel;
    ErrorTrap trap(m_dpy);
    XImage* image = XGetImage(m_dpy, m_root, p.x, p.y, 1, 1, AllPlanes, ZPixmap);
    if (!image || trap.failed()) {
        if (image)
            XDestroyImage(image);
        return kNoPixel;
    }
    const uint32_t rgb = m_image_ctx.format.from_native(XGetPixel(image, 0, 0));
    XDestroyImage(image);
    return rgb;
}

// `stride` counts pixels, not bytes, and must be at least the rectangle's width. A rectangle
// wholly off the screen succeeds, all black. On false, `out` may already hold the black fill.
bool X11Display::read_rect(Rect rect, uint32_t* out, int stride) {
    if (!out || rect.empty() || stride < rect.width() || !alive())
        return false;
    const Rect screen = screen_rect();
    const Rect on{std::max(rect.left, screen.left), std::max(rect.top, screen.top),
                  std::min(rect.right, screen.right), std::min(rect.bottom, screen.bottom)};
    // Off the screen reads as black.
    if (on != rect)
        for (int y = 0; y < rect.height(); ++y)
            std::fill_n(out + static_cast<size_t>(y) * stride, rect.width(), 0u);
    if (on.empty())
        return true;
    // Where the visible part starts in `out`. For a rect from (-10, -5) on a screen at (0, 0) with
    // stride 100, that is 5 * 100 + 10 = 510 pixels in.
    uint32_t* dst = out + static_cast<size_t>(on.top - rect.top) * stride + (on.left - rect.left);
    const int w = on.width(), h = on.height();

    if (m_image_ctx.shm) {
        // One segment, grown to the largest read so far; the image header
        // is made per read since the server fills exactly its width x height.
        XShmSegmentInfo info = m_root_shm.info;
        // Only the header is made here, without pixel memory: its bytes_per_line, row padding
        // included, tells how large the segment must be.
        XImage* image = XShmCreateImage(m_dpy, m_image_ctx.visual, m_image_ctx.depth, ZPixmap,
                                        nullptr, &info, w, h);
        if (image) {
            const size_t bytes = static_cast<size_t>(image->bytes_per_line) * h;
            if (bytes > m_root_shm.size) {
                m_root_shm.destroy(m_dpy);
                m_root_shm.create(m_image_ctx, bytes);
                // `info` is a copy and still describes the segment just destroyed, so it is taken
                // again before the image points at it.
                info = m_root_shm.info;
            }
            if (m_root_shm.valid()) {
                image->data = info.shmaddr;
                image->obdata = reinterpret_cast<char*>(&info);
                ErrorTrap trap(m_dpy);
                // XShmGetImage waits for the server's reply, so an error of this request has
                // reached the trap when it is asked.
                const bool ok = XShmGetImage(m_dpy, m_root, image, on.left, on.top, AllPlanes) &&
                                !trap.failed();
                if (ok) {
                    const bool direct = m_image_ctx.format.direct && image->bits_per_pixel == 32;
                    for (int y = 0; y < h; ++y) {
                        uint32_t* d = dst + static_cast<size_t>(y) * stride;
                        if (direct) {
                            const auto* s = reinterpret_cast<const uint32_t*>(
                                image->data + static_cast<size_t>(y) * image->bytes_per_line);
                            for (int x = 0; x < w; ++x)
                                d[x] = s[x] & 0xFFFFFF;
                        } else {
                            for (int x = 0; x < w; ++x)
                                d[x] = m_image_ctx.format.from_native(XGetPixel(image, x, y));
                        }
                    }
                }
                // The memory stays with m_root_shm for the next read; only the header is freed.
                image->data = nullptr;
                XDestroyImage(image);
                if (ok)
                    return true;
            } else {
                image->data = nullptr;
                XDestroyImage(image);
            }
        }
    }

    // Reached without MIT-SHM and also when any shared step above failed.
    ErrorTrap trap(m_dpy);
    XImage* image = XGetImage(m_dpy, m_root, on.left, on.top, static_cast<unsigned>(w),
                              static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (!image || trap.failed()) {
        if (image)
            XDestroyImage(image);
        return false;
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            dst[static_cast<size_t>(y) * stride + x] =
                m_image_ctx.format.from_native(XGetPixel(image, x, y));
    XDestroyImage(image);
    return true;
}

std::shared_ptr<const ScreenSnapshot> X11Display::snapshot_screen() {
    if (!alive())
        return nullptr;
    return m_snapshots.take(screen_rect());
}

// Call again after the screen changes size: a kept image that no longer fits is then replaced
// ahead of the next snapshot.
void X11Display::prepare_snapshots(bool wanted) {
    if (alive())
        m_snapshots.prepare(wanted, screen_rect());
}

} // namespace dw::display::x11
