/*
 * Checks that a launcher sends a grenade when a barrel's flash goes from off to on, and not while
 * it stays on. The test switches two flash objects by hand, steps one frame per change and counts
 * the grenades at the top level of the world. The flashes double as the barrels, so their
 * positions are where the grenades must appear.
 */
#include "firearms/barrel_launch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <glm/geometric.hpp>

#include "platform/core/template.h"
#include "platform/core/world.h"
#include "platform/level/kinds.h"
#include "platform/prefs/prefs.h"

namespace gunsim {
namespace {

constexpr Micros kFrame = 10'000;

class GrenadeTemplate final : public Template {
 public:
  const std::string& name() const override { return name_; }
  glm::vec3 position() const override { return {}; }
  glm::quat rotation() const override { return {1, 0, 0, 0}; }
  // A bare object with no body, so it stays where it was put and its position can still be checked
  // at the end.
  std::unique_ptr<Object> build(World& world) const override { return world.make("Grenade"); }

 private:
  std::string name_ = "grenade";
};

TEST(BarrelLaunchTest, EachFlashThatComesOnSendsOneGrenadeFromItsBarrel) {
  Kinds kinds;
  MemoryPrefs prefs;
  World world{kinds, prefs};
  GrenadeTemplate grenade;
  auto gun = world.make("Launcher");
  Object& left = gun->addChild(world.make("FlashLeft"));
  left.setLocalPosition({-0.03f, 0.07f, 0.47f});
  Object& right = gun->addChild(world.make("FlashRight"));
  right.setLocalPosition({0.03f, 0.07f, 0.47f});
  right.setActive(false);  // left is on already when the gun shows: no shot
  auto& launch = gun->add<BarrelLaunch>();
  launch.grenade = &grenade;
  launch.barrels = {&left, &right};
  world.spawn(std::move(gun));

  const auto grenades = [&world] {
    std::vector<Object*> found;
    for (Object* o : world.topLevel()) {
      if (o->name() == "Grenade") found.push_back(o);
    }
    return found;
  };
  // The first frame only takes in the state the gun was shown with; a flash already on does not
  // count as coming on.
  world.step(kFrame);
  EXPECT_TRUE(grenades().empty());

  struct Step {
    bool left;
    bool right;
    std::size_t grenades;
  };
  // Off and on again is a new shot; a flash held on is one shot.
  const Step steps[] = {{false, false, 0}, {true, false, 1}, {true, false, 1},
                        {false, true, 2},  {true, true, 3},  {false, false, 3}};
  for (const Step& s : steps) {
    left.setActive(s.left);
    right.setActive(s.right);
    world.step(kFrame);
    EXPECT_EQ(grenades().size(), s.grenades);
  }
  // The first grenade came from the left and the second from the right, and the list is taken to
  // keep that order.
  const auto all = grenades();
  EXPECT_LT(glm::length(all[0]->position() - left.position()), 1e-5f);
  EXPECT_LT(glm::length(all[1]->position() - right.position()), 1e-5f);
}

}  // namespace
}  // namespace gunsim
