// The main of every Google Test program under tests/. The fonts are pinned
// before Google Test lists or runs a test, so that a missing font stops the
// program at once with one message (ctest's test discovery shows it and
// ends the run) rather than failing tests by their pixels and sizes.
#include "pinned_fonts.h"

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv) {
    const std::string missing = dw::test::pin_fonts();
    if (!missing.empty()) {
        std::fputs((missing + "\n").c_str(), stderr);
        return 1;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
