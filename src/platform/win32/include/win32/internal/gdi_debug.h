// Hooks for tests of GDI: the leak counter and a way to change the system
// colours that the 3-D drawing and image loading read.
#pragma once

#include "win32/types.h"

#include <cstddef>

namespace dw::gdi {

// Live non-permanent GDI objects, device contexts and icons. Stock objects,
// system-colour brushes and shared resource images are not counted.
size_t live_object_count();

// Replaces one entry of the system colour table (and its brush's colour);
// false for an index outside the table. Tests restore what they change.
bool set_sys_color(int index, COLORREF color);

} // namespace dw::gdi
