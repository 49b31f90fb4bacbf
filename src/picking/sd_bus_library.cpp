#include "picking/sd_bus_library.h"

#include "win32/trace.h"

#include <dlfcn.h>
#include <memory>

namespace dw::app {

namespace {
// The soname of the Debian package libsystemd0 (elogind's libelogind0
// provides the same).
constexpr char kLibrary[] = "libsystemd.so.0";

std::unique_ptr<SdBus> open_library() {
    void* library = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        DW_TRACE(app, "portal: no %s (%s)\n", kLibrary, ::dlerror());
        return nullptr;
    }
    auto bus = std::make_unique<SdBus>();
#define DW_SD_BUS_LOOKUP(name)                                                                     \
    bus->name = reinterpret_cast<decltype(&::name)>(::dlsym(library, #name));                      \
    if (!bus->name) {                                                                              \
        DW_TRACE(app, "portal: %s has no %s\n", kLibrary, #name);                                  \
        ::dlclose(library);                                                                        \
        return nullptr;                                                                            \
    }
    DW_SD_BUS_FUNCTIONS(DW_SD_BUS_LOOKUP)
#undef DW_SD_BUS_LOOKUP
    // Kept open for the program's life: the picker may be asked again.
    return bus;
}
} // namespace

// Never destroyed, as the library is never closed: a request still open at
// the program's exit is closed from a static destructor, after this one
// would have run.
const SdBus* load_sd_bus() {
    static const SdBus* const bus = open_library().release();
    return bus;
}

} // namespace dw::app
