// links: dw_win32
// The cache of resolved fonts read from any bytes: it never crashes, an
// answer it gives names a file and came through the checksum, and a file
// written after it reads back with that answer and a measure kept beside.
#include "win32/internal/font_match.h"

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A stand-in font file beside the cache's own directory: writing the
    // cache changes that directory, never what the answer depends on.
    static char pattern[] = "/tmp/dw-fuzz-font-cache.XXXXXX";
    static const std::string dir = [] {
        const std::string d = mkdtemp(pattern);
        ::mkdir((d + "/cache").c_str(), 0700);
        ::close(::open((d + "/face.ttf").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(pattern, ec);
        });
        return d;
    }();
    const std::string path = dir + "/cache/fonts";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return 0;
    const bool written = ::write(fd, data, size) == static_cast<ssize_t>(size);
    ::close(fd);
    if (!written)
        return 0;
    const std::string context = "fontconfig fuzz";
    dw::gdi::FaceMatchCache cache(path, context);
    if (auto hit = cache.find("Liberation Sans,400r"); hit && (hit->file.empty() || !hit->ok))
        std::abort();
    dw::gdi::FaceMatch m;
    m.file = dir + "/face.ttf";
    m.family = "Face";
    m.ok = true;
    cache.store("Liberation Sans,700r", m, {m.file});
    const auto again = dw::gdi::FaceMatchCache(path, context).find("Liberation Sans,700r");
    if (!again || !(*again == m))
        std::abort();
    // A measure kept after the answer reads back too, and the answer stays.
    dw::gdi::FaceMatchCache measured(path, context);
    measured.store_measure("dialog letters", m.file, 312);
    dw::gdi::FaceMatchCache later(path, context);
    if (later.find_measure("dialog letters", m.file) != 312 || !later.find("Liberation Sans,700r"))
        std::abort();
    return 0;
}
