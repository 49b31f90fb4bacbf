// Reference pictures: PNG files committed under tests/ that a person has
// looked at, compared pixel for pixel with what the screen shows now.
//
//   EXPECT_TRUE(matches_reference(h, h.window_rect(menu),
//   "tests/headless/menu/reference/popup.png"));
//
// A mismatch writes the actual picture under $DW_TEST_OUT (name.actual.png)
// and says where the first differing pixel is. With DW_UPDATE_REFERENCES=1
// in the environment the reference is (re)written from the screen instead,
// to be looked at before it is committed.
#pragma once

#include "harness.h"

#include <gtest/gtest.h>

#include <string>

namespace dw::test {

// Compares the screen rectangle (screen coordinates) with the reference
// PNG; reference is relative to the source tree's root.
::testing::AssertionResult matches_reference(Harness& h, RECT screen_rect,
                                             const std::string& reference);

} // namespace dw::test
