// The functions of sd-bus, libsystemd's D-Bus client, that the portal's
// picker calls, looked up when a pick first goes to the portal. The program
// does not link libsystemd: on X11 it is never loaded, so that the start
// and the memory of the program stay as they were, and where it is missing
// the portal counts as missing.
#pragma once

#include <systemd/sd-bus.h>

namespace dw::app {

// clang-format off
#define DW_SD_BUS_FUNCTIONS(X)                                                                     \
    X(sd_bus_open_user) X(sd_bus_is_ready) X(sd_bus_get_unique_name) X(sd_bus_process)            \
    X(sd_bus_flush) X(sd_bus_close_unref) X(sd_bus_slot_unref) X(sd_bus_match_signal_async)       \
    X(sd_bus_call_method_async) X(sd_bus_message_is_method_error) X(sd_bus_message_get_error)     \
    X(sd_bus_message_get_sender) X(sd_bus_message_get_path) X(sd_bus_message_read)                \
    X(sd_bus_message_enter_container) X(sd_bus_message_exit_container) X(sd_bus_message_skip)
// clang-format on

struct SdBus {
#define DW_SD_BUS_MEMBER(name) decltype(&::name) name = nullptr;
    DW_SD_BUS_FUNCTIONS(DW_SD_BUS_MEMBER)
#undef DW_SD_BUS_MEMBER
};

// The library's functions, loaded on the first call and kept for the
// program's life; nullptr (on every call) when the library or one of the
// functions is missing.
const SdBus* load_sd_bus();

} // namespace dw::app
