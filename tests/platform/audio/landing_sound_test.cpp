/*
 * Drops small casings onto a bench in the physics world and checks that LandingSound plays a sound
 * for real impacts and stays quiet for sliding and resting. The drop helper builds a casing with
 * the collider, body, source and landing sound it needs, run lets the world step, and the output
 * keeps only the volume of each start. Those volumes, and the component's own landing count, are
 * what the tests judge.
 */
#include "platform/audio/landing_sound.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/sound.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/level/kinds.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/prefs/prefs.h"

namespace gunsim {
namespace {

/// The volumes the landings were played at.
class Volumes final : public AudioOutput {
 public:
  void start(std::uint64_t, const Sound&, float, float volume, bool) override {
    played.push_back(volume);
  }
  void stop(std::uint64_t) override {}
  void setPaused(bool) override {}
  std::vector<float> played;
};

/// A casing dropped onto a bench, the bench's top at y = 0.
class LandingSoundTest : public ::testing::Test {
 protected:
  LandingSoundTest() : world_(kinds_, prefs_) {
    world_.log().setEcho(false);
    world_.audio().setOutput(&out_);
    auto bench = world_.make("bench");
    // The bench is 0.1 thick and placed by its centre, so half of that below zero puts its top at
    // 0.
    bench->setLocalPosition({0.0f, -0.05f, 0.0f});
    bench->add<BoxCollider>().size = {2.0f, 0.1f, 2.0f};
    world_.spawn(std::move(bench));
    tink_.name = "tink";
    tink_.length = 0.05f;
  }
  // out_ is declared after world_ and so is destroyed before it; the output is detached here so
  // that the world never holds a dead one.
  ~LandingSoundTest() override { world_.audio().setOutput(nullptr); }

  LandingSound& drop(float height, glm::vec3 velocity = glm::vec3(0.0f)) {
    auto casing = world_.make("casing");
    // Half the casing's 0.02 height is added, which makes the argument the gap beneath its lower
    // face.
    casing->setLocalPosition({0.0f, height + 0.01f, 0.0f});
    casing->add<BoxCollider>().size = {0.01f, 0.02f, 0.01f};
    casing->add<RigidBody>().setVelocity(velocity);
    casing->add<AudioSource>();
    LandingSound& landing = casing->add<LandingSound>();
    landing.sound = &tink_;
    world_.spawn(std::move(casing));
    // The spawned object still owns the component, so the reference holds until that object is
    // destroyed.
    return landing;
  }

  void run(float seconds) {
    // Counts 60 steps to the second and drops any fraction, so half a second is 30 steps.
    for (int i = 0; i < int(seconds * 60.0f); ++i) world_.step();
  }

  Kinds kinds_;
  MemoryPrefs prefs_;
  World world_;
  Volumes out_;
  Sound tink_;
};

TEST_F(LandingSoundTest, ACasingRingsWhenItLandsHarderTheHigherItFell) {
  struct Case {
    float height;  ///< units above the bench
    bool heard;
  };
  std::vector<float> firstVolumes;
  for (const Case c : {Case{0.005f, false}, Case{0.1f, true}, Case{0.6f, true}}) {
    SCOPED_TRACE(c.height);
    out_.played.clear();
    LandingSound& landing = drop(c.height);
    EXPECT_EQ(landing.check(), "");
    run(1.0f);
    EXPECT_EQ(!out_.played.empty(), c.heard) << "a fall of " << c.height;
    // The first entry is the fall itself; later ones could be bounces, which are weaker.
    if (c.heard) firstVolumes.push_back(out_.played.front());
    // At rest on the bench it stays silent.
    const std::size_t landings = out_.played.size();
    run(1.0f);
    EXPECT_EQ(out_.played.size(), landings) << "resting is silent";
    // Every casing is dropped at the same spot, so this one must be gone before the next falls.
    world_.destroy(landing.object());
  }
  ASSERT_EQ(firstVolumes.size(), 2u);
  EXPECT_LT(firstVolumes[0], firstVolumes[1]) << "a longer fall lands louder";
  EXPECT_LE(firstVolumes[1], 1.0f);
}

TEST_F(LandingSoundTest, SlidingAlongTheBenchIsSilent) {
  // With no gap under it the casing starts in contact, and its speed is all along the surface.
  LandingSound& landing = drop(0.0f, {1.5f, 0.0f, 0.0f});
  run(0.5f);
  EXPECT_EQ(landing.landings, 0);
}

TEST_F(LandingSoundTest, NeedsItsSoundABodyAndAVoice) {
  auto o = world_.make("bare");
  LandingSound& bare = o->add<LandingSound>();
  // check gives one reason at a time, so each fault is mended in turn to bring up the next.
  EXPECT_EQ(bare.check(), "'sound' is required");
  bare.sound = &tink_;
  EXPECT_EQ(bare.check(), "a landing sound needs a RigidBody beside it");
  o->add<RigidBody>();
  EXPECT_EQ(bare.check(), "a landing sound needs an AudioSource beside it");
  o->add<AudioSource>();
  // Equal speeds are refused too, not only reversed ones.
  bare.fullSpeed = bare.minSpeed;
  EXPECT_EQ(bare.check(), "'fullSpeed' must be more than 'minSpeed'");
}

}  // namespace
}  // namespace gunsim
