// Hive files that are not plain files: a FIFO, a directory, a file larger
// than a hive may be, and the symbolic links that dotfile managers make.
// None may stall the program, and none may lose the user's settings.
#include "kernel_test.h"
#include "win32/internal/registry_hive.h"
#include "win32/internal/registry_store.h"
#include "win32/kernel.h"

#include <dirent.h>

#include <climits>

using dw::registry::HiveReadStatus;
using dw::test::TempDir;

namespace {

constexpr const char* kKey = "Software\\Quillmoor\\Dyewell\\Settings";
constexpr const char* kTheirs = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Other]\n"
                                "\"theirs\"=dword:00000007\n";

// A configuration directory of its own, with a place for a dotfile manager's files.
struct ConfigHome {
    TempDir dir;
    dw::test::ScopedEnv env{"XDG_CONFIG_HOME", dir / "config"};
    std::string registry = dir / "config/dyewell/registry";
    std::string hive = registry + "/HKEY_CURRENT_USER.reg";
    std::string dotfiles = dir / "dotfiles";
    ConfigHome() { EXPECT_EQ(::system(("mkdir -p " + registry + " " + dotfiles).c_str()), 0); }
};

class RegistryFiles : public ::testing::Test {
  protected:
    // A read that blocks ends the test program instead of hanging it.
    void SetUp() override { ::alarm(60); }
    void TearDown() override { ::alarm(0); }

    static LSTATUS write_dword(const char* name, DWORD v) {
        HKEY key = nullptr;
        LSTATUS s = RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                    KEY_ALL_ACCESS, nullptr, &key, nullptr);
        if (s != ERROR_SUCCESS)
            return s;
        RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4);
        return RegCloseKey(key);
    }
    // The hive as it is on disk at path: the value of the settings key, and
    // whether another program's key survived.
    static std::pair<std::optional<DWORD>, bool> on_disk(const std::string& path,
                                                         const char* name) {
        const auto parsed =
            dw::registry::parse_hive(dw::test::read_file(path), "HKEY_CURRENT_USER");
        std::optional<DWORD> v;
        if (const auto* k = parsed.hive.find_key(kKey); k && k->values.count(name)) {
            const auto& d = k->values.at(name).data;
            v = d[0] | d[1] << 8 | d[2] << 16 | DWORD(d[3]) << 24;
        }
        return {v, parsed.hive.find_key("Software\\Other") != nullptr};
    }
    static std::vector<std::string> names_in(const std::string& dir) {
        std::vector<std::string> names;
        DIR* d = ::opendir(dir.c_str());
        while (dirent* e = d ? ::readdir(d) : nullptr)
            if (e->d_name[0] != '.')
                names.push_back(e->d_name);
        if (d)
            ::closedir(d);
        std::sort(names.begin(), names.end());
        return names;
    }
    static mode_t kind_of(const std::string& path) {
        struct stat st {};
        ::lstat(path.c_str(), &st);
        return st.st_mode & S_IFMT;
    }
    static std::string link_text(const std::string& path) {
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf);
        return n > 0 ? std::string(buf, static_cast<size_t>(n)) : "";
    }
};

} // namespace

TEST_F(RegistryFiles, WhatIsNotARegularFileIsRefusedAtOnceAndLeftAlone) {
    // What stands where the hive should be, and the reason a reader gives.
    const struct {
        const char* what;
        void (*make)(const std::string& hive, const std::string& elsewhere);
        const char* problem;
    } found[] = {
        {"a FIFO", [](const std::string& h, const std::string&) { ::mkfifo(h.c_str(), 0600); },
         "it is a FIFO, not a regular file"},
        {"a directory", [](const std::string& h, const std::string&) { ::mkdir(h.c_str(), 0700); },
         "it is a directory, not a regular file"},
        {"a link to a FIFO",
         [](const std::string& h, const std::string& e) {
             ::mkfifo(e.c_str(), 0600);
             ::symlink(e.c_str(), h.c_str());
         },
         "it is a FIFO, not a regular file"},
        {"a file larger than a hive may be",
         [](const std::string& h, const std::string&) {
             dw::test::write_file(h, kTheirs);
             ::truncate(h.c_str(), off_t{17} << 20);
         },
         "it is larger than the 16 MiB a hive may have"},
    };
    for (const auto& row : found) {
        SCOPED_TRACE(row.what);
        // A process that has never read the hive.
        ConfigHome home;
        const std::string elsewhere = home.dotfiles + "/elsewhere";
        row.make(home.hive, elsewhere);
        const mode_t kind = kind_of(home.hive);

        const auto read = dw::registry::read_hive_file(home.hive);
        EXPECT_EQ(read.status, HiveReadStatus::Failed);
        EXPECT_EQ(read.problem, row.problem);
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_ALL_ACCESS, &key),
                  ERROR_FILE_NOT_FOUND);
        EXPECT_NE(write_dword("nSize", 100), ERROR_SUCCESS) << "what was not read is not replaced";
        EXPECT_EQ(kind_of(home.hive), kind);

        // Once a plain file is back, the refused value reaches it with the next one.
        ASSERT_EQ(::system(("rm -rf " + home.hive + " " + elsewhere).c_str()), 0);
        EXPECT_EQ(write_dword("nPixels", 9), ERROR_SUCCESS);
        EXPECT_EQ(on_disk(home.hive, "nSize").first, 100u);
        EXPECT_EQ(on_disk(home.hive, "nPixels").first, 9u);
    }
}

