// What in-process tests may ask of the window system beyond the Win32
// surface: the next timer, presenting, and counts for leak checks.
#pragma once

#include "display/display.h"
#include "win32/types.h"

#include <cstddef>

namespace dw::user {

// Milliseconds until the next window timer is due; -1 when none runs.
int ms_until_next_timer();
void flush_presents();
// Windows alive (destroyed ones whose last call has not returned excluded).
size_t window_count();
// The display surface of a top-level window; kNoSurface for any other.
display::SurfaceId surface_of(HWND hwnd);

} // namespace dw::user
