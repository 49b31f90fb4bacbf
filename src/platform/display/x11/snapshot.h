// Snapshots of the whole screen: the root window read straight into a
// shared-memory image (MIT-SHM) that the snapshot hands out as it is, so
// that taking one costs the server's write into the segment and reading it
// copies nothing. Without MIT-SHM (a remote server, or one that refuses our
// segment) the root window comes over the connection into a plain image.
//
// The first write into a new segment costs many times a later one (the
// server maps and faults in every page), so while snapshots are wanted one
// image is kept, prepared by one write ahead of time, and reused for the
// next snapshot once nobody holds the last one. It is freed when snapshots
// are no longer wanted; an image still held then lives until its holder
// lets go of it.
#pragma once

#include "display/display.h"
#include "image.h"

#include <memory>

namespace dw::display::x11 {

// What a snapshot needs of its connection when it is freed: the display,
// null once the connection is closed or lost (the memory is then only ours
// to free).
struct SnapshotLink {
    ::Display* dpy = nullptr;
};

class SnapshotSource {
  public:
    SnapshotSource(ImageContext& ctx, ::Display* dpy, Window root);
    ~SnapshotSource();
    SnapshotSource(const SnapshotSource&) = delete;
    SnapshotSource& operator=(const SnapshotSource&) = delete;

    // wanted: keeps a prepared image of the screen's size; otherwise frees it.
    void prepare(bool wanted, Rect screen);
    std::shared_ptr<const ScreenSnapshot> take(Rect screen);
    // The connection is gone: no snapshot talks to the server any more.
    void disconnect();

  private:
    struct SharedImage;
    struct PlainImage;
    // A new shared image of the screen's size, or null without MIT-SHM.
    std::shared_ptr<SharedImage> make_shared_image(Rect screen);
    bool capture(SharedImage& image, Rect screen);
    std::shared_ptr<const ScreenSnapshot> take_plain(Rect screen);

    ImageContext& m_ctx;
    Window m_root;
    std::shared_ptr<SnapshotLink> m_link;
    bool m_wanted = false;
    std::shared_ptr<SharedImage> m_kept;
};

} // namespace dw::display::x11
