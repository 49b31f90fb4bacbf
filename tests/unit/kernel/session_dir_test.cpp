#include "kernel_test.h"
#include "win32/internal/session_dir.h"

using dw::session::DirRequest;
using dw::session::prepare_session_dir;
using dw::test::TempDir;

TEST(SessionDir, OnePerUserAndDisplay) {
    EXPECT_EQ(dw::session::display_id(""), "headless");
    EXPECT_EQ(dw::session::display_id(":0"), "_0");
    EXPECT_EQ(dw::session::display_id(":0.1"), "_0") << "the screen number is one display";
    EXPECT_EQ(dw::session::display_id("host.example:10.0"), "host.example_10");
    EXPECT_EQ(dw::session::display_id("../x/y"), ".._x_y");

    TempDir runtime, tmp;
    DirRequest r{runtime.path(), ":1", tmp.path(), ::geteuid()};
    EXPECT_EQ(prepare_session_dir(r), runtime / "dyewell/_1");
    EXPECT_EQ(dw::test::mode_of(runtime / "dyewell"), 0700u);
    EXPECT_EQ(dw::test::mode_of(runtime / "dyewell/_1"), 0700u);

    r.runtime_dir = "";
    const std::string fallback = tmp / ("dyewell-" + std::to_string(::geteuid()));
    EXPECT_EQ(prepare_session_dir(r), fallback + "/_1");
    EXPECT_EQ(dw::test::mode_of(fallback), 0700u);
}

TEST(SessionDir, RefusesADirectoryOthersCouldReach) {
    TempDir tmp;
    const std::string ours = tmp / ("dyewell-" + std::to_string(::geteuid()));
    DirRequest r{"", "", tmp.path(), ::geteuid()};

    ASSERT_EQ(::mkdir(ours.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(ours.c_str(), 0750), 0);
    EXPECT_EQ(prepare_session_dir(r), std::nullopt) << "group bits";
    ASSERT_EQ(::chmod(ours.c_str(), 0701), 0);
    EXPECT_EQ(prepare_session_dir(r), std::nullopt) << "other bits";
    ASSERT_EQ(::chmod(ours.c_str(), 0700), 0);

    // Owned by someone else: the check is asked on behalf of another user.
    DirRequest other = r;
    other.uid = ::geteuid() + 1;
    const std::string theirs = tmp / ("dyewell-" + std::to_string(other.uid));
    ASSERT_EQ(::mkdir(theirs.c_str(), 0700), 0);
    EXPECT_EQ(prepare_session_dir(other), std::nullopt);

    // A link planted where our directory should be.
    ASSERT_EQ(::rmdir(ours.c_str()), 0);
    ASSERT_EQ(::symlink(theirs.c_str(), ours.c_str()), 0);
    EXPECT_EQ(prepare_session_dir(r), std::nullopt);
    ASSERT_EQ(::unlink(ours.c_str()), 0);

    EXPECT_TRUE(prepare_session_dir(r).has_value());
    ASSERT_EQ(::chmod((ours + "/headless").c_str(), 0777), 0);
    EXPECT_EQ(prepare_session_dir(r), std::nullopt) << "the display's directory is checked too";
}

TEST(SessionDir, ARuntimeDirectoryThatIsNotOursIsPassedOver) {
    TempDir runtime, tmp;
    ASSERT_EQ(::chmod(runtime.path().c_str(), 0777), 0);
    DirRequest r{runtime.path(), "", tmp.path(), ::geteuid()};
    EXPECT_EQ(prepare_session_dir(r),
              tmp / ("dyewell-" + std::to_string(::geteuid())) + "/headless");
    r.runtime_dir = "relative/dir";
    EXPECT_EQ(prepare_session_dir(r),
              tmp / ("dyewell-" + std::to_string(::geteuid())) + "/headless");
}
