// The registry functions over a hive file in a private configuration
// directory of each test.
#include "registry_fixture.h"

#include <cstring>

using dw::test::kSettings;
using RegistryApi = dw::test::RegistryTest;

// Follows the values along two paths: first through the file, parsed independently of the API,
// then through a newly opened handle.
TEST_F(RegistryApi, EveryValueKindIsOnDiskWhenTheKeyCloses) {
    DWORD disposition = 0;
    HKEY key = create(kSettings, &disposition);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    // As a DWORD, -1 is four FF bytes, the same in either byte order, so the comparisons below
    // hold on any host.
    const LONG minus_one = -1;
    EXPECT_EQ(
        RegSetValueExA(key, "nWidth", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&minus_one), 4),
        ERROR_SUCCESS);
    EXPECT_EQ(set_string(key, "szDecFormat", "%r, %g, %b"), ERROR_SUCCESS);
    // The products wrap at 256 (37 * 7 = 259 is stored as 3), and since 7 is odd the 60 bytes all
    // differ. A lost or shifted byte would therefore show.
    BYTE font[60];
    for (int i = 0; i < 60; ++i)
        font[i] = static_cast<BYTE>(i * 7);
    EXPECT_EQ(RegSetValueExA(key, "Font", 0, REG_BINARY, font, sizeof font), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    // On disk, whole, before anything else happens.
    const auto disk = on_disk();
    // The pointer leads into disk, so the parsed hive has to stay in a variable for as long as k
    // is used.
    const auto* k = disk.find_key(kSettings);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->values.at("nWidth").data, (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(k->values.at("szDecFormat").type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(k->values.at("Font").data, std::vector<uint8_t>(font, font + 60));

    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kSettings, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    // The buffer is larger than the value on purpose: size goes in as 8, the room available, and
    // must come back as 4, the bytes stored.
    BYTE bytes[8] = {};
    DWORD size = sizeof bytes, type = 0;
    EXPECT_EQ(RegQueryValueExA(key, "nWidth", nullptr, &type, bytes, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(std::memcmp(bytes, "\xFF\xFF\xFF\xFF", 4), 0);

    char text[32];
    // Each query overwrites size with the value's length, so it is set again before the next one.
    // Left at 4, it would make this string fail as too long.
    size = sizeof text;
    EXPECT_EQ(RegQueryValueExA(key, "SZDECFORMAT", nullptr, nullptr, reinterpret_cast<BYTE*>(text),
                               &size),
              ERROR_SUCCESS)
        << "value names ignore case";
    // Ten characters and the terminator.
    EXPECT_EQ(size, 11u);
    EXPECT_STREQ(text, "%r, %g, %b");

    // With no buffer the call only reports the length, and a size of 0 on entry is not an error.
    size = 0;
    EXPECT_EQ(RegQueryValueExA(key, "Font", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 60u);
    size = sizeof bytes;
    EXPECT_EQ(RegQueryValueExA(key, "bOnTop", nullptr, nullptr, bytes, &size),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    // The disposition still says "created" from the first call, so this also proves that it is
    // written when the key exists.
    key = create("software\\QUILLMOOR\\Dyewell\\Settings", &disposition);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY)) << "key names ignore case";
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(RegistryApi, StringThatDoesNotFitLeavesTheBufferAlone) {
    HKEY key = create(kSettings);
    // The terminator decides the outcome: 259 characters need 260 bytes and fill the buffer
    // exactly, while 260 characters need 261 and miss by one.
    EXPECT_EQ(set_string(key, "fits", std::string(259, 'a')), ERROR_SUCCESS);
    EXPECT_EQ(set_string(key, "toolong", std::string(260, 'b')), ERROR_SUCCESS);

    char buffer[260];
    DWORD size = sizeof buffer;
    EXPECT_EQ(
        RegQueryValueExA(key, "fits", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size),
        ERROR_SUCCESS);
    EXPECT_EQ(size, 260u);
    EXPECT_EQ(std::string(buffer), std::string(259, 'a'));

    // A known pattern in every byte reveals even a partial copy.
    std::memset(buffer, 0x5A, sizeof buffer);
    size = sizeof buffer;
    EXPECT_EQ(
        RegQueryValueExA(key, "toolong", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size),
        ERROR_MORE_DATA);
    // On failure size reports the room needed, so a caller can allocate it and ask again.
    EXPECT_EQ(size, 261u);
    // The buffer holds no terminator here, so the string is built with an explicit length.
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(260, 0x5A));
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(RegistryApi, BadHandlesPathsAndArgumentsFail) {
    HKEY key = create(kSettings);
    HKEY out = nullptr;
    DWORD size = 4;
    BYTE data[4];
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Nobody", 0, KEY_READ, &out),
              ERROR_FILE_NOT_FOUND);
    // A leading or doubled backslash is a malformed path and gets an error of its own, distinct
    // from the well-formed path above that merely does not exist.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "\\Software", 0, KEY_READ, &out),
              ERROR_BAD_PATHNAME);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\\\Quillmoor", 0, KEY_READ, &out),
              ERROR_BAD_PATHNAME);
    // The third argument is reserved and must be 0.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 1, KEY_READ, &out),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegOpenKeyExA(reinterpret_cast<HKEY>(0x1234), "Software", 0, KEY_READ, &out),
              ERROR_INVALID_HANDLE);
    // A data buffer without a size gives the call no limit to write within, so it is refused even
    // though the handle is good.
    EXPECT_EQ(RegQueryValueExA(key, "x", nullptr, nullptr, data, nullptr), ERROR_INVALID_PARAMETER);
    // Four bytes are announced but no data pointer is given. The error differs from that of a bad
    // argument.
    EXPECT_EQ(RegSetValueExA(key, "x", 0, REG_BINARY, nullptr, 4), ERROR_NOACCESS);
    // A volatile key would not outlive the session, which a store kept in files does not offer, so
    // the option is refused rather than ignored.
    EXPECT_EQ(RegCreateKeyExA(key, "Volatile", 0, nullptr, 1 /* REG_OPTION_VOLATILE */,
                              KEY_ALL_ACCESS, nullptr, &out, nullptr),
              ERROR_INVALID_PARAMETER);

    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // No key is opened after the close above, so the old handle cannot have been handed out again.
    // The remaining arguments of these calls are valid, which leaves the handle as the one reason
    // to fail.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueExA(key, "x", nullptr, nullptr, data, &size), ERROR_INVALID_HANDLE);
    EXPECT_EQ(set_dword(key, "x", 1), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS) << "predefined keys close quietly";
}

TEST_F(RegistryApi, AccessRightsOfTheHandleAreEnforced) {
    HKEY key = create(kSettings);
    EXPECT_EQ(set_dword(key, "n", 7), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    // Each row opens the key with one access mask and gives the expected results of reading and of
    // writing. GENERIC_READ does not contain the KEY_QUERY_VALUE bit, so the row passes only if
    // the generic right is translated into specific ones.
    struct Case {
        REGSAM access;
        LSTATUS query, set;
    } cases[] = {
        {KEY_QUERY_VALUE, ERROR_SUCCESS, ERROR_ACCESS_DENIED},
        {KEY_SET_VALUE, ERROR_ACCESS_DENIED, ERROR_SUCCESS},
        {GENERIC_READ, ERROR_SUCCESS, ERROR_ACCESS_DENIED},
        {KEY_ALL_ACCESS, ERROR_SUCCESS, ERROR_SUCCESS},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kSettings, 0, c.access, &key), ERROR_SUCCESS);
        DWORD v = 0, size = 4;
        EXPECT_EQ(RegQueryValueExA(key, "n", nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size),
                  c.query)
            << std::hex << c.access;
        // Writes the value that is already there, so no round changes what the next one reads.
        EXPECT_EQ(set_dword(key, "n", 7), c.set) << std::hex << c.access;
        HKEY sub = nullptr;
        // The right to create a subkey belongs to the parent handle, not to the access requested
        // for the new key. Of the four masks only KEY_ALL_ACCESS contains that bit; the others
        // must be refused and leave sub null, which the check below relies on.
        EXPECT_EQ(RegCreateKeyExA(key, "Sub", 0, nullptr, 0, KEY_READ, nullptr, &sub, nullptr),
                  (c.access & KEY_CREATE_SUB_KEY) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED);
        if (sub)
            RegCloseKey(sub);
        EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    }
}

