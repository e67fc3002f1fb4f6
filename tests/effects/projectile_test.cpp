/*
 * Fires slugs down -z at plates and a loose body, and checks damage, marks, momentum and how a
 * slug ends. The slug and what it leaves behind are templates built by functions, each giving its
 * object a distinct name, so results are read by counting names in the world. A slug that strikes
 * leaves a mark and an impact effect, while one that runs out of time leaves its expiry effect
 * instead.
 */
#include "effects/projectile.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "effects/damage_tally.h"
#include "platform/core/template.h"
#include "platform/core/world.h"
#include "platform/level/kinds.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/prefs/prefs.h"

namespace gunsim {
namespace {

constexpr Micros kFrame = 10'000;

/// A template built by a function, named `name`.
class MadeTemplate final : public Template {
 public:
  MadeTemplate(std::string name, std::function<std::unique_ptr<Object>(World&)> make)
      : name_(std::move(name)), make_(std::move(make)) {}
  const std::string& name() const override { return name_; }
  glm::vec3 position() const override { return {}; }
  glm::quat rotation() const override { return {1, 0, 0, 0}; }
  std::unique_ptr<Object> build(World& world) const override { return make_(world); }

 private:
  std::string name_;
  std::function<std::unique_ptr<Object>(World&)> make_;
};

class ProjectileTest : public ::testing::Test {
 protected:
  ProjectileTest() { world.log().setEcho(false); }

  /// A slug at the origin at `speed`, its +z turned to fly down -z.
  void fire(float speed = 160.0f) {
    // Must come before the clone, because the slug's function reads this field while it builds the
    // object.
    slugSpeed = speed;
    // Half a turn about y takes the slug's forward +z to -z, towards the plates.
    world.clone(slug, {}, glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
  }
  /// A target plate 2 mm thick across the slug's path, `at` units away.
  Object& plate(float at, int layer = 0) {
    auto o = world.make("Plate");
    // The distance is given as a positive number and negated here, as the range runs down -z.
    o->setLocalPosition({0.0f, 0.0f, -at});
    o->setLayer(layer);
    o->add<BoxCollider>().size = {1.0f, 1.0f, 0.002f};
    o->add<DamageTally>();
    return world.spawn(std::move(o));
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(kFrame);
  }
  int named(const std::string& name) const {
    int n = 0;
    world.forEachObject([&](Object& o) { n += o.name() == name ? 1 : 0; });
    return n;
  }

  Kinds kinds;
  MemoryPrefs prefs;
  World world{kinds, prefs};
  float slugSpeed = 0.0f;
  MadeTemplate mark{"mark", [](World& w) { return w.make("Mark"); }};
  MadeTemplate spark{"spark", [](World& w) { return w.make("Spark"); }};
  MadeTemplate blast{"blast", [](World& w) { return w.make("Blast"); }};
  // Captures the fixture and not values, so each clone takes the speed set most recently.
  MadeTemplate slug{"slug", [this](World& w) {
                      auto o = w.make("Slug");
                      o->add<SphereCollider>().radius = 0.01f;
                      auto& body = o->add<RigidBody>();
                      // At 160 units a second the slug covers 1.6 units in a frame. A plate 0.002
                      // thick would lie between two positions without the sweep that this turns
                      // on.
                      body.continuousCollision = true;
                      body.mass = 0.03f;
                      body.useGravity = false;
                      auto& p = o->add<Projectile>();
                      p.mark = &mark;
                      p.impact = &spark;
                      p.expire = &blast;
                      p.lifetime = 2.0f;
                      p.speed = slugSpeed;
                      return o;
                    }};
};

TEST_F(ProjectileTest, ASlugReachesAThinTargetMarksItDamagesItOnceAndIsGone) {
  Object& target = plate(20.0f);
  fire();
  frames(14);  // 1.6 units a frame: 20 units in about 13 frames
  const DamageTally& tally = *target.get<DamageTally>();
  EXPECT_EQ(tally.hits, 1);
  EXPECT_EQ(tally.damageTaken, 50.0f);
  ASSERT_EQ(target.children().size(), 1u);
  const Object& left = *target.children()[0];
  EXPECT_EQ(left.name(), "Mark");
  // The mark is a child of the plate, but its world position is compared here, and that lies on
  // the plate's near face to within 0.02.
  EXPECT_NEAR(left.position().z, -20.0f, 0.02f) << "where it struck";
  // The mark's +z points back up the range, against the slug's flight along -z.
  EXPECT_GT((left.rotation() * glm::vec3(0, 0, 1)).z, 0.99f) << "facing out towards the gun";
  EXPECT_EQ(named("Spark"), 1);
  EXPECT_EQ(named("Slug"), 0);
  EXPECT_EQ(named("Blast"), 0) << "its life ended on the target, not by its fuse";
  // Three more seconds outlast the slug's lifetime of two, so a late second hit would show here.
  frames(300);
  EXPECT_EQ(tally.hits, 1);
}

TEST_F(ProjectileTest, ASlugThatHitsNothingEndsByItselfAndPassesWhatRaysPassThrough) {
  Object& casing = plate(5.0f, Object::kIgnoreRaycastLayer);
  // At 10 units a second the slug meets the plate after 0.5 s. After 150 frames, 1.5 s, it still
  // flies, and 60 more bring it to 2.1 s, past its lifetime of 2.
  fire(10.0f);
  frames(150);
  EXPECT_EQ(casing.get<DamageTally>()->hits, 0) << "passed at 0.5 s";
  EXPECT_EQ(named("Slug"), 1);
  frames(60);
  EXPECT_EQ(named("Slug"), 0) << "gone after its two seconds";
  // This object comes only from the slug's timeout, so it shows which way the slug ended.
  EXPECT_EQ(named("Blast"), 1) << "what its end leaves";
  EXPECT_EQ(named("Mark"), 0);
}

TEST_F(ProjectileTest, ItHandsItsMomentumToTheBodyItStrikes) {
  auto o = world.make("Can");
  o->setLocalPosition({0.0f, 0.0f, -3.0f});
  o->add<BoxCollider>().size = glm::vec3(0.1f);
  RigidBody& can = o->add<RigidBody>();
  can.mass = 0.3f;
  can.useGravity = false;
  world.spawn(std::move(o));
  fire();
  // The can is 3 units away and the slug covers 3.2 in two frames, so the third is a margin.
  frames(3);
  EXPECT_EQ(named("Slug"), 0);
  // 0.03 × 160 spread over 0.3: about 16 units a second down the range.
  EXPECT_NEAR(can.velocity().z, -16.0f, 1.0f);
}

}  // namespace
}  // namespace gunsim
