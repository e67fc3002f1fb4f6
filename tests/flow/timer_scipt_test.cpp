/*
 * Tests a rotator that shows one banner from each of two lists and moves on every two seconds, and
 * its handling of banner links. The position is a static counter shared by all rotators, so the
 * fixture resets it. Tests lay out the banners, add rotators over them, run frames of 0.01 s and
 * read what is visible as text such as "1|1".
 */
#include "flow/timer_scipt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/level/kinds.h"
#include "platform/prefs/prefs.h"

namespace gunsim {
namespace {

constexpr int kFramesPerSecond = 100;
constexpr Micros kFrame = 10'000;

/// A screen with rotators over one set of banners: four in each list, the
/// fourth never to be shown, all of them visible as the scene starts.
class TimerSciptTest : public ::testing::Test {
 protected:
  TimerSciptTest() : world(kinds, prefs) {
    world.log().setEcho(false);
    // The counter is static and outlives each test's world, so a test would otherwise start where
    // the last one stopped.
    TimerScipt::bannerno = 0;
  }

  TimerScipt& addRotator() {
    auto o = world.make("Rotator");
    auto& rotator = o->add<TimerScipt>();
    // Copies the lists as they are now, so layOutBanners has to run first or the rotator gets no
    // banners.
    for (Object* banner : first) rotator.firstbanners.push_back(banner);
    for (Object* banner : second) rotator.secondbanners.push_back(banner);
    world.spawn(std::move(o));
    return rotator;
  }
  void layOutBanners() {
    for (int i = 0; i < 4; ++i) {
      first.push_back(&world.spawn(world.make("First" + std::to_string(i))));
      second.push_back(&world.spawn(world.make("Second" + std::to_string(i))));
    }
  }
  /// Which banners of each list are shown, as "first|second" index lists.
  std::string shown() const {
    std::string text;
    for (const auto* list : {&first, &second}) {
      if (!text.empty()) text += "|";
      for (std::size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i]->activeSelf()) text += std::to_string(i);
      }
    }
    return text;
  }
  void seconds(double s) {
    // Rounds rather than truncates: 2.01 * 100 can land just under 201 in a double, and the lost
    // frame would be the one on which the banners change.
    for (long i = 0; i < std::lround(s * kFramesPerSecond); ++i) world.step(kFrame);
  }

  Kinds kinds;
  MemoryPrefs prefs;
  World world;
  std::vector<Object*> first, second;
};

TEST_F(TimerSciptTest, EveryTwoSecondsTheNextPairShowsStartingWithPairOne) {
  layOutBanners();
  addRotator();
  seconds(2.0);
  EXPECT_EQ(shown(), "0123|0123") << "the scene's own states for the first 2 s";
  // The counter starts at 0 and is advanced before a pair is shown, so pair 1 comes first; after 2
  // it wraps to 0, and the fourth banners never appear. Checking at 0.01 s and again 1.99 s later
  // pins each change to a single frame.
  const char* expected[] = {"1|1", "2|2", "0|0", "1|1"};
  for (const char* pair : expected) {
    seconds(0.01);
    EXPECT_EQ(shown(), pair);
    seconds(1.99);
    EXPECT_EQ(shown(), pair);
  }
}

TEST_F(TimerSciptTest, TwoRotatorsEachAdvanceTheSharedCounterSoEachSkipsAPair) {
  layOutBanners();
  addRotator();
  addRotator();
  seconds(2.01);
  // Both rotators advance the counter in the same frame: 0 to 1 to 2 here, then 2 to 0 to 1 two
  // seconds later. The pair of the later one stays visible.
  EXPECT_EQ(TimerScipt::bannerno, 2);
  EXPECT_EQ(shown(), "2|2");
  seconds(2.0);
  EXPECT_EQ(TimerScipt::bannerno, 1);
  EXPECT_EQ(shown(), "1|1");
}

TEST_F(TimerSciptTest, ANewScreenGoesOnWhereTheLastLeftAndReactivationDoesNotResume) {
  layOutBanners();
  TimerScipt& rotator = addRotator();
  seconds(2.01);
  rotator.object().setActive(false);
  rotator.object().setActive(true);
  seconds(6.0);
  EXPECT_EQ(TimerScipt::bannerno, 1) << "its sequence ended with the deactivation";

  TimerScipt::bannerno = 1;  // as a rotator on the last screen left it
  addRotator();
  seconds(2.01);
  EXPECT_EQ(shown(), "2|2");
}

TEST_F(TimerSciptTest, ABannerTapOpensOnlyWebAddresses) {
  std::vector<std::string> opened;
  // Records the address instead of opening it. It refers to the local `opened`, so no link may be
  // opened after this test's body ends.
  world.links().setOpener([&opened](const std::string& address) {
    opened.push_back(address);
    return true;
  });
  layOutBanners();
  TimerScipt& rotator = addRotator();
  for (const char* link : {"https://www.sqlite.org/", "file:notes.txt", "javascript:x",
                           "http://example.org/a b", "HTTP://example.org/"}) {
    rotator.urllink(link);
  }
  // The scheme is matched without regard to case and the address is passed on unchanged; the http
  // address with a space in it is refused.
  EXPECT_EQ(opened, (std::vector<std::string>{"https://www.sqlite.org/", "HTTP://example.org/"}));
  EXPECT_TRUE(world.log().contains("link 'file:notes.txt' is not an http or https address"));
  EXPECT_TRUE(world.log().contains("link 'javascript:x' is not an http or https address"));
}

TEST_F(TimerSciptTest, CheckWantsThreeBannersInEachList) {
  layOutBanners();
  TimerScipt& rotator = addRotator();
  EXPECT_EQ(rotator.check(), "");
  rotator.secondbanners.resize(2);
  EXPECT_EQ(rotator.check(), "secondbanners needs at least 3 banners");
  // Copied before the entry below is emptied, so the second list is whole again and only the first
  // can be refused.
  rotator.secondbanners = rotator.firstbanners;
  rotator.firstbanners[1] = nullptr;
  EXPECT_EQ(rotator.check(), "firstbanners[1] is empty");
}

}  // namespace
}  // namespace gunsim
