#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "effects/destroyshell.h"
#include "firearms/firearm.h"
#include "flow/names.h"
#include "platform/anim/anim_clip.h"
#include "platform/anim/animation_player.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound.h"
#include "platform/core/template.h"
#include "platform/core/world.h"
#include "platform/level/kinds.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/render/particle_emitter.h"

namespace gunsim::testing {

/// 100 frames a second, so that every timing of the cycle falls on a frame.
inline constexpr Micros kFrame = 10'000;

/// A casing as the guns throw them: a small body that cleans itself up.
class CasingTemplate final : public Template {
 public:
  const std::string& name() const override { return name_; }
  glm::vec3 position() const override { return {}; }
  glm::quat rotation() const override { return {1, 0, 0, 0}; }
  std::unique_ptr<Object> build(World& world) const override {
    auto casing = world.make("Casing");
    casing->add<RigidBody>().mass = 0.01f;
    casing->add<BoxCollider>().size = glm::vec3(0.01f, 0.01f, 0.03f);
    casing->add<destroyshell>();
    return casing;
  }

 private:
  std::string name_ = "casing";
};

/// A silent sound that lasts `length` seconds at pitch 1.
inline Sound sound(std::string name, float length) {
  Sound s;
  s.name = std::move(name);
  s.length = length;
  return s;
}

/// The clips and sounds of a test gun; a test changes their lengths before
/// it builds the gun. The fire clip lasts 0.2 s at the default speed of 1.1;
/// the reload 1 s, so its halfway point is at 0.5 s.
struct GunAssets {
  AnimClip fire{"fire", 0.22f, {}};
  AnimClip reload{"reload", 1.0f, {}};
  AnimClip ready{"ready", 0.3f, {}};
  AnimClip hide{"hide", 0.4f, {}};
  Sound shot = sound("shot", 0.1f);
  Sound reloading = sound("reloading", 0.8f);
  Sound readying = sound("readying", 0.3f);
  Sound empty = sound("empty", 0.05f);
  CasingTemplate casing;
};

/// Where the range guns stand: 2 units in front of the camera at the origin.
inline constexpr glm::vec3 kGunAt{0.0f, 0.0f, -2.0f};
inline constexpr glm::vec3 kTriggerOffset{0.0f, -0.1f, 0.0f};
inline constexpr glm::vec3 kMagazineOffset{0.3f, -0.1f, 0.0f};

/// Puts a gun of kind Gun on `root`, with the player holding the clips of
/// `assets` (and `more`), two audio sources, the sounds, the motions and the
/// casing; the rest of its layout is the caller's.
template <class Gun>
Gun& addGun(World& world, Object& root, const GunAssets& assets,
            std::initializer_list<const AnimClip*> more = {}) {
  auto& player = root.add<AnimationPlayer>();
  for (const AnimClip* c : {&assets.fire, &assets.reload, &assets.ready, &assets.hide}) {
    player.addClip(*c);
  }
  for (const AnimClip* c : more) player.addClip(*c);
  Gun& gun = root.add<Gun>();
  gun.myAudioSource = &root.addChild(world.make("Voice")).add<AudioSource>();
  gun.fireAudioSource = &root.addChild(world.make("Shot")).add<AudioSource>();
  gun.emptySound = &assets.empty;
  gun.fireSound = &assets.shot;
  gun.readySound = &assets.readying;
  gun.reloadSound = &assets.reloading;
  gun.fireAnim = &assets.fire;
  gun.reloadAnim = &assets.reload;
  gun.readyAnim = &assets.ready;
  gun.hideAnim = &assets.hide;
  gun.shell = &assets.casing;
  return gun;
}

/// Lays out a gun of kind Gun under a new object `name`: `addGun`, then the
/// muzzle flash (hidden), the smoke, the casing point and, for kinds whose
/// record has `clipShell`, the magazine.
template <class Gun>
std::unique_ptr<Object> layOutGun(World& world, const GunAssets& assets, const std::string& name) {
  auto root = world.make(name);
  Gun& gun = addGun<Gun>(world, *root, assets);
  gun.muzzle = &root->addChild(world.make("Flash"));
  gun.muzzle->setActive(false);
  gun.muzzlesmoke = &root->addChild(world.make("Smoke"));
  gun.muzzlesmoke->template add<ParticleEmitter>();
  gun.shellPos = &root->addChild(world.make("Ejector"));
  gun.shellPos->setLocalPosition({0.1f, 0.1f, 0.0f});
  if (world.kinds().of<Gun>().field("clipShell") != nullptr) {
    gun.clipShell = &root->addChild(world.make("Magazine"));
  }
  return root;
}

/// A gun of kind Gun laid out as the range's are: standing at kGunAt, with
/// the trigger and magazine touch colliders a touch is cast against.
template <class Gun>
std::unique_ptr<Object> buildGun(World& world, const GunAssets& assets, const std::string& name) {
  auto root = layOutGun<Gun>(world, assets, name);
  root->setLocalPosition(kGunAt);
  Object& trigger = root->addChild(world.make("Trigger"));
  trigger.setTag(std::string(kGunTriggerTag));
  trigger.setLocalPosition(kTriggerOffset);
  trigger.template add<BoxCollider>().size = glm::vec3(0.1f);
  Object& well = root->addChild(world.make("MagazineTouch"));
  well.setTag(std::string(kGunReloadTag));
  well.setLocalPosition(kMagazineOffset);
  well.template add<BoxCollider>().size = glm::vec3(0.1f);
  return root;
}

/// A gallery template of kind Gun: every clone is a laid-out gun tagged as the
/// menu's, handed to `tune` before it becomes active.
template <class Gun>
class ShowcaseTemplate final : public Template {
 public:
  ShowcaseTemplate(const GunAssets& assets, std::function<void(Gun&)> tune)
      : assets_(assets), tune_(std::move(tune)) {}
  const std::string& name() const override { return name_; }
  glm::vec3 position() const override { return {0, 1, -2}; }
  glm::quat rotation() const override { return {1, 0, 0, 0}; }

