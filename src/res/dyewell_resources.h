// Dyewell's compiled resources (dyewell.rc) and their registration.
#pragma once

#include "win32/resources.h"

namespace dw::res {

// The dialogs, menu, strings, bitmaps and icon of dyewell.rc.
const Module& dyewell_resources();

// Makes them the resources of instance; the program passes its own,
// GetModuleHandleA(NULL), before it loads anything.
void register_dyewell_resources(HINSTANCE instance);

} // namespace dw::res
