// What the clipboard needs of global memory beyond the public functions:
// blocks that the system owns, which the application may lock and read but
// not free.
#pragma once

#include "win32/types.h"

#include <optional>
#include <string>

namespace dw::kernel::global {

// Makes the system the owner of a block; false for an invalid or already
// owned handle.
bool adopt(HGLOBAL mem);
// Frees a block that the system owns.
void free_adopted(HGLOBAL mem);
// A system-owned block holding text and its terminating zero.
HGLOBAL make_adopted_text(const std::string& text);
// The text of a block: its bytes up to the first zero or its end.
std::optional<std::string> read_text(HGLOBAL mem);

} // namespace dw::kernel::global
