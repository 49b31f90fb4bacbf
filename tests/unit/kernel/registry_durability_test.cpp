// What happens to a hive file when several processes write it, when a
// writer dies half-way, and when the file on disk is damaged.
#include "registry_fixture.h"

#include <dirent.h>
#include <signal.h>

#include <set>

using dw::registry::SaveStep;
using dw::test::kSettings;

namespace {

// disk_values() and files_beside() look at the directory itself and not through the registry
// calls, so they show what another process would find there. write_values() goes through the
// registry calls.
class RegistryDurability : public dw::test::RegistryTest {
  protected:
    // Opens or creates the settings key, sets the pairs as REG_DWORD values and closes the key. A
    // save that fails shows in the result of RegCloseKey, so that result is what callers check.
    static LSTATUS write_values(const std::vector<std::pair<std::string, DWORD>>& values) {
        HKEY key = nullptr;
        LSTATUS s =
            RegCreateKeyExA(HKEY_CURRENT_USER, kSettings, 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr);
        if (s != ERROR_SUCCESS)
            return s;
        for (const auto& [name, v] : values)
            RegSetValueExA(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4);
        return RegCloseKey(key);
    }
    std::map<std::string, DWORD> disk_values() {
        std::map<std::string, DWORD> out;
        const dw::registry::Hive hive = on_disk();
        // A missing key gives an empty map. The bytes are joined lowest first, so 64 00 00 00
        // gives 100. The fourth is widened to DWORD before its shift because a byte of 80 or more
        // moved up 24 bits does not fit an int. Values under the key must hold at least four
        // bytes.
        if (const auto* k = hive.find_key(kSettings))
            for (const auto& [name, v] : k->values)
                out[name] = v.data[0] | v.data[1] << 8 | v.data[2] << 16 | DWORD(v.data[3]) << 24;
        return out;
    }
    // Names beginning with a dot are left out, which covers "." and "..". readdir() promises no
    // order, so the names are sorted to be compared with a fixed list. A directory that cannot be
    // opened gives an empty list.
    std::vector<std::string> files_beside() {
        std::vector<std::string> names;
        DIR* d = ::opendir(registry_dir().c_str());
        while (dirent* e = d ? ::readdir(d) : nullptr)
            if (e->d_name[0] != '.')
                names.push_back(e->d_name);
        if (d)
            ::closedir(d);
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Set in the child after the fork, as is the hook that reads it, so the parent's own saves run to
// their end.
SaveStep g_kill_at;
void kill_at_step(SaveStep s) {
    if (s == g_kill_at)
        ::raise(SIGKILL);
}

} // namespace

// Four processes each save 25 values of their own into one key. A save that wrote back a stale
// view of the hive would drop what the others had saved since, and fewer than 100 names would
// remain.
TEST_F(RegistryDurability, WritersAtTheSameTimeKeepEachOthersValues) {
    constexpr int kWriters = 4, kValues = 25;
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> children;
    // A read on the pipe returns 0 only when no write end is open anywhere. Each child therefore
    // closes its inherited copy first, and the parent keeps its own until the last fork, which
    // holds the early children back.
    for (int w = 0; w < kWriters; ++w)
        children.push_back(dw::test::fork_child([&, w] {
            ::close(go[1]);
            char c;
            if (::read(go[0], &c, 1) != 0) // released together when the pipe closes
                return 2;
            // Every value gets its own open, set and close, so the saves of the four processes can
            // interleave 25 times over.
            for (int i = 0; i < kValues; ++i)
                if (write_values({{"w" + std::to_string(w) + "-" + std::to_string(i), DWORD(i)}}) !=
                    ERROR_SUCCESS)
                    return 1;
            return 0;
        }));
    ::close(go[0]);
    ::close(go[1]);
    // All writers must have ended before the file is read. A status of 0 means a normal exit with
    // result 0; a failed write gives 1 and an unexpected pipe read gives 2.
    for (pid_t p : children)
        EXPECT_EQ(dw::test::wait_child(p), 0);

    const auto values = disk_values();
    EXPECT_EQ(values.size(), size_t(kWriters * kValues));
    for (int w = 0; w < kWriters; ++w)
        for (int i = 0; i < kValues; ++i)
            EXPECT_EQ(values.count("w" + std::to_string(w) + "-" + std::to_string(i)), 1u);
}

TEST_F(RegistryDurability, AWriterKilledAtAnyStepLeavesTheOldOrTheNewFileWhole) {
    for (int i = 0; i < dw::registry::kSaveStepCount; ++i) {
        const auto step = static_cast<SaveStep>(i);
        SCOPED_TRACE("killed at step " + std::to_string(i));
        ::unlink(hive_file().c_str());
        // "old" is changed by the child and "kept" is not, so the two together tell an overwritten
        // value from one carried over.
        ASSERT_EQ(write_values({{"old", 1}, {"kept", 7}}), ERROR_SUCCESS);
        const std::string old_text = dw::test::read_file(hive_file());
        const pid_t child = dw::test::fork_child([step] {
            g_kill_at = step;
            dw::registry::set_save_hook(kill_at_step);
            write_values({{"old", 2}, {"new", 3}});
            return 0;
        });
        const int status = dw::test::wait_child(child);
        // The child returns 0 when the hook never meets its step, so this also proves that the
        // save reached step i.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        const auto values = disk_values();
        // The comparison relies on the enumerators standing in the order of the save. Before
        // Renamed the file must match the old text byte for byte; from Renamed on it must hold the
        // merged values.
        if (step < SaveStep::Renamed) {
            EXPECT_EQ(dw::test::read_file(hive_file()), old_text);
        } else {
            EXPECT_EQ(values, (std::map<std::string, DWORD>{{"kept", 7}, {"new", 3}, {"old", 2}}));
        }
        // The dead writer's lock is gone and its temporary file is cleared away.
        ASSERT_EQ(write_values({{"after", DWORD(i)}}), ERROR_SUCCESS);
        EXPECT_EQ(disk_values().at("after"), DWORD(i));
        // The lock file stays between saves. Another name in this list would be a leftover of the
        // killed writer.
        EXPECT_EQ(files_beside(), (std::vector<std::string>{"HKEY_CURRENT_USER.reg",
                                                            "HKEY_CURRENT_USER.reg.lock"}));
    }
}

TEST_F(RegistryDurability, ADamagedHiveIsReadAsFarAsItIsGoodAndKeptBeforeTheNextWrite) {
    // This first save creates the directories, which write_file() does not do.
    ASSERT_EQ(write_values({{"placeholder", 0}}), ERROR_SUCCESS);
    const std::string damaged = "REGEDIT4\n\n"
                                "[HKEY_CURRENT_USER\\Software\\Quillmoor\\Dyewell\\Settings]\n"
                                "\"nTop\"=dword:00000010\n"
                                "\"nLeft\"=dword:0000\x01\x02 garbage\n"
                                "\x7f\x45LF binary junk\n"
                                "\"nSize\"=dword:00000064\n"
                                "[HKEY_CURRENT_USER\\Software\\Other\n" // cut short
                                "\"lost\"=dword:00000001\n"
                                "[HKEY_CURRENT_USER\\Software\\Another]\n"
                                "\"theirs\"=\"kept too\"\n";
    dw::test::write_file(hive_file(), damaged);

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kSettings, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    DWORD v = 0, size = 4;
    EXPECT_EQ(RegQueryValueExA(key, "nTop", nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(v, 0x10u);
    EXPECT_EQ(RegQueryValueExA(key, "nSize", nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(v, 100u);
    // A value with a broken number is missing as a whole; its readable leading digits are not
    // used.
    EXPECT_EQ(RegQueryValueExA(key, "nLeft", nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size),
              ERROR_FILE_NOT_FOUND);
    v = 5;
    EXPECT_EQ(RegSetValueExA(key, "bOnTop", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4),
              ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    // The backup must hold the damaged bytes unchanged, since "nLeft" and "lost" survive nowhere
    // else.
    EXPECT_EQ(dw::test::read_file(hive_file() + ".damaged-1"), damaged);
    auto parsed = parse_disk();
    EXPECT_FALSE(parsed.damaged);
    const auto* k = parsed.hive.find_key(kSettings);
    ASSERT_NE(k, nullptr);
    std::set<std::string> names;
    for (const auto& [name, value] : k->values)
        names.insert(name);
    // "placeholder" was saved by this same process but is absent from the damaged text, so its
    // absence shows that the file was read afresh.
    EXPECT_EQ(names, (std::set<std::string>{"bOnTop", "nSize", "nTop"}));
    ASSERT_NE(parsed.hive.find_key("Software\\Another"), nullptr);
    EXPECT_EQ(parsed.hive.find_key("Software\\Another")->values.count("theirs"), 1u);

    // The file is good again: later writes make no further backups.
    ASSERT_EQ(write_values({{"again", 1}}), ERROR_SUCCESS);
    EXPECT_FALSE(dw::test::file_exists(hive_file() + ".damaged-2"));
}
