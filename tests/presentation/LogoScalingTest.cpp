/*
 * Runs a table of logo sizes and header views through ScaleLogo and compares the resulting sizes.
 */
#include "LogoScaling.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

namespace tw {

// Lets GoogleTest print sizes readably. It stands outside the unnamed namespace because
// argument-dependent lookup searches tw itself.
void PrintTo(const LogoSize& size, std::ostream* out) {
  *out << size.width << " x " << size.height;
}

namespace {

TEST(LogoScaling, FitsTheLogoIntoTheHeaderViewKeepingItsProportions) {
  struct Case {
    const char* name;
    std::int32_t width;
    std::int32_t height;
    ViewRect view;
    LogoSize expected;
  };
  const ViewRect strip{0, 0, 240, 40};
  // A logo is compared with the full view but shrunk to the view less 4, so 240 by 40 stays while
  // 241 by 40 becomes 236 by 39. A width of 0 means unknown. The huge size needs wide arithmetic:
  // 2000000000 * 236 does not fit in 32 bits.
  const Case cases[] = {
      {"too wide: fitted to the width", 300, 100, strip, {236, 78}},
      {"one pixel too wide", 241, 40, strip, {236, 39}},
      {"too wide and too tall: the width alone decides", 300, 300, strip, {236, 236}},
      {"too tall: fitted to the height", 200, 100, strip, {72, 36}},
      {"exactly the view's size fits", 240, 40, strip, {240, 40}},
      {"fits", 100, 30, strip, {100, 30}},
      {"unknown size: the view's height, no width", 0, 0, strip, {0, 36}},
      {"unknown height keeps the recorded width", 120, 0, strip, {120, 36}},
      {"unknown width", 0, 50, strip, {0, 36}},
      {"the view's extents count, not its corner", 300, 100, {10, 5, 250, 45}, {236, 78}},
      {"divisions truncate", 7, 3, {0, 0, 5, 40}, {1, 0}},
      {"a huge recorded size does not overflow", 2000000000, 2000000000, strip, {236, 236}},
      {"an empty view scales nothing", 300, 100, {0, 0, 0, 0}, {300, 100}},
      {"a view with no height is empty", 0, 0, {0, 10, 240, 10}, {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScaleLogo(c.width, c.height, c.view), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace tw
