/*
 * Reads a screen rectangle into a packed 32-bit buffer, then either stores it as the new reference
 * PNG or compares it with the stored one. The environment is checked on each call, and in update
 * mode nothing is compared. In compare mode a missing reference, a different size and a differing
 * pixel each save the actual picture before the failure is returned.
 */
#include "reference_image.h"

#include "win32/internal/testing.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace dw::test {

namespace {

// Unset, empty and exactly "0" mean compare; other values, "no" included, rewrite the references.
bool update_requested() {
    const char* v = std::getenv("DW_UPDATE_REFERENCES");
    return v && *v && std::string(v) != "0";
}

std::string stem_of(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

} // namespace

::testing::AssertionResult matches_reference(Harness& h, RECT r, const std::string& reference) {
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (width <= 0 || height <= 0)
        return ::testing::AssertionFailure() << "empty rectangle for " << reference;
    // Comes before read_rect so that presents still pending are in the pixels read.
    user::flush_presents();
    std::vector<uint32_t> actual(static_cast<size_t>(width) * height);
    h.display().read_rect({r.left, r.top, r.right, r.bottom}, actual.data(), width);
    const std::string path = source_dir() + "/" + reference;
    if (update_requested()) {
        // With ec the call does not throw; a directory that could not be made shows up as
        // write_png failing.
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        if (!write_png(path, actual.data(), width, height, width))
            return ::testing::AssertionFailure() << "could not write " << path;
        return ::testing::AssertionSuccess() << "rewrote " << path;
    }
    // Only the stem of the reference is kept: "tests/headless/menu/reference/popup.png" gives
    // popup.actual.png.
    const std::string actual_path = output_dir() + "/" + stem_of(reference) + ".actual.png";
    std::vector<uint32_t> expected;
    int ew = 0, eh = 0;
    if (!read_png(path, expected, ew, eh)) {
        write_png(actual_path, actual.data(), width, height, width);
        return ::testing::AssertionFailure()
               << "no reference picture " << path << " (actual: " << actual_path
               << "; DW_UPDATE_REFERENCES=1 writes it)";
    }
    if (ew != width || eh != height) {
        write_png(actual_path, actual.data(), width, height, width);
        return ::testing::AssertionFailure()
               << reference << " is " << ew << "x" << eh << ", the screen shows " << width << "x"
               << height << " (actual: " << actual_path << ")";
    }
    size_t differing = 0;
    int first_x = -1, first_y = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t i = static_cast<size_t>(y) * width + x;
            // The mask drops the top byte, so 0xFF102030 equals 0x00102030.
            if ((actual[i] & 0xFFFFFF) != (expected[i] & 0xFFFFFF)) {
                // True only while the count is still 0, which keeps the first difference in row
                // order, top row first.
                if (!differing++) {
                    first_x = x;
                    first_y = y;
                }
            }
        }
    if (!differing)
        return ::testing::AssertionSuccess();
    write_png(actual_path, actual.data(), width, height, width);
    const size_t i = static_cast<size_t>(first_y) * width + first_x;
    std::ostringstream s;
    s << std::hex << "0x" << (actual[i] & 0xFFFFFF) << " where the reference has 0x"
      << (expected[i] & 0xFFFFFF);
    return ::testing::AssertionFailure()
           << differing << " pixels differ from " << reference << "; first at (" << first_x << ", "
           << first_y << "): " << s.str() << " (actual: " << actual_path << ")";
}

} // namespace dw::test
