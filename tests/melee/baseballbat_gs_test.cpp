/*
 * Swings a bat laid out in code on the rig's 0.01 s frames and watches which clip and sound each
 * swing draws, when the swings fall and how many calls to fire stay pending. The fixture owns the
 * clips and sounds while the bat's lists hold their addresses, so the vectors must not move or
 * shrink under a bat in use. Tests reserve room, spawn a bat, step the world and read the
 * animation player and audio sources right after a frame. The last test looks at check alone, on
 * copies that carry one fault each.
 */
#include "melee/baseballbat_gs.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/anim/anim_clip.h"
#include "platform/anim/animation_player.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound.h"
#include "platform/core/world.h"
#include "tests/melee/melee_rig.h"

namespace gunsim {
namespace {

using testing::kMeleeFrame;

Sound sound(std::string name, float length) {
  Sound s;
  s.name = std::move(name);
  s.length = length;
  return s;
}

/// A bat laid out in code: 0.3 s swing clips, a 0.3 s ready clip, and as
/// many swing clips and sounds as a test asks for.
class BatTest : public testing::MeleeRigTest {
 protected:
  // Fills both vectors completely before taking any address from them, so growth inside the call
  // does no harm. A later push that reallocates would leave the bat's lists pointing at freed
  // entries.
  baseballbatGS& spawnBat(int swings) {
    for (int i = 0; i < swings; ++i) {
      clips.push_back(AnimClip{"swing" + std::to_string(i), 0.3f, {}});
      sounds.push_back(sound("swish" + std::to_string(i), 0.2f));
    }
    auto root = world.make("Bat");
    auto& player = root->add<AnimationPlayer>();
    player.addClip(ready);
    player.addClip(hide);
    for (const AnimClip& c : clips) player.addClip(c);
    auto& bat = root->add<baseballbatGS>();
    bat.myAudioSource = &root->add<AudioSource>();
    bat.fireAudioSource = &root->addChild(world.make("Swish")).add<AudioSource>();
    for (const Sound& s : sounds) bat.fireSounds.push_back(&s);
    for (const AnimClip& c : clips) bat.fireAnimsA.push_back(&c);
    bat.readySound = &readying;
    bat.readyAnim = &ready;
    bat.hideAnim = &hide;
    world.spawn(std::move(root));
    return bat;
  }

  /// Whether a swing began in the frame just run: a swing clip one frame in
  /// (the clock has moved on past the frame).
  bool swingBegan(const baseballbatGS& bat) const {
    // After its first frame a clip stands at 0.01 s and after its second at 0.02 s, so the limit
    // of 0.015 s counts a swing once. The ready clip is told apart by address; the hide clip would
    // count as a swing.
    const AnimClip* c = bat.myanimation->current();
    return c != nullptr && c != &ready && bat.myanimation->time() < 0.015f;
  }

