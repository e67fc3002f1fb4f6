/*
 * Steps a small world in ticks of 0.1 s and checks the particles an emitter holds: their number,
 * age, path and look. Particles come from emit() or from a burst on the first step, and
 * world.step() then ages them. The first step after an emit ticks at age 0, so n steps bring a
 * particle to (n - 1) * 0.1 s. The expected values in these tests rest on that offset.
 */
#include "platform/render/particle_emitter.h"

#include <cmath>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"

namespace gunsim {
namespace {

constexpr Micros kFrame = 100'000;  // 0.1 s
constexpr float kNear = 1e-4f;

class ParticleEmitterTest : public ::testing::Test {
 protected:
  ParticleEmitterTest() : world(kinds, prefs) { world.log().setEcho(false); }

  // The pose is set before the spawn; the tests set the emitter's other fields on the returned
  // reference afterwards.
  ParticleEmitter& emitter(glm::vec3 at = glm::vec3(0.0f),
                           glm::quat facing = glm::quat(1, 0, 0, 0)) {
    auto o = world.make("smoke");
    o->setLocalPosition(at);
    o->setLocalRotation(facing);
    ParticleEmitter& e = o->add<ParticleEmitter>();
    world.spawn(std::move(o));
    return e;
  }

  // Members are built in the order they are declared, and the world's constructor takes kinds and
  // prefs, so both must stand before it.
  Kinds kinds;
  MemoryPrefs prefs;
  World world;
};

TEST_F(ParticleEmitterTest, ParticlesLiveTheirLifetimeThenAreGone) {
  ParticleEmitter& smoke = emitter();
  smoke.lifetime = 0.5f;
  smoke.emit(3);
  EXPECT_EQ(smoke.particles().size(), 3u);
  for (int i = 0; i < 5; ++i) world.step(kFrame);  // last tick at 0.4 s of age
  EXPECT_EQ(smoke.particles().size(), 3u);
  // The sixth tick comes at age 0.5 s, equal to the lifetime, and that is already enough to remove
  // them.
  world.step(kFrame);
  EXPECT_TRUE(smoke.particles().empty());
}

TEST_F(ParticleEmitterTest, ThePoolBoundsLiveParticlesAndIsReusedOnceTheyGo) {
  ParticleEmitter& smoke = emitter();
  smoke.maxParticles = 4;
  smoke.lifetime = 0.2f;
  smoke.emit(3);
  // Only one of these three finds room: 3 + 3 is cut to the pool's 4.
  smoke.emit(3);
  EXPECT_EQ(smoke.particles().size(), 4u);
  // A negative count adds nothing and removes nothing.
  smoke.emit(-2);
  EXPECT_EQ(smoke.particles().size(), 4u);
  // The ticks come at 0, 0.1 and 0.2 s, and the last reaches the lifetime and frees the pool.
  for (int i = 0; i < 3; ++i) world.step(kFrame);
  EXPECT_TRUE(smoke.particles().empty());
  smoke.emit(10);
  EXPECT_EQ(smoke.particles().size(), 4u);
}

TEST_F(ParticleEmitterTest, ABurstPuffsOnceAsTheEmitterStarts) {
  // Made by hand so that the burst and the pool size are in place before the spawn. Spawning alone
  // emits nothing; the first step does.
  auto o = world.make("spark");
  ParticleEmitter& spark = o->add<ParticleEmitter>();
  spark.burst = 6;
  spark.maxParticles = 4;
  world.spawn(std::move(o));
  EXPECT_TRUE(spark.particles().empty());
  world.step(kFrame);
  EXPECT_EQ(spark.particles().size(), 4u) << "as many as the pool holds";
  // Hiding drops the four live particles, so anything found after the next step would be a second
  // burst.
  spark.object().setActive(false);
  spark.object().setActive(true);
  world.step(kFrame);
  EXPECT_TRUE(spark.particles().empty()) << "once, not on every showing";
}

TEST_F(ParticleEmitterTest, ParticlesFlyOutFallGrowAndFadeOverTheirLife) {
  // Turned so that its +z points along world +x.
  ParticleEmitter& smoke =
      emitter({1.0f, 2.0f, 3.0f}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  smoke.spread = 0.0f;
  smoke.startSpeed = 2.0f;
  smoke.gravity = 1.0f;
  smoke.lifetime = 1.0f;
  smoke.startSize = 0.2f;
  smoke.endSize = 1.0f;
  smoke.startColor = {1.0f, 0.5f, 0.0f, 1.0f};
  smoke.endColor = {0.0f, 0.5f, 1.0f, 0.0f};
  smoke.emit(1);
  for (int i = 0; i < 3; ++i) world.step(kFrame);          // last tick at 0.2 s
  smoke.object().setLocalPosition({50.0f, 50.0f, 50.0f});  // it does not drag them along
  for (int i = 0; i < 3; ++i) world.step(kFrame);          // last tick at 0.5 s

  ASSERT_EQ(smoke.particles().size(), 1u);
  const Particle& p = smoke.particles()[0];
  // The distance fallen is half of g times t squared, with t = 0.5 s and so t squared = 0.25.
  const float fall = 0.5f * Physics::kGravity * 0.25f;
  // At half its life the particle has moved 2.0 * 0.5 = 1 along x, from 1 to 2. Size and colour
  // are half way too: 0.2 + 0.5 * 0.8 = 0.6, and red, blue and alpha are each 0.5.
  EXPECT_NEAR(p.position.x, 2.0f, kNear);
  EXPECT_NEAR(p.position.y, 2.0f - fall, kNear);
  EXPECT_NEAR(p.position.z, 3.0f, kNear);
  EXPECT_NEAR(p.size, 0.6f, kNear);
  EXPECT_NEAR(p.color.r, 0.5f, kNear);
  EXPECT_NEAR(p.color.b, 0.5f, kNear);
  EXPECT_NEAR(p.color.a, 0.5f, kNear);
}

TEST_F(ParticleEmitterTest, ParticlesLeaveWithinTheSpreadCone) {
  ParticleEmitter& smoke = emitter();
  smoke.spread = 30.0f;
  smoke.maxParticles = 200;
  smoke.emit(200);
  // Two steps are needed: at the first tick the particles have age 0 and still sit at the origin,
  // where there is no direction to normalize.
  world.step(kFrame);
  world.step(kFrame);
  float widest = 0.0f;
  for (const Particle& p : smoke.particles()) {
    const glm::vec3 way = glm::normalize(p.position);
    // The emitter is at the origin and unturned, so a particle's position gives its direction and
    // z its cosine to the axis. The spread is thus the angle from the axis to the cone's side, not
    // the full opening. The clamp keeps a rounding error past 1 from making acos return NaN.
    widest = std::max(widest, glm::degrees(std::acos(std::clamp(way.z, -1.0f, 1.0f))));
  }
  EXPECT_LE(widest, 30.0f + 1e-2f);
  EXPECT_GT(widest, 20.0f);  // they do spread
}

TEST_F(ParticleEmitterTest, HidingTheEmitterClearsItsParticlesAndRefusesMore) {
  ParticleEmitter& smoke = emitter();
  smoke.emit(5);
  // The particles go at once, with no step in between.
  smoke.object().setActive(false);
  EXPECT_TRUE(smoke.particles().empty());
  smoke.emit(5);
  EXPECT_TRUE(smoke.particles().empty());
  smoke.object().setActive(true);
  // Exactly two show that the five refused while hidden were dropped and not kept for later.
  smoke.emit(2);
  EXPECT_EQ(smoke.particles().size(), 2u);
}

}  // namespace
}  // namespace gunsim
