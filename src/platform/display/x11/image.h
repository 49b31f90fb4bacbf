// Client-side images: the layer's 0x00RRGGBB pixels in the server's format,
// in shared memory (MIT-SHM) when the server can map it, else in plain
// memory that XPutImage/XGetImage copy through the connection.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <cstdint>

namespace dw::display::x11 {

// How a TrueColor visual packs a pixel; `direct` when it is 0x00RRGGBB in the
// client's byte order, so rows copy without conversion.
struct PixelFormat {
    unsigned long red_mask = 0xFF0000, green_mask = 0xFF00, blue_mask = 0xFF;
    int depth = 24;
    bool direct = true;

    static PixelFormat of(Visual* visual, int depth, int bits_per_pixel);
    unsigned long to_native(uint32_t rgb) const;
    uint32_t from_native(unsigned long pixel) const;
};

// Shared between every image of one connection: whether MIT-SHM works.
struct ImageContext {
    ::Display* dpy = nullptr;
    Visual* visual = nullptr;
    int depth = 24;
    PixelFormat format;
    bool shm = false; // the server has MIT-SHM and shares our memory
    int shm_event_base = 0;
};

// A shared-memory segment the server has attached.
struct ShmSegment {
    XShmSegmentInfo info{};
    size_t size = 0;

    // False (and ctx.shm turned off for good) when the server refuses it.
    bool create(ImageContext& ctx, size_t bytes);
    // Without telling the server when the connection is gone.
    void destroy(::Display* dpy, bool tell_server = true);
    bool valid() const { return size != 0; }
};

class Image {
  public:
    Image() = default;
    ~Image() { reset(); }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // (Re)allocates w x h pixels, keeping what overlaps of the old contents.
    // Turns ctx.shm off for good when the server refuses our segment.
    bool resize(ImageContext& ctx, int w, int h);
    void reset(bool tell_server = true);

    int width() const { return m_image ? m_image->width : 0; }
    int height() const { return m_image ? m_image->height : 0; }
    bool shared() const { return m_shm.valid(); }
    XImage* ximage() { return m_image; }

    // Copies a rectangle of 0x00RRGGBB pixels in (x, y) of the image.
    void write(const PixelFormat& f, int x, int y, int w, int h, const uint32_t* src, int stride);
    // Reads a rectangle of the image as 0x00RRGGBB.
    void read(const PixelFormat& f, int x, int y, int w, int h, uint32_t* dst, int stride) const;
    // Sends the rectangle to a drawable. The server reads a shared image
    // when it handles the put, and the image may not be written until then.
    void put(ImageContext& ctx, Drawable d, GC gc, int x, int y, int w, int h);
    // Whether the server may not have read the last shared put yet. It has
    // once it has answered or reported anything sent after it: the server
    // handles a connection's requests in order, and every reply and event
    // names the last request handled. No completion event is asked for,
    // since each would wake the program once more per present, and the
    // input that leads to the next present says the same.
    bool put_pending() const;
    void forget_put() { m_put_pending = false; }

  private:
    void adopt(XImage* image, const ShmSegment& shm);

    ::Display* m_dpy = nullptr;
    XImage* m_image = nullptr;
    ShmSegment m_shm;
    bool m_put_pending = false;
    unsigned long m_put_request = 0; // the serial of the last shared put
};

} // namespace dw::display::x11
