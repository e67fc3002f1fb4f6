/*
 * Mounts a look, built from a template, on a gun's muzzle flash and fires the gun to see when the
 * look shows and how it is turned. The look becomes a child of the flash object, so it appears and
 * disappears with it and takes on its roll unless it holds itself upright. The gun and its world
 * come from a shared rig, and frames must run between spawning the gun and firing it.
 */
#include "effects/muzzle_flash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "effects/flash_upright.h"
#include "firearms/generic_shooter_gp.h"
#include "platform/render/mesh.h"
#include "tests/firearms/gun_rig.h"

namespace gunsim {
namespace {

using testing::GunRigTest;

// A look of one glowing ball, a little ahead of the flash object.
class BallLook final : public Template {
 public:
  // Read when the look is built, so it has to be set before the gun is spawned.
  bool upright = false;
  const std::string& name() const override { return name_; }
  glm::vec3 position() const override { return {}; }
  glm::quat rotation() const override { return {1, 0, 0, 0}; }
  std::unique_ptr<Object> build(World& world) const override {
    auto look = world.make("Look");
    if (upright) look->add<FlashUpright>();
    Object& ball = look->addChild(world.make("Ball"));
    ball.setLocalPosition({0.0f, 0.0f, 0.02f});
    ball.add<Mesh>().additive = true;
    return look;
  }

 private:
  std::string name_ = "ball_flash";
};

class MuzzleFlashTest : public GunRigTest {
 protected:
  BallLook look;
};

TEST_F(MuzzleFlashTest, TheLookIsBuiltOnceUnderTheFlashAndShowsOnlyWithIt) {
  testing::spawnCamera(world);
  prefs.setInt(gunBulletsKey(0), 12);  // rounds for the second visit
  auto root = testing::buildGun<genericShooterGP>(world, assets, "Gun");
  auto& gun = *root->get<genericShooterGP>();
  auto& flash = root->add<MuzzleFlash>();
  flash.flash = gun.muzzle.get();
  flash.look = &look;
  EXPECT_EQ(flash.check(), "");
  Object& spawned = world.spawn(std::move(root));
  frames(31);
  // Switching the gun off and on again stands for leaving and coming back. The single child
  // counted below shows that the second start reused the first look.
  spawned.setActive(false);
  spawned.setActive(true);  // a second visit builds no second look
  frames(31);

  ASSERT_EQ(gun.muzzle->children().size(), 1u);
  Object& ball = *gun.muzzle->find("Look/Ball");
  EXPECT_FALSE(ball.activeInScene());
  gun.fire();
  ASSERT_EQ(gun.shots(), 1u);
  EXPECT_TRUE(gun.muzzle->activeInScene());
  EXPECT_TRUE(ball.activeInScene()) << "shown with the shot's flash";
  frames(6);
  EXPECT_FALSE(ball.activeInScene()) << "and gone with it";
}

TEST_F(MuzzleFlashTest, AnUprightLookKeepsItsPlaceAboutTheBarrelWhateverTheFlashsRoll) {
  testing::spawnCamera(world);
  for (const bool upright : {false, true}) {
    SCOPED_TRACE(upright ? "upright" : "rolling");
    look.upright = upright;
    auto root = testing::buildGun<genericShooterGP>(world, assets, "Gun");
    // Turning the gun away from the world's axes shows that upright is meant relative to the
    // barrel, as the angle below is taken from the gun's own rotation.
    root->setLocalRotation(glm::angleAxis(0.7f, glm::vec3(0.0f, 1.0f, 0.0f)));
    auto& gun = *root->get<genericShooterGP>();
    auto& flash = root->add<MuzzleFlash>();
    flash.flash = gun.muzzle.get();
    flash.look = &look;
    Object& spawned = world.spawn(std::move(root));
    frames(31);
    // The largest angle of four shots is kept, since the roll of a single shot might happen to be
    // too small to notice.
    float farthest = 0.0f;
    for (int shot = 0; shot < 4; ++shot) {
      gun.fire();
      // How far the look's turn is from the gun's own.
      const glm::quat off =
          glm::conjugate(spawned.rotation()) * gun.muzzle->find("Look")->rotation();
      // The w of a unit quaternion is the cosine of half its angle, so 0.1 radians gives about
      // 0.99875. The sign is dropped because both signs mean the same turn, and the cap at 1 keeps
      // rounding from making acos return NaN.
      farthest = std::max(farthest, 2.0f * std::acos(std::min(1.0f, std::abs(off.w))));
      frames(25);
    }
    if (upright) {
      EXPECT_LT(farthest, 1e-3f);
    } else {
      EXPECT_GT(farthest, 0.1f) << "the flash rolls, and its look with it";
    }
    // The gun is removed and a frame run, so the second round starts without the first gun.
    world.destroy(spawned);
    frames(1);
  }
}

TEST_F(MuzzleFlashTest, ALookWithoutItsFlashOrTemplateIsRefused) {
  auto o = world.make("Gun");
  auto& flash = o->add<MuzzleFlash>();
  // The flash is checked before the look, so with both unset only the flash is reported.
  EXPECT_EQ(flash.check(), "'flash' is required");
  flash.flash = &o->addChild(world.make("Muzzle"));
  EXPECT_EQ(flash.check(), "'look' is required");
}

}  // namespace
}  // namespace gunsim
