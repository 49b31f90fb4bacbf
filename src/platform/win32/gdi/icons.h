// Icon and cursor construction shared by CreateIconFromResourceEx, the
// resource loaders and the built-in pictures.
#pragma once

#include "dib.h"
#include "objects.h"

#include <span>
#include <vector>

namespace dw::gdi {

// An icon from a decoded image (colour, mask, optional alpha), resized to
// cx x cy when those are positive and differ.
HICON make_icon(DibImage&& image, bool is_icon, POINT hotspot, int cx, int cy, bool permanent,
                std::optional<display::Cursor> shape = std::nullopt);
// An icon from the in-memory icon-image layout (header, colour table,
// colour bits, mask bits).
HICON icon_from_image(std::span<const uint8_t> image, bool is_icon, POINT hotspot, int cx, int cy,
                      bool permanent, std::optional<display::Cursor> shape = std::nullopt);
// One picture of an .ico or .cur file as its directory describes it; image
// is empty when the directory points outside the file.
struct IconEntry {
    int width = 0, height = 0;
    int bpp = 0;         // icons only
    POINT hotspot{0, 0}; // cursors only
    std::span<const uint8_t> image;
};
// The directory of an .ico (is_icon) or .cur file; empty for anything else.
std::vector<IconEntry> icon_entries(std::span<const uint8_t> file, bool is_icon);

// Picks the image of an .ico or .cur file closest to cx x cy and makes it
// an icon of cx x cy (of its own size when resize is false).
HICON icon_from_file(std::span<const uint8_t> file, bool is_icon, int cx, int cy, bool resize,
                     bool permanent);

// The shared icon of the same resource as icon, at cx x cy from the
// resource's closest image; null when icon does not come from a resource.
HICON resource_icon_at(const Icon& icon, int cx, int cy);

// The built-in pictures for a null instance: IDI_* icons and IDC_* cursors.
HICON builtin_icon(uintptr_t id);
HCURSOR builtin_cursor(uintptr_t id);

} // namespace dw::gdi
