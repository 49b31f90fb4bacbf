/*
 * Checks that a channel snaps to the nearest multiple of 51, testing both sides of each boundary:
 * 25 gives 0, 26 gives 51.
 */
#include "rules/web_safe.h"

#include <gtest/gtest.h>

#include <utility>

TEST(WebSafe, SnapsAtTheGridEdges) {
    const std::pair<int, int> edges[] = {{0, 0},     {25, 0},    {26, 51},   {76, 51},
                                         {77, 102},  {127, 102}, {128, 153}, {178, 153},
                                         {179, 204}, {229, 204}, {230, 255}, {255, 255}};
    for (auto [in, out] : edges)
        EXPECT_EQ(dw::app::web_safe_channel(in), out) << in;
    // The set top byte must not survive into the result.
    EXPECT_EQ(dw::app::web_safe_color(0xFF000000 | RGB(100, 200, 30)), RGB(102, 204, 51));
}
