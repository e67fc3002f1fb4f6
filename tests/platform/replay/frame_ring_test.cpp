#include <gtest/gtest.h>

#include <vector>

#include "platform/replay/frame_ring.h"

namespace gunsim {
namespace {

std::vector<Micros> times(const FrameRing& ring) {
  std::vector<Micros> at;
  for (std::size_t i = 0; i < ring.size(); ++i) at.push_back(ring[i].at);
  return at;
}

TEST(FrameRingTest, KeepsTheFramesOfItsWindowOldestFirstAsItGrowsAndWraps) {
  FrameRing ring(4);
  for (Micros t = 10; t <= 30; t += 10) {
    ring.next(t);
    ring.note({static_cast<uint64_t>(t)});
  }
  EXPECT_EQ(times(ring), (std::vector<Micros>{10, 20, 30}));

  // Dropping the oldest, then growing to the full four while the ring has wrapped.
  ring.dropBefore(20);
  ring.next(40);
  ring.next(50);
  ring.next(60);
  EXPECT_EQ(times(ring), (std::vector<Micros>{30, 40, 50, 60}));
  EXPECT_EQ(ring.changesOf(0).size(), 1u) << "a kept frame keeps what it noted";
  EXPECT_EQ(ring.changesOf(0)[0].id, 30u);

  // Full: a new frame takes the oldest one's place, cleared.
  ring.next(70);
  EXPECT_EQ(times(ring), (std::vector<Micros>{40, 50, 60, 70}));
  EXPECT_TRUE(ring.changesOf(ring.size() - 1).empty());

  EXPECT_EQ(ring.lastAtOrBefore(55), 1u);
  EXPECT_EQ(ring.lastAtOrBefore(70), 3u);
  EXPECT_EQ(ring.lastAtOrBefore(99), 3u);
  EXPECT_EQ(ring.lastAtOrBefore(5), 0u);

  ring.dropBefore(100);
  EXPECT_TRUE(ring.empty());
  ring.next(110);
  EXPECT_EQ(times(ring), (std::vector<Micros>{110}));
}

}  // namespace
}  // namespace gunsim
