/*
 * Turns three environment values into the one pick source that pick mode shares. GetPickSource
 * builds it on first need and then returns the same object, unless SetPickSource has put another
 * in front. The choice itself depends on its arguments alone.
 */
#include "picking/picker_choice.h"

#include "picking/pick_source.h"
#include "picking/portal_picker.h"
#include "picking/screen_sampler.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace dw::app {

Picker choose_picker(const char* dyewell_picker, const char* wayland_display,
                     const char* session_type) {
    // The match is exact: "X11" would fall through to the session tests below.
    if (dyewell_picker && std::strcmp(dyewell_picker, "x11") == 0)
        return Picker::Screen;
    if (dyewell_picker && std::strcmp(dyewell_picker, "portal") == 0)
        return Picker::Portal;
    // An empty WAYLAND_DISPLAY with a session type of "wayland" still gives Portal; both null give
    // Screen.
    const bool wayland = (wayland_display && *wayland_display) ||
                         (session_type && std::strcmp(session_type, "wayland") == 0);
    return wayland ? Picker::Portal : Picker::Screen;
}

} // namespace dw::app

namespace {

CPickSource* g_pTestSource = nullptr;

// Made on first use, which connects to nothing yet: the portal's picker
// reaches for the bus only when a pick begins.
CPickSource& DesktopSource() {
    using dw::app::Picker;
    // Initialized once, so later changes to the environment have no effect.
    static const std::unique_ptr<CPickSource> source = []() -> std::unique_ptr<CPickSource> {
        const Picker picker =
            dw::app::choose_picker(std::getenv("DYEWELL_PICKER"), std::getenv("WAYLAND_DISPLAY"),
                                   std::getenv("XDG_SESSION_TYPE"));
        if (picker == Picker::Portal)
            return std::make_unique<CPortalPicker>();
        return std::make_unique<CScreenSampler>();
    }();
    return *source;
}

} // namespace

CPickSource& GetPickSource() {
    return g_pTestSource ? *g_pTestSource : DesktopSource();
}

// Only the pointer is kept: the caller owns the source and must reset this before destroying it.
void SetPickSource(CPickSource* pSource) {
    g_pTestSource = pSource;
}
