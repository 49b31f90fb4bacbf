// Trace channels, one per module, off by default. They live at the bottom
// of the layers (with the display), so that every layer can use them. In
// debug builds the one variable DYEWELL_TRACE turns channels on ("user,gdi"
// or "all"); release builds compile every trace line away. Diagnostics of the application go
// through the "app" channel; nothing here ever reaches the user.
#pragma once

namespace dw::trace {

enum class Channel {
    user,
    gdi,
    controls,
    dialog,
    menu,
    kernel,
    session,
    registry,
    framework,
    display,
    app,
    count
};

#ifdef DW_TRACE_ENABLED
bool enabled(Channel channel);
void write(Channel channel, const char* format, ...) __attribute__((format(printf, 2, 3)));
#else
inline bool enabled(Channel) {
    return false;
}
inline void write(Channel, const char*, ...) {}
#endif

} // namespace dw::trace

#define DW_TRACE(channel, ...)                                                                     \
    do {                                                                                           \
        if (::dw::trace::enabled(::dw::trace::Channel::channel))                                   \
            ::dw::trace::write(::dw::trace::Channel::channel, __VA_ARGS__);                        \
    } while (0)
