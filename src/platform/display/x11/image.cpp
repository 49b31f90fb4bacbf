/*
 * Keeps an image's pixels on the client side, converts them between 0xRRGGBB and the visual's
 * layout, and sends rectangles of them to the server. PixelFormat decides whether rows can be
 * copied as they are or must go pixel by pixel through pack and unpack. resize has to come first,
 * since write, read and put do nothing without an image. It tries a shared segment and falls back
 * to a calloc'd buffer; a failed segment clears ctx.shm, so later resizes go straight to the
 * buffer. A shared put returns before the server has read the pixels, which put_pending tracks.
 */
#include "image.h"

#include "errors.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <vector>

namespace dw::display::x11 {

namespace {
// A zero mask gives 0 because countr_zero would return the width of the type, an undefined shift
// count. 0xF800 gives 11.
int shift_of(unsigned long mask) {
    return mask ? std::countr_zero(mask) : 0;
}
int bits_of(unsigned long mask) {
    return std::popcount(mask);
}

// Scales an 8-bit channel into a mask of any width, and back.
unsigned long pack(unsigned v, unsigned long mask) {
    const int bits = bits_of(mask);
    // Narrow masks keep the high bits: 0xFF into 0xF800 (5 bits) is 0xFF >> 3 = 31, then shifted
    // by 11. Wider masks leave the low bits zero: in 10 bits 255 becomes 1020, which unpack turns
    // back into 255.
    const unsigned long scaled =
        bits >= 8 ? (static_cast<unsigned long>(v) << (bits - 8)) : (v >> (8 - bits));
    return (scaled << shift_of(mask)) & mask;
}
unsigned unpack(unsigned long pixel, unsigned long mask) {
    const int bits = bits_of(mask);
    if (!bits)
        return 0;
    const unsigned long v = (pixel & mask) >> shift_of(mask);
    if (bits >= 8)
        return static_cast<unsigned>(v >> (bits - 8));
    // Replicates the high bits so that full intensity stays 255.
    unsigned out = static_cast<unsigned>(v << (8 - bits));
    // For 5 bits, 31 was shifted to 248 and one pass adds 248 >> 5 = 7, giving 255. A 1-bit
    // channel needs seven passes to spread 128 to 255.
    for (int have = bits; have < 8; have += bits)
        out |= out >> bits;
    return out & 0xFF;
}

bool host_is_lsb_first() {
    return std::endian::native == std::endian::little;
}
} // namespace

PixelFormat PixelFormat::of(Visual* visual, int depth, int bits_per_pixel) {
    PixelFormat f;
    f.red_mask = visual->red_mask;
    f.green_mask = visual->green_mask;
    f.blue_mask = visual->blue_mask;
    f.depth = depth;
    // Such a pixel already has the 0xRRGGBB layout, so whole words can be copied. Byte order
    // belongs to each image and is checked in write and read.
    f.direct = bits_per_pixel == 32 && f.red_mask == 0xFF0000 && f.green_mask == 0xFF00 &&
               f.blue_mask == 0xFF && (depth == 24 || depth == 32);
    return f;
}

unsigned long PixelFormat::to_native(uint32_t rgb) const {
    return pack((rgb >> 16) & 0xFF, red_mask) | pack((rgb >> 8) & 0xFF, green_mask) |
           pack(rgb & 0xFF, blue_mask);
}

uint32_t PixelFormat::from_native(unsigned long pixel) const {
    return (unpack(pixel, red_mask) << 16) | (unpack(pixel, green_mask) << 8) |
           unpack(pixel, blue_mask);
}

bool ShmSegment::create(ImageContext& ctx, size_t bytes) {
    info = {};
    size = 0;
    info.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (info.shmid < 0) {
        ctx.shm = false;
        return false;
    }
    void* addr = shmat(info.shmid, nullptr, 0);
    bool attached = false;
    if (addr != reinterpret_cast<void*>(-1)) {
        info.shmaddr = static_cast<char*>(addr);
        info.readOnly = False;
        ErrorTrap trap(ctx.dpy);
        // XShmAttach only queues the request and a refusal arrives as an X error, so the trap must
        // sync to see it. The sync also has to precede IPC_RMID: the server may be unable to
        // attach by id once the segment is marked for removal.
        attached = XShmAttach(ctx.dpy, &info) && !trap.failed_after_sync();
    }
    // The segment goes away with its last user, even if we crash.
    shmctl(info.shmid, IPC_RMID, nullptr);
    if (!attached) {
        if (addr != reinterpret_cast<void*>(-1))
            shmdt(addr);
        info = {};
        // A remote server, or one without access to our memory.
        ctx.shm = false;
        return false;
    }
    size = bytes;
    return true;
}

void ShmSegment::destroy(::Display* dpy, bool tell_server) {
    if (!valid())
        return;
    // The detach is queued behind puts already issued. shmdt below drops only this process's
    // mapping, so the server can still read the pixels for those puts.
    if (tell_server)
        XShmDetach(dpy, &info);
    shmdt(info.shmaddr);
    info = {};
    size = 0;
}

// XShmPutImage finds the segment through obdata, so it must point at our copy.
void Image::adopt(XImage* image, const ShmSegment& shm) {
    m_image = image;
    m_shm = shm;
    if (m_shm.valid())
        m_image->obdata = reinterpret_cast<char*>(&m_shm.info);
}

void Image::reset(bool tell_server) {
    if (!m_image)
        return;
    if (shared()) {
        m_shm.destroy(m_dpy, tell_server);
        // The pixels went with the segment. A plain image keeps its pointer, because XDestroyImage
        // frees that buffer too.
        m_image->data = nullptr;
    }
    XDestroyImage(m_image);
    m_image = nullptr;
    m_put_pending = false;
}

// On failure the previous image stays untouched, since the new one is complete before it replaces
// the old.
bool Image::resize(ImageContext& ctx, int w, int h) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (m_image && w == m_image->width && h == m_image->height)
        return true;
    m_dpy = ctx.dpy;

