/*
 * Runs prepare_session_dir against real directories, links, FIFOs and modes in temporary trees,
 * and checks the names display_id gives. The candidates are tried in order: a dyewell directory in
 * runtime_dir, or dyewell-<uid> in the temporary directory if runtime_dir is empty or unsuitable,
 * then the user's cache, and at last nullopt with a reason. The tests that plant something first
 * and then call the function build new Places for each row, so one row's leftovers cannot decide
 * the next.
 */
#include "kernel_test.h"
#include "win32/internal/session_dir.h"

#include <sys/stat.h>

using dw::session::DirRequest;
using dw::session::prepare_session_dir;
using dw::test::mode_of;
using dw::test::TempDir;

namespace {

// Files this process creates belong to its effective user, so requests must claim this uid to be
// accepted. It is also the number in the shared directory's name.
const uid_t kMe = ::geteuid();

// Every place a session may go, in private temporary directories.
struct Places {
    TempDir runtime, tmp, home;
    // With the default argument the search starts at tmp. The cache directory is only named here,
    // not created, so a test that ends there also proves that it gets made.
    DirRequest request(const std::string& runtime_dir = "") const {
        return {runtime_dir, "", tmp.path(), home / "cache", "box.example", kMe};
    }
    std::string shared() const { return tmp / ("dyewell-" + std::to_string(kMe)); }
    std::string in_cache() const { return home / "cache/dyewell/session-box.example/headless"; }
};

// lstat looks at a link itself, not at what it points to, so a planted link is told apart from a
// directory. If the path is missing, the zeroed st gives 0, which is no file type.
mode_t kind_of(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode & S_IFMT;
}

} // namespace

TEST(SessionDir, OnePerUserAndDisplay) {
    EXPECT_EQ(dw::session::display_id(""), "headless");
    EXPECT_EQ(dw::session::display_id(":0"), "_0");
    EXPECT_EQ(dw::session::display_id(":0.1"), "_0") << "the screen number is one display";
    EXPECT_EQ(dw::session::display_id("host.example:10.0"), "host.example_10");
    // Slashes become underscores, so a display name stays a single path component and cannot climb
    // out of its parent.
    EXPECT_EQ(dw::session::display_id("../x/y"), ".._x_y");

    TempDir runtime, tmp;
    DirRequest r{runtime.path(), ":1", tmp.path(), "", "", kMe};
    EXPECT_EQ(prepare_session_dir(r), runtime / "dyewell/_1");
    EXPECT_EQ(mode_of(runtime / "dyewell"), 0700u);
    EXPECT_EQ(mode_of(runtime / "dyewell/_1"), 0700u);

    // The same request without a runtime directory moves to tmp, and the display's part of the
    // path stays _1.
    r.runtime_dir = "";
    const std::string fallback = tmp / ("dyewell-" + std::to_string(kMe));
    EXPECT_EQ(prepare_session_dir(r), fallback + "/_1");
    EXPECT_EQ(mode_of(fallback), 0700u);
}

TEST(SessionDir, TheUsersOwnDirectoryIsMadePrivateAgain) {
    // Which of our directories was found with which mode.
    const struct {
        const char* dir;
        mode_t mode;
    } found[] = {{"", 0755}, {"", 0750}, {"", 0701}, {"", 0500}, {"/headless", 0777}};
    for (const auto& row : found) {
        SCOPED_TRACE(std::string("dyewell-<uid>") + row.dir + " with mode " +
                     std::to_string(row.mode));
        Places p;
        ASSERT_EQ(::mkdir(p.shared().c_str(), 0700), 0);
        ASSERT_EQ(::mkdir((p.shared() + "/headless").c_str(), 0700), 0);
        // The mode is set by chmod because mkdir's mode is cut down by the umask. It comes after
        // both mkdir calls, since a parent with mode 0500 would keep an ordinary user from
        // creating headless in it.
        ASSERT_EQ(::chmod((p.shared() + row.dir).c_str(), row.mode), 0);
        EXPECT_EQ(prepare_session_dir(p.request()), p.shared() + "/headless");
        EXPECT_EQ(mode_of(p.shared() + row.dir), 0700u);
    }
}

