// The interface's default snapshot, for backends without a cheaper one
// (kept apart from the factory's file, which only programs link).
#include "display/display.h"

#include <vector>

namespace dw::display {

namespace {
// A snapshot in memory of its own, for backends without a cheaper way.
struct CopiedSnapshot final : ScreenSnapshot {
    std::vector<uint32_t> copy;
};
} // namespace

std::shared_ptr<const ScreenSnapshot> Display::snapshot_screen() {
    const Rect screen = screen_rect();
    if (screen.empty())
        return nullptr;
    auto s = std::make_shared<CopiedSnapshot>();
    s->copy.resize(static_cast<size_t>(screen.width()) * screen.height());
    if (!read_rect(screen, s->copy.data(), screen.width()))
        return nullptr;
    s->pixels = {s->copy.data(), screen.width(), screen.height(), screen.width()};
    return s;
}

} // namespace dw::display
