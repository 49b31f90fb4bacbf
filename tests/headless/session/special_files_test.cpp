// What another program (or an accident) may leave in the session directory
// under the name of one of its files: a FIFO there must neither stall a
// start nor be taken for the file.
#include "session_test.h"
#include "win32/internal/session_dir.h"

#include <sys/stat.h>

using namespace dw::test;

namespace {

// A session directory of its own under runtime, with a FIFO planted under
// name before anything joins the session.
std::string plant_fifo(const std::string& runtime, const char* name) {
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    auto dir = dw::session::prepare_session_dir(dw::session::dir_request_from_environment());
    const bool in_mutex_dir = std::string_view(name).starts_with("mutex/");
    if (!dir || (in_mutex_dir && ::mkdir((*dir + "/mutex").c_str(), 0700) != 0) ||
        ::mkfifo((*dir + "/" + name).c_str(), 0600) != 0)
        ::_exit(3);
    return *dir + "/" + name;
}

} // namespace

TEST(SessionFiles, AFifoInPlaceOfASessionFileIsRefusedWithoutWaiting) {
    // Each: the file, a use of it that must give up rather than wait, and
    // what the user is told about single instance then.
    constexpr const char* kFifo = " cannot be used (it is a FIFO, not a regular file)";
    const struct {
        const char* file;
        bool (*refused)();
        const char* told;
    } planted[] = {
        {"messages", [] { return RegisterWindowMessageA("dyewell-test-fifo") == 0; }, kFifo},
        {"mutex/guard", [] { return CreateMutexA(nullptr, FALSE, "fifo-test") == nullptr; }, kFifo},
        {"mutex/m-fifo-test", [] { return CreateMutexA(nullptr, FALSE, "fifo-test") == nullptr; },
         kFifo},
        // The mutex is then one of this process alone.
        {"mutex",
         [] {
             return CreateMutexA(nullptr, FALSE, "fifo-test") && GetLastError() == ERROR_SUCCESS;
         },
         " is not a private directory of the user's"},
        {"clipboard.lock", [] { return !OpenClipboard(nullptr); }, nullptr},
        // What looks like another process's page, or a start of one.
        {"proc-1-0000000000000001.state", [] { return foreign_top_levels().empty(); }, nullptr},
        {".new-proc-1-0000000000000001", [] { return foreign_top_levels().empty(); }, nullptr},
    };
    for (const auto& row : planted) {
        SCOPED_TRACE(row.file);
        TempDir runtime;
        const std::string said = runtime / "stderr";
        Child child([&](ChildLink& l) {
            const std::string fifo = plant_fifo(runtime.path(), row.file);
            ::dup2(::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
            const bool refused = row.refused();
            struct stat st {};
            const bool left_alone = ::lstat(fifo.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
            l.signal(refused && left_alone ? 'y' : 'n');
        });
        EXPECT_EQ(child.wait(), 'y');
        child.kill();
        std::vector<std::string> lines;
        std::istringstream text(dw::test::read_file(said));
        for (std::string line; std::getline(text, line);)
            if (!line.starts_with("[")) // trace lines, when DYEWELL_TRACE asks for them
                lines.push_back(line);
        if (!row.told) {
            EXPECT_TRUE(lines.empty()) << lines.front();
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(std::string("single instance is off: ")), std::string::npos)
            << lines[0];
        EXPECT_NE(lines[0].find(std::string("/") + row.file + row.told), std::string::npos)
            << lines[0];
    }
}