TEST(SessionDir, WhatIsNotOursSendsTheSessionToTheUsersCache) {
    TempDir theirs;
    // What another user left where our shared directory should be.
    const struct {
        const char* what;
        bool in_runtime_dir;
        // The lambdas below capture nothing, so they convert to this plain function pointer; what
        // they need comes in as arguments.
        void (*plant)(const std::string& path, const std::string& theirs);
    } planted[] = {
        {"a link to their directory", false,
         [](const std::string& p, const std::string& t) {
             ASSERT_EQ(::symlink(t.c_str(), p.c_str()), 0);
         }},
        {"a file", false,
         [](const std::string& p, const std::string&) { dw::test::write_file(p, "x"); }},
        {"a FIFO", false,
         [](const std::string& p, const std::string&) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a link in the runtime directory", true,
         [](const std::string& p, const std::string& t) {
             ASSERT_EQ(::symlink(t.c_str(), p.c_str()), 0);
         }},
        {"their own directory", false,
         [](const std::string& p, const std::string&) {
             ASSERT_EQ(::mkdir(p.c_str(), 0700), 0);
             ASSERT_EQ(::chown(p.c_str(), 65534, 65534), 0);
         }},
    };
    for (const auto& row : planted) {
        SCOPED_TRACE(row.what);
        // Only root can make a directory another user's.
        if (std::string(row.what) == "their own directory" && kMe != 0)
            continue;
        Places p;
        const std::string shared = row.in_runtime_dir ? p.runtime / "dyewell" : p.shared();
        row.plant(shared, theirs.path());
        // Taken before the call, so that the check after it notices if the planted object was
        // replaced by a directory.
        const mode_t kind = kind_of(shared);
        // A bad dyewell entry inside a good runtime directory leads straight to the cache, not to
        // tmp. Only a runtime directory that is itself unsuitable makes tmp the next choice, as
        // the last test shows.
        EXPECT_EQ(prepare_session_dir(p.request(row.in_runtime_dir ? p.runtime.path() : "")),
                  p.in_cache());
        for (const char* dir : {"cache", "cache/dyewell", "cache/dyewell/session-box.example",
                                "cache/dyewell/session-box.example/headless"})
            EXPECT_EQ(mode_of(p.home / dir), 0700u) << dir;
        EXPECT_EQ(kind_of(shared), kind) << "what is not ours is left alone";
        EXPECT_EQ(mode_of(theirs.path()), 0700u);
    }
}

TEST(SessionDir, WithNowhereToGoItSaysWhy) {
    Places p;
    TempDir theirs;
    ASSERT_EQ(::symlink(theirs.path().c_str(), p.shared().c_str()), 0);
    DirRequest r = p.request();
    // Each: the cache directory the request names, and what the reason must name.
    const struct {
        std::string cache_home;
        std::string named;
    } cases[] = {
        {"", "no home directory"},
        {"relative/cache", "no absolute directory"},
        {p.tmp.path(), p.tmp.path() + " may be changed by other users"},
        {p.home / "file", p.home / "file is not a directory"},
    };
    // Mode 0777 lets others write here, which rules the directory out as a cache. It still holds
    // the link planted above, so both the shared place and this row's cache fail.
    ASSERT_EQ(::chmod(p.tmp.path().c_str(), 0777), 0);
    dw::test::write_file(p.home / "file", "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cache_home);
        r.cache_home = c.cache_home;
        std::string why;
        EXPECT_EQ(prepare_session_dir(r, &why), std::nullopt);
        // The reason must name both failures: the link at the shared path, which is the same in
        // each row, and the row's own trouble with the cache.
        EXPECT_NE(why.find(p.shared() + " is a symbolic link"), std::string::npos) << why;
        EXPECT_NE(why.find(c.named), std::string::npos) << why;
    }

    // A session asked for on behalf of another user finds nothing of theirs.
    DirRequest other = p.request();
    // The directories in p belong to kMe, so a request that names the next uid must come back
    // empty.
    other.uid = kMe + 1;
    EXPECT_EQ(prepare_session_dir(other), std::nullopt);
}

TEST(SessionDir, ARuntimeDirectoryThatIsNotOursIsPassedOver) {
    TempDir runtime, tmp;
    ASSERT_EQ(::chmod(runtime.path().c_str(), 0777), 0);
    DirRequest r{runtime.path(), "", tmp.path(), "", "", kMe};
    EXPECT_EQ(prepare_session_dir(r), tmp / ("dyewell-" + std::to_string(kMe)) + "/headless");
    // A relative path is passed over as well. By now the first call has made the directories in
    // tmp, so this one also shows that they are accepted again.
    r.runtime_dir = "relative/dir";
    EXPECT_EQ(prepare_session_dir(r), tmp / ("dyewell-" + std::to_string(kMe)) + "/headless");
}