TEST_F(RegistryApi, DefaultValuesOfClassesRootKeys) {
    // Nothing has created the configuration directory yet, so the path is built from the outside
    // in before the file can be written.
    ASSERT_EQ(::mkdir((m_dir / "config").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((m_dir / "config/dyewell").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((m_dir / "config/dyewell/registry").c_str(), 0700), 0);
    // Only .htm and the deepest key have sections. The parser must supply htmlfile, shell and open
    // as ancestors, and the htmlfile query further down relies on that.
    dw::test::write_file(hive_file("HKEY_CLASSES_ROOT"),
                         "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\.htm]\n@=\"htmlfile\"\n\n"
                         "[HKEY_CLASSES_ROOT\\htmlfile\\shell\\open\\command]\n"
                         "@=\"\\\"/opt/browser\\\" \\\"%1\\\"\"\n");
    char buffer[260];
    LONG size = sizeof buffer;
    EXPECT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, ".htm", buffer, &size), ERROR_SUCCESS);
    EXPECT_STREQ(buffer, "htmlfile");
    // RegQueryValueA counts the terminator too: eight characters and one.
    EXPECT_EQ(size, 9);

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "htmlfile\\shell\\open\\command", 0, KEY_QUERY_VALUE,
                            &key),
              ERROR_SUCCESS);
    size = sizeof buffer;
    // Without a subkey name the default value of the open key itself is read. The quotes escaped
    // in the file come back as plain quotes.
    EXPECT_EQ(RegQueryValueA(key, nullptr, buffer, &size), ERROR_SUCCESS);
    EXPECT_STREQ(buffer, "\"/opt/browser\" \"%1\"");
    RegCloseKey(key);

    // Observed Win32 behaviour: a key without a default value reads as "".
    std::strcpy(buffer, "unchanged");
    // The text put in the buffer before shows that the empty string is really written, not just
    // reported.
    size = sizeof buffer;
    EXPECT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, "htmlfile", buffer, &size), ERROR_SUCCESS);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(size, 1);

    // Four bytes cannot hold the nine of "htmlfile" with its terminator, and size returns the nine
    // needed.
    size = 4;
    EXPECT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, ".htm", buffer, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 9);
    // A missing key is an error, unlike an existing key without a default value.
    EXPECT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, ".missing", buffer, &size), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryApi, FilesAndDirectoriesArePrivate) {
    HKEY key = create(kSettings);
    EXPECT_EQ(set_dword(key, "n", 1), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // The fixture names these directories but does not create them, so the modes are those the
    // registry code gave them.
    EXPECT_EQ(dw::test::mode_of(m_dir / "config"), 0700u);
    EXPECT_EQ(dw::test::mode_of(m_dir / "config/dyewell"), 0700u);
    EXPECT_EQ(dw::test::mode_of(m_dir / "config/dyewell/registry"), 0700u);
    EXPECT_EQ(dw::test::mode_of(hive_file()), 0600u);
    // The store and the fixture work out the path separately. They must agree, or the other tests
    // would look at the wrong file.
    EXPECT_EQ(dw::registry::hive_path("HKEY_CURRENT_USER"), hive_file());
}

TEST_F(RegistryApi, ChangesOfAnotherProcessAreSeenAtTheNextOpen) {
    HKEY key = create(kSettings);
    EXPECT_EQ(set_dword(key, "mine", 1), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    // The child has its own copy of memory after the fork, so its value can reach this process
    // only through the file. A test failure recorded there would stay there, hence the result
    // returned as a status.
    const pid_t child = dw::test::fork_child([this] {
        HKEY k = create(kSettings);
        set_dword(k, "theirs", 2);
        return RegCloseKey(k) == ERROR_SUCCESS ? 0 : 1;
    });
    ASSERT_EQ(dw::test::wait_child(child), 0);

    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kSettings, 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD v = 0, size = 4;
    EXPECT_EQ(RegQueryValueExA(key, "theirs", nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(v, 2u);
    // The child's save must have kept the value already in the file, not just added its own.
    EXPECT_EQ(RegQueryValueExA(key, "mine", nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(v, 1u);
    RegCloseKey(key);
}

// The root key has no handle that an open would read afresh: its values
// are read from the file as it is at each call, the first one included.
TEST_F(RegistryApi, ValuesOfTheRootKeyAreTheFilesAtEveryRead) {
    ASSERT_EQ(::mkdir((m_dir / "config").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((m_dir / "config/dyewell").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(registry_dir().c_str(), 0700), 0);
    // Reads through the predefined handle without opening anything, so no open can refresh the
    // data on its behalf.
    auto read_root = [](DWORD& v) {
        DWORD size = sizeof v;
        return RegQueryValueExA(HKEY_CURRENT_USER, "count", nullptr, nullptr,
                                reinterpret_cast<BYTE*>(&v), &size);
    };
    // The file exists before the first registry call of this test, which therefore has to load it
    // by itself.
    dw::test::write_file(hive_file(),
                         "REGEDIT4\n\n[HKEY_CURRENT_USER]\n\"count\"=dword:00000007\n");
    DWORD v = 0;
    EXPECT_EQ(read_root(v), ERROR_SUCCESS) << "before any key was opened";
    EXPECT_EQ(v, 7u);

    // Another program replaces the file: the next read sees its value.
    dw::test::write_file(hive_file() + ".new",
                         "REGEDIT4\n\n[HKEY_CURRENT_USER]\n\"count\"=dword:00000009\n");
    // Renaming swaps in the finished file in one step, so a reader cannot meet half of it. Both
    // files have the same length, so size alone would not reveal the change.
    ASSERT_EQ(::rename((hive_file() + ".new").c_str(), hive_file().c_str()), 0);
    EXPECT_EQ(read_root(v), ERROR_SUCCESS);
    EXPECT_EQ(v, 9u);
}

TEST_F(RegistryApi, KeysLeftOpenAreSavedWhenTheProcessExits) {
    const pid_t child = dw::test::fork_child([this] {
        HKEY k = create(kSettings);
        set_dword(k, "unclosed", 3);
        // std::exit runs exit handlers and static destructors, which is where an unclosed key can
        // still be saved; _exit would skip them.
        std::exit(0);
        // Not reached, but it gives the lambda its int result.
        return 0;
    });
    ASSERT_EQ(dw::test::wait_child(child), 0);
    const auto disk = on_disk();
    const auto* k = disk.find_key(kSettings);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->values.count("unclosed"), 1u);
}

TEST_F(RegistryApi, AFileThatCannotBeReadIsNeverReplacedAndNothingIsLost) {
    HKEY key = create(kSettings);
    EXPECT_EQ(set_dword(key, "first", 1), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    // Something that is not a readable file stands where the hive was.
    ASSERT_EQ(::rename(hive_file().c_str(), (hive_file() + ".moved").c_str()), 0);
    // A directory under the hive's name can neither be read as a file nor replaced by renaming a
    // file over it, so both loading and saving fail, whatever the user's permissions.
    ASSERT_EQ(::mkdir(hive_file().c_str(), 0700), 0);
    key = create(kSettings);
    // Opening and setting still succeed on the data in memory; the failure surfaces at the close,
    // when the save is attempted.
    EXPECT_EQ(set_dword(key, "second", 2), ERROR_SUCCESS);
    EXPECT_NE(RegCloseKey(key), ERROR_SUCCESS) << "a failed write is not reported as success";
    // The path ending in /. resolves only if the directory is still a directory.
    EXPECT_TRUE(dw::test::file_exists(hive_file() + "/."));

    // Once the file is back, the next save of any key carries the change along.
    ASSERT_EQ(::rmdir(hive_file().c_str()), 0);
    ASSERT_EQ(::rename((hive_file() + ".moved").c_str(), hive_file().c_str()), 0);
    // A different key is opened on purpose: its save has to carry the change left over from the
    // failed one, whose handle is no longer used.
    key = create("Software\\Other");
    EXPECT_EQ(set_dword(key, "third", 3), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    const auto hive = on_disk();
    // The three values come from three places: "first" from the restored file, "second" from the
    // change kept in memory after the failed save, "third" from the key just closed. Writing
    // memory alone, or rereading the file alone, could lose one of them.
    EXPECT_EQ(hive.find_key(kSettings)->values.count("first"), 1u);
    EXPECT_EQ(hive.find_key(kSettings)->values.count("second"), 1u);
    EXPECT_EQ(hive.find_key("Software\\Other")->values.count("third"), 1u);
}
