// The single-instance handshake: a named mutex marks a running copy, and a
// registered message of the same name finds its main window, which answers
// with the message's own number.
#pragma once

inline constexpr const char* kInstanceName = "{3B9D27C4-A615-4E08-9F3A-71C2D5E8B046}";
