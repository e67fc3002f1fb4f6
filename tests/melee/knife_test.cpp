/*
 * Puts a knife into a small player rig and checks what it does to the cameras, the ammo count and
 * its swings, and which level data its check turns down. One build call makes the whole tree,
 * hands it to the world and leaves plain pointers to the newest rig in the fixture. Tests either
 * run frames and read the results on the cameras and inventory, or call the knife's own methods
 * directly with no frame between.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "melee/knife.h"
#include "platform/anim/anim_clip.h"
#include "platform/anim/animation_player.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound.h"
#include "platform/core/world.h"
#include "platform/kit/melee_hit_caster.h"
#include "platform/kit/movement_controller.h"
#include "platform/kit/throwing_arm.h"
#include "platform/kit/weapon_inventory.h"
#include "platform/render/camera.h"
#include "tests/melee/melee_rig.h"

namespace gunsim {
namespace {

// A player with a main camera, a weapon camera, the hit caster and a knife
// holding two swing clips and two swing sounds per grip; `tune` changes the
// knife before it joins the world.
class KnifeTest : public testing::MeleeRigTest {
 protected:
  void build(const std::function<void(knife&)>& tune = {}) {
    auto p = world.make("Player");
    inventory = &p->add<WeaponInventory>();
    p->add<MovementController>();
    Object& eye = p->addChild(world.make("Eye"));
    mainCamera = &eye.add<Camera>();
    mainCamera->main = true;
    weaponCamera = &eye.addChild(world.make("WeaponCamera")).add<Camera>();
    Object& rayfirer = eye.addChild(world.make("RayFirer"));
    rayfirer.add<MeleeHitCaster>();
    Object& arm = eye.addChild(world.make("Arm"));
    arm.add<AnimationPlayer>().addClip(throwClip);
    arm.setActive(false);

    Object& k = eye.addChild(world.make("Knife"));
    auto& anim = k.add<AnimationPlayer>();
    // The knife's check refuses a clip that its own player does not hold, so every clip assigned
    // below is added here. throwClip is left out on purpose: it belongs to the arm, and one
    // refusal case relies on its absence.
    for (const AnimClip* c : {&swingA1, &swingA2, &swingB, &switchA, &switchB, &hide, &ready}) {
      anim.addClip(*c);
    }
    blade = &k.add<knife>();
    // The addresses are taken while p still owns the tree. Handing p to the world moves the
    // ownership, not the objects, so they stay good afterwards.
    blade->player = p.get();
    blade->rayfirer = &rayfirer;
    blade->grenadethrower = &arm;
    blade->weaponcamera = weaponCamera;
    blade->myAudioSource = &k.addChild(world.make("Voice")).add<AudioSource>();
    blade->fireAudioSource = &k.addChild(world.make("Swish")).add<AudioSource>();
    blade->fireSounds = {&swish1, &swish2};
    blade->readySound = &readying;
    blade->fireAnimsA = {&swingA1, &swingA2};
    blade->fireAnimsB = {&swingB};
    blade->hideA = blade->hideB = &hide;
    blade->readytoA = &ready;
    blade->switchA = &switchA;
    blade->switchB = &switchB;
    if (tune) tune(*blade);
    world.spawn(std::move(p));
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(testing::kMeleeFrame);
  }

  AnimClip swingA1{"swingA1", 0.5f, {}};
  AnimClip swingA2{"swingA2", 0.5f, {}};
  AnimClip swingB{"swingB", 0.5f, {}};
  AnimClip switchA{"switchA", 0.4f, {}};
  AnimClip switchB{"switchB", 0.4f, {}};
  AnimClip hide{"hide", 0.3f, {}};
  AnimClip ready{"ready", 0.2f, {}};
  AnimClip throwClip{"throwAnim", 0.9f, {}};
  Sound swish1{"swish1", 0.2f, 44'100, {}};
  Sound swish2{"swish2", 0.2f, 44'100, {}};
  Sound readying{"readying", 0.2f, 44'100, {}};
  WeaponInventory* inventory = nullptr;
  Camera* mainCamera = nullptr;
  Camera* weaponCamera = nullptr;
  knife* blade = nullptr;
};

TEST_F(KnifeTest, BothCamerasEaseTowardTheirNormalFieldOfViewByTwiceTheFrameTime) {
  build();
  frames(1);
  mainCamera->fieldOfView = 30.0f;
  weaponCamera->fieldOfView = 60.0f;
  float wantMain = 30.0f;
  float wantWeapon = 60.0f;
  for (int i = 0; i < 50; ++i) {
    world.step(testing::kMeleeFrame);
    // Twice the 0.01 s frame is 0.02, the share of the remaining gap closed per frame. The main
    // camera goes from 30 to 30 + 35 * 0.02 = 30.7 in the first frame, the weapon camera from 60
    // to 59.44.
    wantMain += (65.0f - wantMain) * 0.02f;
    wantWeapon += (32.0f - wantWeapon) * 0.02f;
    ASSERT_FLOAT_EQ(mainCamera->fieldOfView, wantMain) << "frame " << i;
    ASSERT_FLOAT_EQ(weaponCamera->fieldOfView, wantWeapon) << "frame " << i;
  }
}

TEST_F(KnifeTest, TheShownCountIsZeroOnEveryFrameAndTheMinusOneIsAddedOnce) {
  build();
  for (int i = 0; i < 20; ++i) {
    // A wrong count is planted before every step, so a zero afterwards must have been written in
    // that very frame.
    inventory->shownAmmo = 9;
    world.step(testing::kMeleeFrame);
    ASSERT_EQ(inventory->shownAmmo, 0);
  }
  // Two more calls after twenty frames must leave the table with a single -1 at its front.
  blade->doNormal();
  blade->doNormal();
  EXPECT_EQ(inventory->ammoTable, (std::vector<std::int32_t>{-1, 0}));
}

TEST_F(KnifeTest, EverySwingDrawsItsClipItsSoundAndItsPitchAfresh) {
  build();
  // 0.3 s, longer than the 0.2 s ready clip.
  frames(30);
  std::set<std::string> clips, sounds;
  std::set<float> pitches;
  auto* anim = blade->object().get<AnimationPlayer>();
  for (int i = 0; i < 40; ++i) {
    blade->fire();
    ASSERT_NE(anim->current(), nullptr);
    clips.insert(anim->current()->name);
    sounds.insert(blade->fireAudioSource->playingClip()->name);
    pitches.insert(blade->fireAudioSource->pitch);
    EXPECT_GE(blade->fireAudioSource->pitch, 0.98f);
    EXPECT_LE(blade->fireAudioSource->pitch, 1.08f);
    // No frame runs between the swings, so the clip is stopped by hand to let the next call find
    // an idle player.
    anim->stop();
  }
  // swingB must be absent, since the knife is still in its first grip.
  EXPECT_EQ(clips, (std::set<std::string>{"swingA1", "swingA2"}));
  EXPECT_EQ(sounds, (std::set<std::string>{"swish1", "swish2"}));
  // Forty draws may repeat a pitch up to nine times in all; a pitch drawn once and kept would give
  // a set of one.
  EXPECT_GT(pitches.size(), 30u);
}

TEST_F(KnifeTest, LevelDataThatWouldFailLaterIsRefused) {
  struct Case {
    const char* what;
    std::function<void(knife&)> spoil;
    const char* reason;
  };
  // Some cases name the player where another object belongs. The hit caster sits on a child and
  // the throwing clip on the arm, so the player itself has neither, and check must look at the
  // named object rather than below it.
  const Case cases[] = {
      {"no player", [](knife& k) { k.player = nullptr; }, "'player' is required"},
      {"no hit caster", [](knife& k) { k.rayfirer = k.player.get(); }, "MeleeHitCaster"},
      {"no swing clip", [](knife& k) { k.fireAnimsB.clear(); }, "'fireAnimsB' needs at least one"},
      {"an empty sound", [](knife& k) { k.fireSounds.push_back(nullptr); }, "empty entry"},
      {"a clip not held", [this](knife& k) { k.hideB = &throwClip; }, "holds no clip 'throwAnim'"},
      {"no throw arm", [](knife& k) { k.grenadethrower = k.player.get(); }, "'throwAnim'"},
      {"no weapon camera", [](knife& k) { k.weaponcamera = nullptr; }, "'weaponcamera'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new rig for each case keeps one fault from hiding the next. The earlier rigs stay in the
    // world, but no frame is run here.
    build();
    EXPECT_EQ(blade->check(), "");
    c.spoil(*blade);
    EXPECT_NE(blade->check().find(c.reason), std::string::npos) << blade->check();
  }
}

}  // namespace
}  // namespace gunsim
