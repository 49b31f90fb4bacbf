#include "dyewell_resources.h"

namespace dw::res {

namespace modules {
// Defined by the source that tools/rc generates from dyewell.rc.
extern const Module dyewell;
} // namespace modules

const Module& dyewell_resources() {
    return modules::dyewell;
}

void register_dyewell_resources(HINSTANCE instance) {
    register_module(instance, &modules::dyewell);
}

} // namespace dw::res