  std::unique_ptr<Object> build(World& world) const override {
    auto root = layOutGun<Gun>(world, assets_, "Gun");
    root->setTag(std::string(kMenuGunTag));
    if (tune_) tune_(*root->template get<Gun>());
    return root;
  }

 private:
  std::string name_ = "showcase";
  const GunAssets& assets_;
  std::function<void(Gun&)> tune_;
};

/// A main camera at the origin looking down -z, to cast touches from.
inline Camera& spawnCamera(World& world) {
  auto eye = world.make("Camera");
  auto& camera = eye->add<Camera>();
  camera.main = true;
  world.spawn(std::move(eye));
  return camera;
}

/// The pixel at which a world point appears to the main camera.
inline glm::vec2 pixelOf(World& world, const glm::vec3& point) {
  return world.mainCamera()->project(point, world.screenSize());
}

/// A world and the assets of its test guns, for tests that build guns in code.
class GunRigTest : public ::testing::Test {
 protected:
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(kFrame);
  }
  /// Casings thrown out and not yet cleaned up.
  int casings() const {
    int n = 0;
    for (Object* o : world.topLevel()) n += o->name() == "Casing" ? 1 : 0;
    return n;
  }

  Kinds kinds;
  MemoryPrefs prefs;
  World world{kinds, prefs};
  GunAssets assets;
};

/// A range gun of kind Gun standing at kGunAt before a main camera, saving its
/// rounds under the key of gun 3.
template <class Gun>
class RangeRigTest : public GunRigTest {
 protected:
  static constexpr int kGunNum = 3;

  RangeRigTest() { spawnCamera(world); }

  /// A range gun whose rounds key holds `saved` (nothing written when
  /// negative), handed to `fit` before it becomes active.
  Gun& spawnGun(int saved, int reserve = 200, const std::function<void(Gun&)>& fit = {}) {
    if (saved >= 0) prefs.setInt(key(), saved);
    auto built = buildGun<Gun>(world, assets, "Gun");
    auto& gun = *built->template get<Gun>();
    gun.GunNum = kGunNum;
    gun.ammo = reserve;
    if (fit) fit(gun);
    world.spawn(std::move(built));
    return gun;
  }
  /// Frames until the ready motion, begun on the first frame, has ended.
  void settle() { frames(31); }
  void press(const glm::vec3& offset) {
    world.input().pointerDown(pixelOf(world, kGunAt + offset));
  }
  void release() { world.input().pointerUp(); }
  static std::string key() { return gunBulletsKey(kGunNum); }
  int saved() const { return prefs.getInt(key()); }
};

}  // namespace gunsim::testing
