// Bitmaps filled from the whole screen share the display's snapshot instead
// of copying it: the magnifier's picture of a 4K screen would otherwise be
// 33 MB copied out of the server's image on every show.
#include "screen_snapshot.h"

#include "win32/internal/window_dc.h"

namespace dw::gdi {

namespace {
long long origin_x(const Dc& dc) {
    return -static_cast<long long>(dc.state.window_org.x) + dc.state.viewport_org.x;
}
long long origin_y(const Dc& dc) {
    return -static_cast<long long>(dc.state.window_org.y) + dc.state.viewport_org.y;
}
} // namespace

std::optional<BOOL> share_screen_snapshot(Dc& dst, long long x, long long y, long long w,
                                          long long h, Dc& src, long long sx, long long sy) {
    if (dst.type != DcType::Memory || src.type != DcType::Screen || dst.state.clip)
        return std::nullopt;
    Bitmap* b = dst.bitmap();
    if (!b || b->permanent || w != b->width() || h != b->height() || x + origin_x(dst) != 0 ||
        y + origin_y(dst) != 0)
        return std::nullopt;
    display::Display& d = display::current();
    const display::Rect screen = d.screen_rect();
    if (w != screen.width() || h != screen.height() || sx + origin_x(src) != screen.left ||
        sy + origin_y(src) != screen.top)
        return std::nullopt;
    // The snapshot shows what our windows drew up to now.
    user::flush_presents();
    auto snapshot = d.snapshot_screen();
    if (!snapshot || snapshot->pixels.width != w || snapshot->pixels.height != h)
        return FALSE;
    b->share(std::move(snapshot));
    return TRUE;
}

} // namespace dw::gdi

BOOL PrepareScreenSnapshot(BOOL prepare) {
    dw::display::current().prepare_snapshots(prepare != FALSE);
    return TRUE;
}
