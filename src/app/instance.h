// The single-instance handshake: a named mutex marks a running copy, and a
// registered message of the same name finds its main window, which answers
// with the message's own number.
#pragma once

#include "win32/types.h"

inline constexpr const char* kInstanceName = "{3B9D27C4-A615-4E08-9F3A-71C2D5E8B046}";

// The instance query: the number RegisterWindowMessageA gives the instance
// name, the same in every process of the login. It is registered on the
// first call; the side that asks and the side that answers both read this
// one variable, so neither depends on the order of static initialisation.
const UINT& WM_INSTANCE_QUERY();
