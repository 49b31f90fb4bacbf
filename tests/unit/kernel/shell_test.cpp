// ShellExecuteA and WinExec start this very program as their target: when
// DW_TEST_ARGV_OUT is set, it writes its arguments there (NUL after each)
// and exits with DW_TEST_EXIT before any test runs. Started under the name
// xdg-open, it stands for the desktop's opener.
#include "kernel_test.h"
#include "win32/internal/shell.h"
#include "win32/kernel.h"

#include <climits>
#include <csignal>
#include <cstring>

using dw::test::ScopedEnv;
using dw::test::TempDir;

namespace {

// A constructor runs before main, so a copy started as a helper leaves through _exit and never
// reaches the test runner. This relies on glibc passing argc and argv to constructors.
__attribute__((constructor)) void run_as_helper(int argc, char** argv) {
    const char* out = std::getenv("DW_TEST_ARGV_OUT");
    if (!out)
        return;
    // Opening the FIFO blocks until the test opens the other end, and read returns 0 once the test
    // closes it. This comes before the output is opened, so a held helper has written nothing yet.
    if (const char* hold = std::getenv("DW_TEST_HOLD_FIFO")) {
        const int fd = ::open(hold, O_RDONLY);
        char c;
        while (::read(fd, &c, 1) < 0 && errno == EINTR) {
        }
    }
    // If the test made this path a FIFO, the open waits for its reader.
    const int fd = ::open(out, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Starts at 1 to leave out the program name. The NUL is written along with the text, so an
    // empty argument still shows up as a lone NUL.
    for (int i = 1; i < argc; ++i)
        if (::write(fd, argv[i], std::strlen(argv[i]) + 1) < 0)
            ::_exit(100);
    ::close(fd);
    const char* code = std::getenv("DW_TEST_EXIT");
    ::_exit(code ? std::atoi(code) : 0);
}

// readlink adds no terminator, so the string is built from the returned length. On failure the
// result is empty, and the symlink calls in SetUp then fail.
std::string self_path() {
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

// Expects a NUL after the last piece too, as the helper writes it: "a\0b\0" gives two strings, and
// an empty input gives none.
std::vector<std::string> split_nuls(const std::string& s) {
    std::vector<std::string> out;
    for (size_t start = 0; start < s.size();) {
        const size_t end = s.find('\0', start);
        out.push_back(s.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// Reads what a helper writes into a FIFO; the alarm turns a helper that
// never comes into a failed test instead of a hung one.
std::string read_fifo(const std::string& path) {
    ::alarm(60);
    std::string text = dw::test::read_file(path);
    ::alarm(0);
    return text;
}

// Puts links to this program first in PATH, so the xdg-open that gets found is the helper above.
// Children inherit DW_TEST_ARGV_OUT, which both makes them helpers and tells them where to write.
class ShellApi : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(::symlink(self_path().c_str(), (m_bin / "xdg-open").c_str()), 0);
        ASSERT_EQ(::symlink(self_path().c_str(), (m_bin / "helper with space").c_str()), 0);
    }
    INT_PTR open(const char* target, const char* verb = "open", const char* parameters = nullptr,
                 const char* directory = nullptr) {
        // ShellExecuteA returns a number dressed as a handle: above 32 means success, anything
        // else is an error code.
        return reinterpret_cast<INT_PTR>(
            ShellExecuteA(nullptr, verb, target, parameters, directory, SW_SHOWNORMAL));
    }
    std::string argv_file() const { return m_out / "argv"; }

    // The directories must be declared before the two variables, whose initial values are built
    // from their paths.
    TempDir m_bin, m_out;
    ScopedEnv m_path{"PATH", m_bin.path() + ":/usr/bin:/bin"};
    ScopedEnv m_argv{"DW_TEST_ARGV_OUT", m_out / "argv"};
};

} // namespace

TEST_F(ShellApi, TheTargetReachesTheOpenerAsOneArgument) {
    const char* targets[] = {
        "https://www.example/some page?q=a b&x=1",
        "mailto:someone@mail.example?subject=It's \"Dyewell\"",
        "a; touch /tmp/dw-should-not-exist",
        "$(touch /tmp/dw-should-not-exist) `id` | cat > x",
        "back\\slash \\\"",
    };
    // The old output is removed first, so a call that starts nothing cannot pass on the previous
    // target's file. Reading right after the call works because ShellExecuteA waits for an opener
    // that exits quickly.
    for (const char* target : targets) {
        ::unlink(argv_file().c_str());
        EXPECT_GT(open(target), 32) << target;
        EXPECT_EQ(split_nuls(dw::test::read_file(argv_file())), std::vector<std::string>{target});
    }
    EXPECT_FALSE(dw::test::file_exists("/tmp/dw-should-not-exist"));

    // An option-like target stays a file name.
    EXPECT_GT(open("--version"), 32);
    EXPECT_EQ(split_nuls(dw::test::read_file(argv_file())),
              std::vector<std::string>{"./--version"});

    // ANSI text reaches the system as UTF-8.
    EXPECT_GT(open("Caf\xe9 \x80.htm"), 32);
    // In Windows-1252, 0xE9 is U+00E9, which is C3 A9 in UTF-8, and 0x80 is the euro sign U+20AC,
    // which is E2 82 AC.
    EXPECT_EQ(split_nuls(dw::test::read_file(argv_file())),
              std::vector<std::string>{"Caf\xc3\xa9 \xe2\x82\xac.htm"});
}

TEST_F(ShellApi, TheOpenersVerdictBecomesTheWin32Code) {
    struct Case {
        const char* exit_code;
        INT_PTR expected; // 33 stands for "above 32"
    } cases[] = {{"0", 33},
                 {"1", SE_ERR_NOASSOC},
                 {"2", SE_ERR_FNF},
                 {"3", SE_ERR_NOASSOC},
                 {"4", SE_ERR_NOASSOC},
                 {"5", SE_ERR_ACCESSDENIED}};
    for (const Case& c : cases) {
        // Set anew for each row, before the call, because the opener takes its exit code from the
        // environment it inherits.
        ScopedEnv code("DW_TEST_EXIT", std::string(c.exit_code));
        const INT_PTR r = open("file:///nothing.example");
        if (c.expected == 33)
            EXPECT_GT(r, 32) << "exit " << c.exit_code;
        else
            EXPECT_EQ(r, c.expected) << "exit " << c.exit_code;
    }
}

TEST_F(ShellApi, RequestsThatCannotBeCarriedOutFail) {
    EXPECT_EQ(open(""), SE_ERR_FNF);
    EXPECT_EQ(open(nullptr), SE_ERR_FNF);
    EXPECT_EQ(open("x", "print"), SE_ERR_NOASSOC);
    // Parameters are refused for a document, but an empty string counts as none, as the last call
    // with a valid directory shows.
    EXPECT_EQ(open("x", "open", "--flag"), SE_ERR_NOASSOC);
    EXPECT_EQ(open("x", "open", nullptr, "/nonexistent.example/dir"), SE_ERR_PNF);
    EXPECT_GT(open("x", nullptr, "", m_out.path().c_str()), 32) << "default verb, a directory";

    // Without an opener nothing is associated with anything.
    ScopedEnv no_opener("PATH", m_out.path());
    EXPECT_EQ(open("https://www.example/"), SE_ERR_NOASSOC) << "no opener installed";
}

TEST_F(ShellApi, AnOpenerThatKeepsRunningCountsAsSuccess) {
    const std::string hold = m_out / "hold";
    ASSERT_EQ(::mkfifo(hold.c_str(), 0600), 0);
    // The output is a FIFO as well, so reading it later waits for the released helper instead of
    // finding an unfinished file.
    ASSERT_EQ(::mkfifo(argv_file().c_str(), 0600), 0);
    ScopedEnv held("DW_TEST_HOLD_FIFO", hold);
    // The held opener outlasts 50 ms, so the call has to return without an exit code. The setting
    // outlives this test, so it is put back right after the call.
    dw::shell::set_opener_wait_ms(50);
    EXPECT_GT(open("https://www.example/slow"), 32);
    dw::shell::set_opener_wait_ms(dw::shell::kDefaultOpenerWaitMs);

    // Let it go on, and see it got the target.
    ::alarm(60);
    // Opening this end lets the helper's own open return, and the close below gives it the end of
    // file it waits for. The alarm ends the program if no helper ever comes.
    const int fd = ::open(hold.c_str(), O_WRONLY);
    ::alarm(0);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(split_nuls(read_fifo(argv_file())),
              std::vector<std::string>{"https://www.example/slow"});
}

TEST_F(ShellApi, WinExecSplitsLikeWin32AndStartsNoShell) {
    // WinExec gives no sign of when the program is done, so the FIFO makes the reader wait for its
    // output.
    ASSERT_EQ(::mkfifo(argv_file().c_str(), 0600), 0);
    const std::string line =
        "\"" + (m_bin / "helper with space") +
        "\" \"a b; $(touch /tmp/dw-should-not-exist)\" \\\"q\\\" C:\\dir\\ `x` na\xefve";
    EXPECT_GT(WinExec(line.c_str(), SW_SHOW), 31u);
    EXPECT_EQ(split_nuls(read_fifo(argv_file())),
              (std::vector<std::string>{"a b; $(touch /tmp/dw-should-not-exist)", "\"q\"",
                                        "C:\\dir\\", "`x`", "na\xc3\xafve"}));
    EXPECT_FALSE(dw::test::file_exists("/tmp/dw-should-not-exist"));
}

TEST_F(ShellApi, WinExecReportsWhyAProgramDidNotStart) {
    const std::string text_file = m_out / "notes.txt";
    dw::test::write_file(text_file, "just text\n");
    const std::string garbage = m_out / "garbage";
    dw::test::write_file(garbage, "\x01\x02\x03 not a program\n");
    // The execute bit makes the two files differ: garbage may be run but has no known format,
    // while the text file is refused before its content matters.
    ASSERT_EQ(::chmod(garbage.c_str(), 0700), 0);

    EXPECT_EQ(WinExec("", SW_SHOW), static_cast<UINT>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(WinExec(nullptr, SW_SHOW), static_cast<UINT>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(WinExec("no-such-program-anywhere x", SW_SHOW),
              static_cast<UINT>(ERROR_FILE_NOT_FOUND));
    // A bare name that is found nowhere is a missing file, but a path whose directory does not
    // exist is a missing path.
    EXPECT_EQ(WinExec("/nonexistent.example/bin/prog", SW_SHOW),
              static_cast<UINT>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(WinExec(garbage.c_str(), SW_SHOW), static_cast<UINT>(ERROR_BAD_FORMAT));
    EXPECT_EQ(WinExec(text_file.c_str(), SW_SHOW), static_cast<UINT>(ERROR_ACCESS_DENIED));
}
