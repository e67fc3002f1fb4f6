/*
 * Presses the pointer at chosen pixels of a small range built in code and checks where touch
 * effects appear, or that none does. The scene, camera and floor come from a builder registered
 * with the world, so a test must load "Range" and step before it presses. A further test covers
 * displayparticle1, which has to outlive a scene load without adding objects.
 */
#include "effects/displayparticle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/template.h"
#include "platform/core/world.h"
#include "platform/level/kinds.h"
#include "platform/physics/box_collider.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"

namespace gunsim {
namespace {

constexpr Micros kFrame = 10'000;

/// The effect a touch puts down: one plain object.
class CoinTemplate final : public Template {
 public:
  const std::string& name() const override { return name_; }
  glm::vec3 position() const override { return {0, 0, 0}; }
  glm::quat rotation() const override { return {1, 0, 0, 0}; }
  std::unique_ptr<Object> build(World& world) const override { return world.make("Coin"); }

 private:
  std::string name_ = "coin";
};

/// A range built in code: a camera at (0, 2, 0) looking down -z, a floor whose
/// top lies at height 0 under it, and a spawner of touch effects.
class DisplayparticleTest : public ::testing::Test {
 protected:
  DisplayparticleTest() : world(kinds, prefs) {
    world.log().setEcho(false);
    // The builder runs at every load and makes a new spawner each time, which is what the test of
    // repeated visits depends on.
    world.addScene("Range", [this](World& w) {
      std::vector<std::unique_ptr<Object>> tops;
      auto eye = w.make("Camera");
      eye->setLocalPosition({0.0f, 2.0f, 0.0f});
      eye->add<Camera>().main = true;
      auto floor = w.make("Floor");
      floor->setLocalPosition({0.0f, -0.5f, -10.0f});
      floor->add<BoxCollider>().size = {40.0f, 1.0f, 40.0f};
      auto spawner = w.make("Touches");
      spawner->add<displayparticle>().coinPrefab = &coin;
      tops.push_back(std::move(eye));
      tops.push_back(std::move(floor));
      tops.push_back(std::move(spawner));
      return tops;
    });
  }
  // The step between down and up lets a frame see the pointer held. The step after the release
  // lets the next press count as a new one.
  void press(glm::vec2 pixel) {
    world.input().pointerDown(pixel);
    world.step(kFrame);
    world.input().pointerUp();
    world.step(kFrame);
  }
  // Looks at top-level objects only, so an effect put down under some parent would not be counted.
  std::vector<Object*> coins() const {
    std::vector<Object*> found;
    for (Object* top : world.topLevel()) {
      if (top->name() == "Coin") found.push_back(top);
    }
    return found;
  }
  // Walks every object, not just the top level, so a spawner moved under a parent still counts.
  int spawners() const {
    int n = 0;
    world.forEachObject([&n](Object& o) { n += o.get<displayparticle>() != nullptr ? 1 : 0; });
    return n;
  }
  glm::vec2 centre() const { return world.screenSize() * 0.5f; }

  Kinds kinds;
  MemoryPrefs prefs;
  World world;
  CoinTemplate coin;
};

TEST_F(DisplayparticleTest, APressOnTheFloorPutsTheEffectFiveUnitsAboveTheTouchedPoint) {
  world.loadSceneNow("Range");
  world.step(kFrame);
  // Pixel y grows downwards and the camera looks level from height 2, so a point at 0.9 of the
  // height gives a ray that falls to the floor.
  press({centre().x, world.screenSize().y * 0.9f});  // below the horizon: the floor
  const auto put = coins();
  ASSERT_EQ(put.size(), 1u);
  // The floor's top is at -0.5 + 0.5 = 0, and the effect stands 5 above it.
  EXPECT_NEAR(put[0]->position().y, 5.0f, 1e-4f);
  EXPECT_LT(put[0]->position().z, 0.0f);
  EXPECT_EQ(put[0]->rotation(), glm::quat(1, 0, 0, 0));
  EXPECT_TRUE(world.log().contains("touch at ("));
}

TEST_F(DisplayparticleTest, APressOnEmptySkyPutsNothingAndSaysSo) {
  world.loadSceneNow("Range");
  world.step(kFrame);
  // At 0.1 of the height the ray climbs and meets nothing, so the logged point is all zeros.
  press({centre().x, world.screenSize().y * 0.1f});
  EXPECT_TRUE(coins().empty());
  EXPECT_TRUE(world.log().contains("touch at (0.00, 0.00, 0.00) hit nothing; no effect"));
}

TEST_F(DisplayparticleTest, OneSpawnerStaysHoweverOftenItsSceneIsLoaded) {
  // Each load builds another spawner, so the count would reach 3 if copies piled up. It is taken
  // after two steps, which gives an extra one time to go.
  for (int visit = 0; visit < 3; ++visit) {
    world.loadSceneNow("Range");
    world.step(kFrame);
    world.step(kFrame);
    EXPECT_EQ(spawners(), 1) << "visit " << visit;
  }
  press({centre().x, world.screenSize().y * 0.9f});
  // Two live spawners would each answer the press, so a single effect confirms the count.
  EXPECT_EQ(coins().size(), 1u);
}

TEST(Displayparticle1Test, StaysAcrossLoadsAndPutsNothing) {
  Kinds kinds;
  MemoryPrefs prefs;
  World world(kinds, prefs);
  world.addScene("Empty", [](World&) { return std::vector<std::unique_ptr<Object>>{}; });
  auto o = world.make("Inert");
  o->add<displayparticle1>();
  world.spawn(std::move(o));
  world.step(kFrame);
  // The pointer stays down while the scene changes, so an effect put down by the press would raise
  // the object count above 1.
  world.input().pointerDown({10, 10});
  world.loadScene("Empty");
  world.step(kFrame);
  EXPECT_EQ(world.objectCount(), 1u);
}

}  // namespace
}  // namespace gunsim
