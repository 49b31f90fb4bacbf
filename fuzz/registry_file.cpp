// links: dw_win32
// The hive file on disk, through the registry functions a program calls:
// whatever bytes the file holds, every key and value the reader keeps can
// be opened and read back exactly, a write merges into the file without
// losing any of them, a file that did not parse is kept beside the new one
// byte for byte, and the replaced file reads back undamaged.
#include "win32/internal/registry_hive.h"
#include "win32/internal/registry_store.h"
#include "win32/kernel.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace {

using dw::registry::Hive;
using dw::registry::Value;

constexpr const char* kRoot = "HKEY_CURRENT_USER";
constexpr const char* kProbeKey = "Software\\Probe";

void fail_at(int line) {
    std::fprintf(stderr, "registry_file: the check at line %d failed\n", line);
    std::abort();
}
// Names the line of the check that failed.
#define check(ok) ((ok) ? void() : fail_at(__LINE__))

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A configuration directory of this process alone, in memory when /dev/shm
// is there: the saves sync every file they write.
struct Home {
    std::string dir;
    std::string hive;
    Home() {
        char name[] = "/dev/shm/dw-fuzz-hive-XXXXXX";
        char fallback[] = "/tmp/dw-fuzz-hive-XXXXXX";
        const char* made = ::mkdtemp(name);
        if (!made)
            made = ::mkdtemp(fallback);
        check(made != nullptr);
        dir = made;
        ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
        hive = dw::registry::hive_path(kRoot);
        check(::mkdir((dir + "/dyewell").c_str(), 0700) == 0);
        check(::mkdir((dir + "/dyewell/registry").c_str(), 0700) == 0);
    }
    ~Home() {
        ::nftw(
            dir.c_str(), [](const char* p, const struct stat*, int, FTW*) { return ::remove(p); },
            16, FTW_DEPTH | FTW_PHYS);
    }
    // Puts text in place as another program would: a new file renamed over
    // the old one, so that the reader sees it has changed.
    void install(std::string_view text) const {
        const std::string temp = hive + ".incoming";
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        check(fd >= 0);
        check(::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()));
        ::close(fd);
        check(::rename(temp.c_str(), hive.c_str()) == 0);
    }
    // Removes the backups of earlier damaged inputs.
    void clear_backups() const {
        DIR* d = ::opendir((dir + "/dyewell/registry").c_str());
        check(d != nullptr);
        while (dirent* e = ::readdir(d))
            if (std::strstr(e->d_name, ".damaged-"))
                ::unlinkat(::dirfd(d), e->d_name, 0);
        ::closedir(d);
    }
};

Home& home() {
    static Home h;
    return h;
}

// Win32 refuses a key name component longer than this; a file may still
// carry one, which the functions then cannot name.
bool nameable(const std::string& path) {
    if (path.find('\0') != std::string::npos)
        return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string::npos)
            end = path.size();
        if (end - start > 255 || end == start)
            return false;
        start = end + 1;
    }
    return true;
}

// Every value of the hive reads back through the registry functions.
void check_readable(const Hive& hive) {
    for (const auto& [path, key] : hive.keys) {
        if (!path.empty() && !nameable(path))
            continue;
        HKEY k = HKEY_CURRENT_USER;
        if (!path.empty())
            check(RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &k) == ERROR_SUCCESS);
        for (const auto& [name, value] : key.values) {
            if (name.find('\0') != std::string::npos)
                continue;
            DWORD type = 0, size = 0;
            check(RegQueryValueExA(k, name.c_str(), nullptr, &type, nullptr, &size) ==
                  ERROR_SUCCESS);
            check(type == value.type && size == value.data.size());
            std::string data(size + 1, '\x5a');
            DWORD got = size;
            check(RegQueryValueExA(k, name.c_str(), nullptr, &type,
                                   reinterpret_cast<BYTE*>(data.data()), &got) == ERROR_SUCCESS);
            check(got == size && std::memcmp(data.data(), value.data.data(), size) == 0);
            // A buffer one byte short is left alone and told the size.
            if (size > 0) {
                std::string small(size - 1, '\x5a');
                DWORD room = size - 1;
                check(RegQueryValueExA(k, name.c_str(), nullptr, nullptr,
                                       reinterpret_cast<BYTE*>(small.data()),
                                       &room) == ERROR_MORE_DATA);
                check(room == size && small == std::string(size - 1, '\x5a'));
            }
        }
        if (k != HKEY_CURRENT_USER)
            check(RegCloseKey(k) == ERROR_SUCCESS);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static uint32_t round = 0;
    ++round;
    const Home& h = home();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    h.clear_backups();
    h.install(text);

    const auto before = dw::registry::parse_hive(text, kRoot);
    check_readable(before.hive);

    // A write through a key of its own: the close merges it into the file.
    HKEY key = nullptr;
    check(RegCreateKeyExA(HKEY_CURRENT_USER, kProbeKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_ALL_ACCESS, nullptr, &key, nullptr) == ERROR_SUCCESS);
    check(RegSetValueExA(key, "round", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&round),
                         sizeof round) == ERROR_SUCCESS);
    check(RegCloseKey(key) == ERROR_SUCCESS);

    Hive expected = before.hive;
    expected.make_key(kProbeKey).values["round"] =
        Value{REG_DWORD,
              {static_cast<uint8_t>(round), static_cast<uint8_t>(round >> 8),
               static_cast<uint8_t>(round >> 16), static_cast<uint8_t>(round >> 24)}};
    const auto after = dw::registry::parse_hive(read_file(h.hive), kRoot);
    check(!after.damaged && after.hive == expected);
    check_readable(after.hive);

    // A file that did not parse is kept as it was before the first rewrite.
    const std::string backup = h.hive + ".damaged-1";
    if (before.damaged)
        check(read_file(backup) == text);
    else
        check(::access(backup.c_str(), F_OK) != 0);
    return 0;
}
