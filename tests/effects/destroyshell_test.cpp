/*
 * Runs each self-removing effect for the frames it should live and checks that it is still there,
 * then runs one more frame and checks that it and its child are gone. One table serves all the
 * kinds, with a new world for each row.
 */
#include "effects/destroyshell.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "effects/destroyparticle.h"
#include "effects/destroyparticle_new.h"
#include "platform/core/world.h"
#include "platform/level/kinds.h"
#include "platform/prefs/prefs.h"

namespace gunsim {
namespace {

constexpr Micros kFrame = 10'000;

TEST(SelfRemovalTest, EachEffectRemovesItsObjectAndChildrenItsDelayAfterItsFirstFrameBegins) {
  struct Case {
    std::string kind;
    std::function<void(Object&)> attach;
    int framesAlive;  // frames run, counting the first, while the object is still there
  };
  const std::vector<Case> table = {
      {"destroyshell", [](Object& o) { o.add<destroyshell>(); }, 100},
      {"Destroyparticle", [](Object& o) { o.add<Destroyparticle>(); }, 500},
      {"DestroyparticleNew 0.25", [](Object& o) { o.add<DestroyparticleNew>().destime = 0.25f; },
       25},
      {"DestroyparticleNew 0", [](Object& o) { o.add<DestroyparticleNew>(); }, 0},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.kind);
    Kinds kinds;
    MemoryPrefs prefs;
    World world{kinds, prefs};
    // The clock has already moved when the effect is made, so its delay has to count from its own
    // first frame and not from time zero.
    world.step(kFrame);
    auto effect = world.make("Effect");
    effect->addChild(world.make("Spark"));
    c.attach(*effect);
    world.spawn(std::move(effect));
    // At 10 ms a frame, a delay of 0.25 s is 25 frames alive and the 26th removes it. With 0 the
    // loop does not run, and the effect goes in its first frame.
    for (int i = 0; i < c.framesAlive; ++i) world.step(kFrame);
    EXPECT_NE(world.findNamed("Effect"), nullptr);
    world.step(kFrame);
    EXPECT_EQ(world.findNamed("Effect"), nullptr);
    EXPECT_EQ(world.findNamed("Spark"), nullptr);
  }
}

}  // namespace
}  // namespace gunsim