  AnimClip ready{"ready", 0.3f, {}};
  AnimClip hide{"hide", 0.4f, {}};
  Sound readying = sound("readying", 0.3f);
  std::vector<AnimClip> clips;
  std::vector<Sound> sounds;
};

TEST_F(BatTest, EverySwingDrawsItsClipAndSoundFromTheWholeListsAtAPitchFrom098To108) {
  // One entry shows that a list of one works, three that no entry is left out.
  for (int count : {1, 3}) {
    clips.clear();
    sounds.clear();
    clips.reserve(count);
    sounds.reserve(count);
    auto& bat = spawnBat(count);
    std::set<std::string> clipsSeen;
    std::set<std::string> soundsSeen;
    std::vector<double> swingTimes;
    // The first swing comes after 1 s and the others 0.4 s apart, so 20 s give about 48 draws,
    // plenty to meet all three entries. A failing ASSERT inside the lambda leaves only that call,
    // not the test.
    runUntil(world.time() + 20.0, [&] {
      if (!swingBegan(bat)) return;
      swingTimes.push_back(world.time());
      clipsSeen.insert(bat.myanimation->current()->name);
      ASSERT_NE(bat.fireAudioSource->playingClip(), nullptr);
      soundsSeen.insert(bat.fireAudioSource->playingClip()->name);
      EXPECT_EQ(bat.myanimation->defaultClip(), bat.myanimation->current());
      EXPECT_GE(bat.fireAudioSource->pitch, 0.98f);
      EXPECT_LE(bat.fireAudioSource->pitch, 1.08f);
    });
    EXPECT_EQ(clipsSeen.size(), static_cast<std::size_t>(count)) << count << " clips";
    EXPECT_EQ(soundsSeen.size(), static_cast<std::size_t>(count)) << count << " sounds";
    // Steps come every 0.1 s and skip while the 0.3 s clip plays: one
    // swing every 0.4 s after the first.
    ASSERT_GE(swingTimes.size(), 2u);
    EXPECT_NEAR(swingTimes[1] - swingTimes[0], 0.4, 1e-6);
    // This bat goes before the next round clears the vectors its lists point into.
    world.destroy(bat.object());
  }
}

TEST_F(BatTest, TheFirstSwingComesOneSecondAfterTheReadyStep) {
  clips.reserve(1);
  sounds.reserve(1);
  auto& bat = spawnBat(1);
  world.step(kMeleeFrame);
  EXPECT_EQ(bat.myanimation->current(), &ready);
  EXPECT_EQ(bat.myAudioSource->playingClip(), &readying);
  EXPECT_FALSE(bat.myAudioSource->loop);
  double first = -1.0;
  runUntil(2.0, [&] {
    // The time read after a step is the end of the frame, so one frame is taken off to get its
    // start. Later swings at 1.4 s and 1.8 s also fall in the run; the test on first keeps them
    // from replacing the earliest.
    if (first < 0.0 && swingBegan(bat)) first = world.time() - toSeconds(kMeleeFrame);
  });
  EXPECT_NEAR(first, 1.0, 1e-6) << "the frame the swing began in";
}

TEST_F(BatTest, KWhileASwingPlaysChangesNothingAndKWhileIdleSwingsAtOnce) {
  clips.reserve(1);
  sounds.reserve(1);
  auto& bat = spawnBat(1);
  runUntil(0.5);  // the ready clip is over, the first step not yet due
  ASSERT_FALSE(bat.myanimation->isPlaying());
  pressK();
  EXPECT_TRUE(swingBegan(bat)) << "K while idle swings at once";
  EXPECT_EQ(bat.fireAudioSource->playingClip(), &sounds[0]);

  // The swing began at 0.5 s, so its 0.3 s clip is half played here.
  runUntil(0.65);
  const float clipTime = bat.myanimation->time();
  const float pitch = bat.fireAudioSource->pitch;
  pressK();
  EXPECT_FLOAT_EQ(bat.myanimation->time(), clipTime + 0.01f) << "the swing plays on, unrestarted";
  EXPECT_EQ(bat.fireAudioSource->pitch, pitch) << "no new sound was drawn";
}

TEST_F(BatTest, KChainsStopAtEightAndDeactivationCancelsThemAll) {
  clips.reserve(1);
  sounds.reserve(1);
  auto& bat = spawnBat(1);
  world.step(kMeleeFrame);
  EXPECT_EQ(bat.pendingCalls("fire"), 1);
  // Each press that counts adds a chain to the one from the activation, giving 1 + 2 = 3. The rest
  // between them lets the second press count as new.
  pressK();
  rest();
  pressK();
  EXPECT_EQ(bat.pendingCalls("fire"), 3);
  runUntil(4.0);
  EXPECT_EQ(bat.pendingCalls("fire"), 3) << "each step arms exactly one more";
  // Only five places are left between 3 and 8, so twenty presses run well past the limit.
  for (int i = 0; i < 20; ++i) {
    pressK();
    rest();
  }
  EXPECT_EQ(bat.pendingCalls("fire"), 8);
  runUntil(8.0);
  EXPECT_EQ(bat.pendingCalls("fire"), 8);

  bat.object().setActive(false);
  EXPECT_EQ(bat.pendingCalls("fire"), 0);
  bat.object().setActive(true);
  EXPECT_EQ(bat.pendingCalls("fire"), 1) << "only the activation's chain";
}

TEST_F(BatTest, LevelDataWithoutWhatTheSwingDrawsFromIsRefused) {
  struct Case {
    const char* what;
    std::function<void(baseballbatGS&)> spoil;
    const char* reason;
  };
  // The last but one case captures this clip by reference and puts its address into a bat, so it
  // has to outlive the loop.
  const AnimClip stray{"stray", 0.3f, {}};
  const Case cases[] = {
      {"no sounds", [](baseballbatGS& b) { b.fireSounds.clear(); }, "'fireSounds' needs"},
      {"no clips", [](baseballbatGS& b) { b.fireAnimsA.clear(); }, "'fireAnimsA' needs"},
      {"an empty sound", [](baseballbatGS& b) { b.fireSounds.push_back(nullptr); },
       "'fireSounds' holds an empty entry"},
      {"a clip not held", [&](baseballbatGS& b) { b.fireAnimsA.push_back(&stray); },
       "'fireAnimsA' names the clip 'stray'"},
      {"no swing voice", [](baseballbatGS& b) { b.fireAudioSource = nullptr; },
       "'fireAudioSource' is required"},
  };
  clips.reserve(1);
  sounds.reserve(1);
  auto& bat = spawnBat(1);
  EXPECT_EQ(bat.check(), "");
  for (const Case& c : cases) {
    // Every copy starts as a complete bat that borrows the sources and lists of the good one, and
    // is spoilt last. The reason found by check can then come only from that one change.
    auto& spoilt = bat.object().addChild(world.make(c.what));
    auto& copy = spoilt.add<AnimationPlayer>();
    copy.addClip(clips[0]);
    copy.addClip(ready);
    copy.addClip(hide);
    auto& b = spoilt.add<baseballbatGS>();
    b.myAudioSource = bat.myAudioSource.get();
    b.fireAudioSource = bat.fireAudioSource.get();
    b.fireSounds = bat.fireSounds;
    b.fireAnimsA = bat.fireAnimsA;
    b.readySound = bat.readySound;
    b.readyAnim = bat.readyAnim;
    b.hideAnim = bat.hideAnim;
    c.spoil(b);
    EXPECT_NE(b.check().find(c.reason), std::string::npos) << c.what << ": " << b.check();
    spoilt.setActive(false);
  }
}

}  // namespace
}  // namespace gunsim
