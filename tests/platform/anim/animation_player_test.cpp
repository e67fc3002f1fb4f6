/*
 * Runs an AnimationPlayer on a made-up gun inside a real World and checks when clips end and where
 * their tracks move things. The fixture owns both clips, and the player hands back the address of
 * the one it plays. Time passes only through world.step, and the first step after play evaluates
 * the clip at its time 0.
 */
#include "platform/anim/animation_player.h"

#include <gtest/gtest.h>

#include "platform/anim/anim_clip.h"
#include "platform/core/world.h"

namespace gunsim {
namespace {

class AnimationPlayerTest : public ::testing::Test {
 protected:
  AnimationPlayerTest() : world(kinds, prefs) {
    world.log().setEcho(false);
    fire.tracks.push_back({"Slide", {0.0f, 0.1f, 0.3f}, {{0, 0, 0}, {0, 0, 0.2f}, {0, 0, 0}}, {}});
    auto gun = world.make("gun");
    // The track in fire names "Slide", so a child of that name has to exist for it to move.
    gun->addChild(world.make("Slide"));
    player = &gun->add<AnimationPlayer>();
    player->addClip(fire);
    player->addClip(reload);
    object = &world.spawn(std::move(gun));
  }

  Kinds kinds;
  MemoryPrefs prefs;
  World world;
  AnimClip fire{"fire", 0.3f, {}};
  AnimClip reload{"reload", 2.0f, {}};
  AnimationPlayer* player = nullptr;
  Object* object = nullptr;
};

TEST_F(AnimationPlayerTest, AClipEndsOnceItsLengthOverItsSpeedHasPassed) {
  player->setSpeed("fire", 1.5f);  // 0.3 s at 1.5 lasts 0.2 s
  player->play("fire");            // at t = 0
  world.step(100'000);             // t = 0
  world.step(100'000);             // t = 0.1
  EXPECT_TRUE(player->isPlaying());
  world.step(100'000);  // t = 0.2: ends while advancing
  EXPECT_FALSE(player->isPlaying());
  EXPECT_FLOAT_EQ(player->length("fire"), 0.3f);
  EXPECT_FLOAT_EQ(player->speed("fire"), 1.5f);
}

TEST_F(AnimationPlayerTest, PlayingAClipStopsTheOneBefore) {
  player->play("reload");
  player->play("fire");
  EXPECT_EQ(player->current(), &fire);
  // At 60 steps a second this is a third of a second, past fire's 0.3 s but far short of reload's
  // 2 s.
  for (int i = 0; i < 20; ++i) world.step();
  EXPECT_FALSE(player->isPlaying());
}

TEST_F(AnimationPlayerTest, TracksMoveTheNamedChild) {
  player->play("fire");
  world.step(50'000);  // t = 0: clip time 0
  world.step(50'000);  // t = 0.05: halfway to the slide's furthest point
  Object* slide = object->child("Slide");
  // Between the keys at 0 s and 0.1 s z runs from 0 to 0.2, so 0.05 s gives 0.1.
  EXPECT_NEAR(slide->localPosition().z, 0.1f, 1e-5f);
  for (int i = 0; i < 10; ++i) world.step(50'000);
  EXPECT_NEAR(slide->localPosition().z, 0.0f, 1e-5f);  // back at rest once ended
}

TEST_F(AnimationPlayerTest, UnknownClipsAreLoggedAndTheDefaultClipPlaysWithoutAName) {
  player->play("nothing");
  EXPECT_FALSE(player->isPlaying());
  EXPECT_TRUE(world.log().contains("has no clip 'nothing'"));
  player->setDefault(reload);
  player->play();
  EXPECT_EQ(player->current(), &reload);
  player->stop();
  EXPECT_FALSE(player->isPlaying());
}

}  // namespace
}  // namespace gunsim