    XImage* image = nullptr;
    ShmSegment shm;
    if (ctx.shm) {
        image = XShmCreateImage(ctx.dpy, ctx.visual, ctx.depth, ZPixmap, nullptr, &shm.info, w, h);
        // The segment's size depends on bytes_per_line, so the XImage is created first, without
        // data.
        if (image && shm.create(ctx, static_cast<size_t>(image->bytes_per_line) * h)) {
            image->data = shm.info.shmaddr;
            std::memset(image->data, 0, shm.size);
        } else if (image) {
            XDestroyImage(image);
            image = nullptr;
        }
    }
    if (!image) {
        image = XCreateImage(ctx.dpy, ctx.visual, ctx.depth, ZPixmap, 0, nullptr, w, h, 32, 0);
        if (!image)
            return false;
        image->data =
            static_cast<char*>(std::calloc(static_cast<size_t>(image->bytes_per_line), h));
        if (!image->data) {
            XDestroyImage(image);
            return false;
        }
        // Plain images may travel in our byte order; Xlib swaps them for the server.
        if (image->bits_per_pixel == 32)
            image->byte_order = host_is_lsb_first() ? LSBFirst : MSBFirst;
    }

    // Keep the overlapping part of the last frame for repaints until the
    // window system presents the new size.
    if (m_image) {
        const int cw = std::min(w, m_image->width), ch = std::min(h, m_image->height);
        std::vector<uint32_t> old(static_cast<size_t>(cw) * ch);
        // Must run before reset frees the old pixels, and the write after adopt, as it targets
        // m_image. Going from 100x80 to 120x60 keeps 100x60 and leaves the new columns zero.
        read(ctx.format, 0, 0, cw, ch, old.data(), cw);
        reset();
        adopt(image, shm);
        write(ctx.format, 0, 0, cw, ch, old.data(), cw);
    } else {
        adopt(image, shm);
    }
    return true;
}

// stride counts pixels, not bytes. Nothing is clipped here: the rectangle must lie inside the
// image.
void Image::write(const PixelFormat& f, int x, int y, int w, int h, const uint32_t* src,
                  int stride) {
    if (!m_image)
        return;
    const bool direct = f.direct && m_image->bits_per_pixel == 32 &&
                        (m_image->byte_order == LSBFirst) == host_is_lsb_first();
    for (int row = 0; row < h; ++row) {
        const uint32_t* s = src + static_cast<size_t>(row) * stride;
        if (direct) {
            std::memcpy(m_image->data + static_cast<size_t>(y + row) * m_image->bytes_per_line +
                            x * 4,
                        s, static_cast<size_t>(w) * 4);
        } else {
            for (int col = 0; col < w; ++col)
                XPutPixel(m_image, x + col, y + row, f.to_native(s[col]));
        }
    }
}

void Image::read(const PixelFormat& f, int x, int y, int w, int h, uint32_t* dst,
                 int stride) const {
    if (!m_image)
        return;
    const bool direct = f.direct && m_image->bits_per_pixel == 32 &&
                        (m_image->byte_order == LSBFirst) == host_is_lsb_first();
    for (int row = 0; row < h; ++row) {
        uint32_t* d = dst + static_cast<size_t>(row) * stride;
        if (direct) {
            const auto* s =
                reinterpret_cast<const uint32_t*>(m_image->data + static_cast<size_t>(y + row) *
                                                                      m_image->bytes_per_line) +
                x;
            // The top byte is not part of the colour, and write's memcpy stores whatever the
            // source had there.
            for (int col = 0; col < w; ++col)
                d[col] = s[col] & 0xFFFFFF;
        } else {
            for (int col = 0; col < w; ++col)
                d[col] = f.from_native(XGetPixel(m_image, x + col, y + row));
        }
    }
}

// While this is true the server may still be reading the segment. With the put at serial 100, it
// is true at 99 and false from 100 on. The processed serial advances only when Xlib reads from the
// connection, so the answer can lag behind the server.
bool Image::put_pending() const {
    // Serials wrap around: the later of two is ahead by less than half.
    return m_put_pending && m_dpy &&
           static_cast<long>(LastKnownRequestProcessed(m_dpy) - m_put_request) < 0;
}

void Image::put(ImageContext& ctx, Drawable d, GC gc, int x, int y, int w, int h) {
    // An Expose beyond the image's edge arrives with a negative size: x = 120 on a 100-wide image
    // gives -20.
    if (!m_image || w <= 0 || h <= 0)
        return;
    if (shared()) {
        // NextRequest is the serial the next request will get, so it is taken before the put.
        m_put_request = NextRequest(ctx.dpy);
        XShmPutImage(ctx.dpy, d, gc, m_image, x, y, x, y, w, h, False);
        m_put_pending = true;
    } else {
        // Xlib copies the pixels into the request, so the buffer may change as soon as this
        // returns.
        XPutImage(ctx.dpy, d, gc, m_image, x, y, x, y, w, h);
    }
}

} // namespace dw::display::x11
