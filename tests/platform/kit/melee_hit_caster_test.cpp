/*
 * Strikes a crate in a small physics world and checks what the blow leaves behind. place() spawns
 * the caster and the crate and steps the world once; a test then calls strike() and reads the hit
 * counts, the damage, the body's pending force and the puff among the top-level objects. The
 * caster, body and dummy pointers are null until place() has run, so it comes first in each test.
 */
#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "melee/training_dummy.h"
#include "platform/core/template.h"
#include "platform/core/world.h"
#include "platform/kit/melee_hit_caster.h"
#include "platform/level/kinds.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/prefs/prefs.h"

namespace gunsim {
namespace {

// What a strike leaves where it lands.
class PuffTemplate final : public Template {
 public:
  const std::string& name() const override { return name_; }
  glm::vec3 position() const override { return {}; }
  glm::quat rotation() const override { return {1, 0, 0, 0}; }
  std::unique_ptr<Object> build(World& world) const override { return world.make("Puff"); }

 private:
  std::string name_ = "puff";
};

// The caster at the origin facing -z, reach 2; a crate on a body whose
// struck part is a child, with a dummy's "Damage" on the crate's root.
class HitCasterTest : public ::testing::Test {
 protected:
  void place(glm::vec3 crateAt) {
    auto c = world.make("Caster");
    caster = &c->add<MeleeHitCaster>();
    caster->impact = &puff;
    caster->spread = 0.0f;
    world.spawn(std::move(c));
    auto crate = world.make("Crate");
    crate->setLocalPosition(crateAt);
    body = &crate->add<RigidBody>();
    body->useGravity = false;
    dummy = &crate->add<TrainingDummy>();
    // The half-unit cube puts the near face 0.25 in front of the crate's centre, so a crate at z
    // -1.5 is struck at z -1.25.
    crate->addChild(world.make("Side")).add<BoxCollider>().size = glm::vec3(0.5f);
    world.spawn(std::move(crate));
    world.step();
  }
  Object* puffAt() const {
    for (Object* o : world.topLevel()) {
      if (o->name() == "Puff") return o;
    }
    return nullptr;
  }

  Kinds kinds;
  MemoryPrefs prefs;
  World world{kinds, prefs};
  PuffTemplate puff;
  MeleeHitCaster* caster = nullptr;
  RigidBody* body = nullptr;
  TrainingDummy* dummy = nullptr;
};

TEST_F(HitCasterTest, AStrikeInReachPushesTheBodyDamagesItAndLeavesThePuffOnItsFace) {
  place({0, 0, -1.5f});
  caster->strike();
  EXPECT_EQ(caster->hits, 1);
  EXPECT_EQ(dummy->hits, 1);
  EXPECT_FLOAT_EQ(dummy->taken, caster->damage);
  EXPECT_NEAR(glm::distance(body->pendingForce(), glm::vec3(0, 0, -caster->force)), 0.0f, 1e-3f);
  ASSERT_NE(puffAt(), nullptr);
  EXPECT_NEAR(glm::distance(puffAt()->position(), glm::vec3(0, 0, -1.25f)), 0.0f, 1e-3f);
}

TEST_F(HitCasterTest, NothingBeyondReachOrBehindIsStruck) {
  // Too far, behind, and off to the side: the first crate's near face is at z -2.35, past the
  // reach of 2, and the last spans x 1.25 to 1.75, clear of the line along -z.
  for (glm::vec3 at : {glm::vec3(0, 0, -2.6f), glm::vec3(0, 0, 1.5f), glm::vec3(1.5f, 0, -1)}) {
    SCOPED_TRACE(at.x + at.z);
    place(at);
    caster->strike();
    EXPECT_EQ(caster->hits, 0);
    EXPECT_EQ(dummy->hits, 0);
    EXPECT_EQ(body->pendingForce(), glm::vec3(0.0f));
    EXPECT_EQ(puffAt(), nullptr);
    // The next round needs an empty world, or the old crate and caster would still stand beside
    // the pair that place() spawns.
    for (Object* o : world.topLevel()) world.destroy(*o);
    world.step();
  }
}

}  // namespace
}  // namespace gunsim
