// The file associations that HKEY_CLASSES_ROOT holds for this desktop, so
// that a program that looks up the browser the Win32 way finds the
// desktop's own. Only web pages are answered:
//
//   .htm, .html                 @ = the desktop file ID of the default
//                               application for text/html ("x.desktop")
//   x.desktop\shell\open\command  @ = that entry's command, as a command line
//                               with "%1" where its file or address goes
//
// (and x.desktop, x.desktop\shell and x.desktop\shell\open, without values)
// for every installed application's ID. What the hive file itself holds for
// a key comes first.
#pragma once

#include "win32/internal/registry_hive.h"

#include <optional>
#include <string>

namespace dw::registry {

// The key at a path below HKEY_CLASSES_ROOT ("A\B", ANSI), if the desktop
// has it.
std::optional<Key> desktop_class_key(const std::string& path);

} // namespace dw::registry
