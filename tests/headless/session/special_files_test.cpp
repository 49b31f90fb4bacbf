// What another program (or an accident) may leave in the session directory
// under the name of one of its files: a FIFO there must neither stall a
// start nor be taken for the file.
#include "session_test.h"
#include "win32/internal/session_dir.h"

#include <sys/stat.h>

using namespace dw::test;

namespace {

// Joins a session of its own in dir, with a FIFO planted under name first.
std::string plant_fifo(const std::string& runtime, const char* name) {
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    auto dir = dw::session::prepare_session_dir(dw::session::dir_request_from_environment());
    if (!dir || ::mkdir((*dir + "/mutex").c_str(), 0700) != 0 ||
        ::mkfifo((*dir + "/" + name).c_str(), 0600) != 0)
        ::_exit(3);
    return *dir + "/" + name;
}

} // namespace

TEST(SessionFiles, AFifoInPlaceOfASessionFileIsRefusedWithoutWaiting) {
    // Each: the file, and a use of it that must give up rather than wait.
    const struct {
        const char* file;
        bool (*refused)();
    } planted[] = {
        {"messages", [] { return RegisterWindowMessageA("dyewell-test-fifo") == 0; }},
        {"mutex/guard", [] { return CreateMutexA(nullptr, FALSE, "fifo-test") == nullptr; }},
        {"mutex/m-fifo-test", [] { return CreateMutexA(nullptr, FALSE, "fifo-test") == nullptr; }},
        {"clipboard.lock", [] { return !OpenClipboard(nullptr); }},
        // What looks like another process's page, or a start of one.
        {"proc-1-0000000000000001.state", [] { return foreign_top_levels().empty(); }},
        {".new-proc-1-0000000000000001", [] { return foreign_top_levels().empty(); }},
    };
    for (const auto& row : planted) {
        SCOPED_TRACE(row.file);
        TempDir runtime;
        Child child([&](ChildLink& l) {
            const std::string fifo = plant_fifo(runtime.path(), row.file);
            const bool refused = row.refused();
            struct stat st {};
            const bool left_alone = ::lstat(fifo.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
            l.signal(refused && left_alone ? 'y' : 'n');
        });
        EXPECT_EQ(child.wait(), 'y');
    }
}
