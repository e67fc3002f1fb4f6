#include "platform/render/distance_field.h"

#include <gtest/gtest.h>

namespace gunsim {
namespace {

TEST(DistanceField, RisesFromOutsideThroughTheEdgeToInside) {
  // A 10x10 square with a soft left edge in the middle of a 30x30 bitmap.
  constexpr int kSize = 30;
  std::vector<std::uint8_t> coverage(kSize * kSize, 0);
  for (int y = 10; y < 20; ++y) {
    for (int x = 10; x < 20; ++x) coverage[y * kSize + x] = 255;
    coverage[y * kSize + 9] = 128;
  }
  const auto field = distanceField(coverage, kSize, kSize, 4.0f);
  const auto at = [&](int x, int y) { return field[y * kSize + x]; };
  EXPECT_EQ(at(0, 0), 0) << "far outside is clamped";
  EXPECT_NEAR(at(9, 15), 128, 2) << "a half-covered pixel is on the edge";
  EXPECT_GT(at(15, 15), 200) << "deep inside";
  for (int x = 1; x < 15; ++x) EXPECT_LE(at(x - 1, 15), at(x, 15)) << "x " << x;
  EXPECT_NEAR(at(6, 15) - at(5, 15), 32, 1) << "one pixel is 128 / spread";
}

}  // namespace
}  // namespace gunsim
