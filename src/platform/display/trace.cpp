/*
 * Filters trace lines by channel: the environment is parsed once into a bit mask, which enabled()
 * tests, while write() prints to stderr without checking it.
 */
#include "display/trace.h"

#ifdef DW_TRACE_ENABLED
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace dw::trace {

namespace {
// Indexed by Channel value, so the order must match the enum; the assert below checks only the
// count.
const char* const kNames[] = {"user",    "gdi",      "controls",  "dialog",  "menu", "kernel",
                              "session", "registry", "framework", "display", "app"};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<int>(Channel::count));

unsigned read_mask() {
    const char* channels = std::getenv("DYEWELL_TRACE");
    if (!channels || !*channels)
        return 0;
    if (std::strcmp(channels, "all") == 0)
        return ~0u;
    unsigned mask = 0;
    for (int i = 0; i < static_cast<int>(Channel::count); ++i) {
        const char* hit = std::strstr(channels, kNames[i]);
        size_t n = std::strlen(kNames[i]);
        // Accepts whole comma-separated items: in "user,gdi", gdi follows a comma and ends the
        // string, setting bit 1.
        if (hit && (hit == channels || hit[-1] == ',') && (hit[n] == 0 || hit[n] == ','))
            mask |= 1u << i;
    }
    return mask;
}
} // namespace

bool enabled(Channel channel) {
    // Initialised on the first call; later environment changes have no effect.
    static const unsigned mask = read_mask();
    return mask & (1u << static_cast<int>(channel));
}

void write(Channel channel, const char* format, ...) {
    std::fprintf(stderr, "[%s] ", kNames[static_cast<int>(channel)]);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    // The empty-format test comes first to keep the index from wrapping below zero.
    if (!*format || format[std::strlen(format) - 1] != '\n')
        std::fputc('\n', stderr);
}

} // namespace dw::trace
#endif
