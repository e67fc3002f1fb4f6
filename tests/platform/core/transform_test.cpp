// World transforms are kept between changes: what reads them on the frame of
// a change (a later tick's ray, the children, the renderer after the frame)
// must see the change, never last frame's place.
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/level/describe.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/mesh.h"

namespace gunsim {
namespace {

constexpr float kNear = 1e-4f;

// Runs `change` in its tick, once.
class Mover final : public Component {
 public:
  static constexpr const char* kKind = "TestMover";
  static void describe(Describe<Mover>&) {}
  void tick() override {
    if (change) std::exchange(change, nullptr)();
  }
  std::function<void()> change;
};

// In its tick, after the mover's, reads where the part is and casts a ray
// along -z through where it should be.
class Looker final : public Component {
 public:
  static constexpr const char* kKind = "TestLooker";
  static void describe(Describe<Looker>&) {}
  void tick() override {
    if (part == nullptr) return;
    seen = part->position();
    const auto hit = world().physics().raycast(Ray{{aim.x, aim.y, 5.0f}, {0, 0, -1}}, 100.0f);
    struck = hit ? hit->object : nullptr;
  }
  Object* part = nullptr;
  glm::vec3 aim{0.0f};
  glm::vec3 seen{0.0f};
  Object* struck = nullptr;
};

class TransformTest : public ::testing::Test {
 protected:
  TransformTest() : world(kinds, prefs) {
    world.log().setEcho(false);
    auto eye = world.make("Camera");
    eye->setLocalPosition({0, 0, 10});
    eye->add<Camera>().main = true;
    world.spawn(std::move(eye));
    mover = &world.spawn(world.make("mover")).add<Mover>();
    // base > gun > part, the part a box with a mesh one unit right of the gun.
    auto base = world.make("base");
    auto gun = world.make("gun");
    gun->setLocalPosition({0, 0, -4});
    auto p = world.make("part");
    p->setLocalPosition({1, 0, 0});
    p->add<BoxCollider>().size = glm::vec3(0.5f);
    p->add<Mesh>().size = glm::vec3(0.5f);
    gun->addChild(std::move(p));
    base->addChild(std::move(gun));
    this->base = &world.spawn(std::move(base));
    this->gun = world.findPath("base/gun");
    part = world.findPath("base/gun/part");
    looker = &world.spawn(world.make("looker")).add<Looker>();
    looker->part = part;
  }

  Kinds kinds;
  MemoryPrefs prefs;
  World world;
  Mover* mover;
  Looker* looker;
  Object* base;
  Object* gun;
  Object* part;
};

TEST_F(TransformTest, AChangeIsSeenByRaysChildrenAndTheRendererOnItsFrame) {
  struct Case {
    const char* name;
    std::function<void(Object& base, Object& gun)> change;
    glm::vec3 part;  // where the part is then, world units
  };
  const Case cases[] = {
      {"the gun's own position",
       [](Object&, Object& g) {
         g.setLocalPosition({3, 1, -6});
       },
       {4, 1, -6}},
      {"the gun placed in the world",
       [](Object& b, Object& g) {
         b.setLocalPosition({0, 2, 0});
         g.setPosition({-2, 0, -8});
       },
       {-1, 0, -8}},
      {"the gun turned",
       [](Object&, Object& g) {
         g.setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
       },
       {0, 1, -4}},
      {"the gun scaled", [](Object&, Object& g) { g.setLocalScale(glm::vec3(3.0f)); }, {3, 0, -4}},
      {"the base moved",
       [](Object& b, Object&) {
         b.setLocalPosition({0, -2, 1});
       },
       {1, -2, -3}},
      {"moved, read and put back, as a replay restores it",
       [](Object&, Object& g) {
         g.setLocalPosition({5, 5, -5});
         (void)g.child("part")->position();
         g.setLocalPosition({0, 0, -4});
       },
       {1, 0, -4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    base->setLocalPosition({0, 0, 0});
    gun->setLocalPosition({0, 0, -4});
    gun->setLocalRotation(glm::quat(1, 0, 0, 0));
    gun->setLocalScale(glm::vec3(1.0f));
    // The frame before reads everything, so that nothing is left to compute.
    world.step();
    DrawList before;
    before.collect(world);
    (void)part->position();

    mover->change = [&] { c.change(*base, *gun); };
    looker->aim = c.part;
    world.step();
    EXPECT_NEAR(glm::distance(looker->seen, c.part), 0.0f, kNear) << "the child";
    EXPECT_EQ(looker->struck, part) << "a ray on the same frame";
    DrawList after;
    after.collect(world);
    ASSERT_EQ(after.lit.size(), 1u);
    EXPECT_NEAR(glm::distance(after.lit[0].centre, c.part), 0.0f, kNear) << "the renderer";
  }
}

TEST_F(TransformTest, ABodysPartsAreWhereThePhysicsStepLeftItForTheTicksAfterIt) {
  gun->add<RigidBody>().useGravity = false;
  world.step();
  gun->get<RigidBody>()->setVelocity({0, 60, 0});  // a unit a frame, upwards
  world.step();
  const glm::vec3 now = part->position();
  EXPECT_GT(now.y, 0.5f);
  // The next step moves it a unit up; the looker's ray there must find it.
  looker->aim = now + glm::vec3(0, 1, 0);
  world.step();
  EXPECT_EQ(looker->struck, part);
  EXPECT_NEAR(looker->seen.y, now.y + 1.0f, 1e-3f);
}

}  // namespace
}  // namespace gunsim
