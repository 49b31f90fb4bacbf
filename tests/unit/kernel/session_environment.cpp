// The desktop session of this test program lives in a private runtime
// directory of its own, set before anything can join a session.
#include "kernel_test.h"

namespace {

struct SessionEnvironment {
    std::optional<dw::test::TempDir> dir;
    SessionEnvironment() {
        // The shell tests start this program as a helper, which needs none.
        if (std::getenv("DW_TEST_ARGV_OUT"))
            return;
        dir.emplace();
        ::setenv("XDG_RUNTIME_DIR", dir->path().c_str(), 1);
        ::unsetenv("DISPLAY");
    }
};

SessionEnvironment g_environment;

} // namespace
