#include "pinned_fonts.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace dw::test {

std::string pin_fonts() {
    // The build tree's configuration is the only one: no variable of the
    // caller's environment may choose another.
    const std::string dir = DW_TEST_FONTS_DIR;
    const std::string manifest = dir + "/pinned_fonts.txt";
    std::ifstream in(manifest);
    if (!in)
        return "cannot read the tests' font list " + manifest + ": build the tests again";
    std::vector<std::string> packages;
    std::string first_missing, line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string package, file;
        if (!(fields >> package >> file) || package[0] == '#')
            continue;
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec))
            continue;
        if (first_missing.empty())
            first_missing = file;
        if (std::find(packages.begin(), packages.end(), package) == packages.end())
            packages.push_back(package);
    }
    if (!packages.empty()) {
        std::string names;
        for (const std::string& p : packages)
            names += (names.empty() ? "" : " ") + p;
        return "the tests' fonts are missing (" + first_missing + "): install the Debian package" +
               (packages.size() > 1 ? "s " : " ") + names;
    }
    setenv("FONTCONFIG_FILE", (dir + "/fonts.conf").c_str(), 1);
    // The cache of resolved fonts is the test program's own, and starts
    // empty: no answer comes from an earlier run or from the user's cache.
    static char cache[] = "/tmp/dw-test-cache.XXXXXX";
    if (mkdtemp(cache)) {
        setenv("XDG_CACHE_HOME", cache, 1);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(cache, ec);
        });
    }
    // A sysroot would go before every path of the configuration, its own
    // name included.
    unsetenv("FONTCONFIG_SYSROOT");
    return {};
}

} // namespace dw::test
