/*
 * Fires six particles at a thin plate and checks both what is logged and which particles remain.
 * The rows vary whether particles collide and whether the plate has a name, each in a world of its
 * own, so log lines do not carry over.
 */
#include "effects/collisionscriptcheck.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/world.h"
#include "platform/level/kinds.h"
#include "platform/physics/box_collider.h"
#include "platform/prefs/prefs.h"
#include "platform/render/particle_emitter.h"

namespace gunsim {
namespace {

constexpr Micros kFrame = 10'000;

TEST(ParticleCollisionTest, DebrisThatStrikesANamedColliderStopsThereAndIsLogged) {
  const struct {
    bool collide;
    const char* plateName;
    long logged;   // lines naming the plate
    bool through;  // particles still about after the plate
  } rows[] = {
      {true, "Steel Plate", 6, false},
      {true, "", 6, false},
      {false, "Steel Plate", 0, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.plateName);
    Kinds kinds;
    MemoryPrefs prefs;
    World world(kinds, prefs);
    world.log().setEcho(false);
    auto plate = world.make(row.plateName);
    plate->setLocalPosition({0.0f, 0.0f, 2.0f});
    plate->add<BoxCollider>().size = {3.0f, 3.0f, 0.05f};
    world.spawn(std::move(plate));
    auto blast = world.make("Debris");
    auto& debris = blast->add<ParticleEmitter>();
    debris.collide = row.collide;
    debris.startSpeed = 10.0f;
    debris.spread = 5.0f;
    // Longer than the 0.4 s flown below, so particles missing at the end were stopped by the plate
    // and did not die of age.
    debris.lifetime = 1.0f;
    blast->add<collisionscriptcheck>();
    world.spawn(std::move(blast));
    world.step(kFrame);
    debris.emit(6);
    for (int i = 0; i < 40; ++i) world.step(kFrame);  // 0.4 s: 4 units, past the plate

    const auto& lines = world.log().lines();
    // Whole lines are compared with the plate's name, one for each particle that strikes. For the
    // plate without a name the six lines are blank.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), row.plateName), row.logged);
    EXPECT_EQ(debris.particles().empty(), !row.through);
  }
}

}  // namespace
}  // namespace gunsim
