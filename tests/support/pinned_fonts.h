// The tests' own font set. Fontconfig is pointed at the configuration that
// tests/CMakeLists.txt makes from pinned_fonts.txt, which names those font
// files and nothing else, so that the families, their versions and the
// pixels they give are the same on every machine, whatever the host or the
// user has installed or configured.
#pragma once

#include <string>

namespace dw::test {

// Points this process, and every process it starts, at the pinned fonts.
// Must run before the first font is used. Returns an empty string, or one
// line that names the missing files' Debian packages (nothing is pinned).
std::string pin_fonts();

} // namespace dw::test
