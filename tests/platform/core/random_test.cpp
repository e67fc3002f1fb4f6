#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace gunsim {
namespace {

struct Picks {
  int lo;
  int hi;
  std::vector<int> expected;
};

// The integers one seed gives, the same from every C++ library and processor:
// replays, dumps and tests depend on them.
TEST(RandomTest, OneSeedPicksTheSameIntegersOnEveryBuild) {
  Random random(42);
  const Picks table[] = {
      {0, 3, {1, 2, 2, 0, 2, 2, 1, 1}},
      {-5, 5, {-4, -1, -4, -5, -5, -1}},
      {INT_MIN, INT_MAX, {1572714582, -714216077, 434285666}},
  };
  for (const Picks& p : table) {
    SCOPED_TRACE(::testing::Message() << "[" << p.lo << ", " << p.hi << ")");
    std::vector<int> picked;
    for (std::size_t i = 0; i < p.expected.size(); ++i) picked.push_back(random.range(p.lo, p.hi));
    EXPECT_EQ(picked, p.expected);
  }
}

TEST(RandomTest, AnEmptyRangeGivesItsLowEndAndDrawsNothing) {
  Random random(3);
  Random untouched(3);
  EXPECT_EQ(random.range(4, 4), 4);
  EXPECT_EQ(random.range(9, 2), 9);
  EXPECT_EQ(random.range(0, 1000), untouched.range(0, 1000));
}

}  // namespace
}  // namespace gunsim
