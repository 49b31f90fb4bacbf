// The registry tests' fixture: a configuration directory of the test's own
// (XDG_CONFIG_HOME), where the hive files lie in it, a hive file as another
// process reads it from disk, and the calls the tests make most.
#pragma once

#include "kernel_test.h"
#include "win32/internal/registry_hive.h"
#include "win32/internal/registry_store.h"
#include "win32/kernel.h"

#include <string>

namespace dw::test {

// The program's own key, which most tests write.
inline constexpr const char* kSettings = "Software\\Quillmoor\\Dyewell\\Settings";

class RegistryTest : public ::testing::Test {
  protected:
    TempDir m_dir;
    ScopedEnv m_config{"XDG_CONFIG_HOME", m_dir / "config"};

    std::string registry_dir() const { return m_dir / "config/dyewell/registry"; }
    std::string hive_file(const char* root = "HKEY_CURRENT_USER") const {
        return registry_dir() + "/" + root + ".reg";
    }
    registry::ParseResult parse_disk(const char* root = "HKEY_CURRENT_USER") const {
        return registry::parse_hive(read_file(hive_file(root)), root);
    }
    // The hive on disk, which must have parsed whole.
    registry::Hive on_disk(const char* root = "HKEY_CURRENT_USER") const {
        registry::ParseResult parsed = parse_disk(root);
        EXPECT_FALSE(parsed.damaged) << root;
        return parsed.hive;
    }
    // A key of HKEY_CURRENT_USER opened with every access, created when new.
    static HKEY create(const char* path, DWORD* disposition = nullptr) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_ALL_ACCESS, nullptr, &key, disposition),
                  ERROR_SUCCESS)
            << path;
        return key;
    }
    static LSTATUS set_dword(HKEY key, const char* name, DWORD v) {
        return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4);
    }
    static LSTATUS set_string(HKEY key, const char* name, const std::string& s) {
        return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(s.c_str()),
                              static_cast<DWORD>(s.size() + 1));
    }
};

} // namespace dw::test