TEST_F(RegistryFiles, AHiveThatIsALinkStaysALinkAndItsTargetIsReplaced) {
    ConfigHome home;
    const std::string& hive = home.hive;
    // The links from the hive to the file a dotfile manager keeps; the last
    // one's target is the file, which exists unless the row says otherwise.
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links; // link, its text
        std::string target;
        bool target_exists;
    } cases[] = {
        {"a relative link",
         {{hive, "../../../dotfiles/HKEY_CURRENT_USER.reg"}},
         home.dir / "dotfiles/HKEY_CURRENT_USER.reg",
         true},
        {"a chain of an absolute and a relative link",
         {{hive, home.dir / "links/hive.reg"},
          {home.dir / "links/hive.reg", "../dotfiles/kept.reg"}},
         home.dir / "dotfiles/kept.reg",
         true},
        {"a link whose target is not there yet",
         {{hive, "../../../dotfiles/new.reg"}},
         home.dir / "dotfiles/new.reg",
         false},
    };
    ASSERT_EQ(::mkdir((home.dir / "links").c_str(), 0700), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.target_exists)
            dw::test::write_file(c.target, kTheirs);
        for (const auto& [link, text] : c.links)
            ASSERT_EQ(::symlink(text.c_str(), link.c_str()), 0);

        EXPECT_EQ(write_dword("nSize", 100), ERROR_SUCCESS);
        for (const auto& [link, text] : c.links) {
            EXPECT_EQ(kind_of(link), static_cast<mode_t>(S_IFLNK)) << link;
            EXPECT_EQ(link_text(link), text);
        }
        EXPECT_EQ(on_disk(c.target, "nSize"),
                  std::make_pair(std::optional<DWORD>(100), c.target_exists));
        const std::string name = c.target.substr(c.target.rfind('/') + 1);
        EXPECT_EQ(names_in(home.dir / "dotfiles"), (std::vector<std::string>{name, name + ".lock"}))
            << "the new file was written beside the target";
        EXPECT_EQ(names_in(home.registry), (std::vector<std::string>{"HKEY_CURRENT_USER.reg"}));

        // Another process reads the new value through the link.
        HKEY key = nullptr;
        DWORD v = 0, size = 4;
        ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
        EXPECT_EQ(
            RegQueryValueExA(key, "nSize", nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size),
            ERROR_SUCCESS);
        EXPECT_EQ(v, 100u);
        RegCloseKey(key);
        ASSERT_EQ(::system(("rm -rf " + hive + " " + (home.dir / "links/*") + " " +
                            (home.dir / "dotfiles/*"))
                               .c_str()),
                  0);
    }
}

TEST_F(RegistryFiles, LinksThatGoRoundInACircleAreNotReplaced) {
    ConfigHome home;
    const std::string& hive = home.hive;
    const std::string other = home.dotfiles + "/loop.reg";
    ASSERT_EQ(::symlink(other.c_str(), hive.c_str()), 0);
    ASSERT_EQ(::symlink(hive.c_str(), other.c_str()), 0);
    EXPECT_NE(write_dword("nSize", 100), ERROR_SUCCESS);
    EXPECT_EQ(link_text(hive), other);
    EXPECT_EQ(link_text(other), hive);

    // The value waits for a hive it can be written to.
    ASSERT_EQ(::unlink(other.c_str()), 0);
    EXPECT_EQ(write_dword("nPixels", 9), ERROR_SUCCESS);
    EXPECT_EQ(on_disk(other, "nSize").first, 100u);
    EXPECT_EQ(link_text(hive), other);
}
