#include "snapshot.h"

#include "display/trace.h"
#include "errors.h"

#include <bit>
#include <vector>

namespace dw::display::x11 {

namespace {
// Rows of the server's image are the layer's 0x00RRGGBB words (top byte
// aside) when the visual packs them so and the byte order is ours.
bool words_as_they_are(const ImageContext& ctx, const XImage& image) {
    return ctx.format.direct && image.bits_per_pixel == 32 &&
           (image.byte_order == LSBFirst) == (std::endian::native == std::endian::little);
}

// Any other format is converted once, into memory of the snapshot's own.
void convert(const ImageContext& ctx, XImage& image, std::vector<uint32_t>& out) {
    out.resize(static_cast<size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            out[static_cast<size_t>(y) * image.width + x] =
                ctx.format.from_native(XGetPixel(&image, x, y));
}

void view_of(const ImageContext& ctx, XImage& image, std::vector<uint32_t>& converted,
             PixelView& view) {
    if (words_as_they_are(ctx, image)) {
        view = {reinterpret_cast<const uint32_t*>(image.data), image.width, image.height,
                image.bytes_per_line / 4};
        return;
    }
    convert(ctx, image, converted);
    view = {converted.data(), image.width, image.height, image.width};
}
} // namespace

struct SnapshotSource::SharedImage final : ScreenSnapshot {
    std::shared_ptr<SnapshotLink> link;
    ShmSegment segment;
    XImage* image = nullptr;
    std::vector<uint32_t> converted;

    ~SharedImage() override {
        // A shared image's header is ours alone; the segment is the server's too.
        if (image)
            XDestroyImage(image);
        segment.destroy(link->dpy, link->dpy != nullptr);
    }
    bool fits(Rect screen) const {
        return image->width == screen.width() && image->height == screen.height();
    }
};

struct SnapshotSource::PlainImage final : ScreenSnapshot {
    XImage* image = nullptr;
    std::vector<uint32_t> converted;
    ~PlainImage() override {
        if (image)
            XDestroyImage(image);
    }
};

SnapshotSource::SnapshotSource(ImageContext& ctx, ::Display* dpy, Window root)
    : m_ctx(ctx), m_root(root), m_link(std::make_shared<SnapshotLink>(SnapshotLink{dpy})) {}

SnapshotSource::~SnapshotSource() {
    disconnect();
}

void SnapshotSource::disconnect() {
    m_kept.reset();
    m_link->dpy = nullptr;
}

std::shared_ptr<SnapshotSource::SharedImage> SnapshotSource::make_shared_image(Rect screen) {
    if (!m_ctx.shm || !m_link->dpy)
        return nullptr;
    auto s = std::make_shared<SharedImage>();
    s->link = m_link;
    s->image = XShmCreateImage(m_link->dpy, m_ctx.visual, m_ctx.depth, ZPixmap, nullptr,
                               &s->segment.info, screen.width(), screen.height());
    if (!s->image)
        return nullptr;
    // Left as the kernel gives it: the server's first write faults the
    // pages in on its side, and ours are touched only where they are read.
    if (!s->segment.create(m_ctx,
                           static_cast<size_t>(s->image->bytes_per_line) * screen.height())) {
        DW_TRACE(display, "no shared segment for snapshots; reading over the connection");
        return nullptr;
    }
    s->image->data = s->segment.info.shmaddr;
    s->image->obdata = reinterpret_cast<char*>(&s->segment.info);
    return s;
}

bool SnapshotSource::capture(SharedImage& s, Rect screen) {
    ErrorTrap trap(m_link->dpy);
    if (!XShmGetImage(m_link->dpy, m_root, s.image, screen.left, screen.top, AllPlanes) ||
        trap.failed())
        return false;
    view_of(m_ctx, *s.image, s.converted, s.pixels);
    return true;
}

void SnapshotSource::prepare(bool wanted, Rect screen) {
    m_wanted = wanted;
    if (!wanted) {
        m_kept.reset();
        return;
    }
    if (screen.empty() || (m_kept && m_kept->fits(screen)))
        return;
    m_kept = make_shared_image(screen);
    // The one slow write happens now rather than in the first snapshot.
    if (m_kept && !capture(*m_kept, screen))
        m_kept.reset();
}

std::shared_ptr<const ScreenSnapshot> SnapshotSource::take(Rect screen) {
    if (!m_link->dpy || screen.empty())
        return nullptr;
    std::shared_ptr<SharedImage> s;
    // The kept image is reused only when nobody holds it any more: a held
    // snapshot never changes under its holder.
    if (m_kept && m_kept->fits(screen) && m_kept.use_count() == 1)
        s = m_kept;
    else if ((s = make_shared_image(screen)) && m_wanted)
        m_kept = s;
    if (s && capture(*s, screen))
        return s;
    return take_plain(screen);
}

std::shared_ptr<const ScreenSnapshot> SnapshotSource::take_plain(Rect screen) {
    auto s = std::make_shared<PlainImage>();
    ErrorTrap trap(m_link->dpy);
    s->image = XGetImage(m_link->dpy, m_root, screen.left, screen.top,
                         static_cast<unsigned>(screen.width()),
                         static_cast<unsigned>(screen.height()), AllPlanes, ZPixmap);
    if (!s->image || trap.failed())
        return nullptr;
    view_of(m_ctx, *s->image, s->converted, s->pixels);
    return s;
}

} // namespace dw::display::x11
