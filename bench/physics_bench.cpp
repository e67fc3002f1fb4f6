#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"

namespace gunsim {
namespace {

// A range-sized scene: a floor, four walls, seven crates, a camera, and a few
// casings and a grenade tumbling about.
void buildRange(World& world) {
  auto fixed = [&world](const std::string& name, glm::vec3 at, glm::vec3 size) {
    auto o = world.make(name);
    o->setLocalPosition(at);
    o->add<BoxCollider>().size = size;
    world.spawn(std::move(o));
  };
  fixed("floor", {0, -0.5f, 0}, {40, 1, 40});
  fixed("north", {0, 2, -20}, {40, 4, 1});
  fixed("south", {0, 2, 20}, {40, 4, 1});
  fixed("east", {20, 2, 0}, {1, 4, 40});
  fixed("west", {-20, 2, 0}, {1, 4, 40});
  for (int i = 0; i < 7; ++i) {
    fixed("crate" + std::to_string(i), {-9.0f + 3.0f * static_cast<float>(i), 0.5f, -10},
          {1, 1, 1});
  }

  auto eye = world.make("eye");
  eye->setLocalPosition({0, 1.6f, 5});
  eye->add<Camera>().main = true;
  world.spawn(std::move(eye));

  for (int i = 0; i < 4; ++i) {
    auto casing = world.make("casing" + std::to_string(i));
    casing->setLocalPosition({static_cast<float>(i) - 1.5f, 2.0f + static_cast<float>(i), -2});
    casing->add<BoxCollider>().size = {0.02f, 0.02f, 0.06f};
    RigidBody& body = casing->add<RigidBody>();
    body.mass = 0.05f;
    world.spawn(std::move(casing));
  }
  auto grenade = world.make("grenade");
  grenade->setLocalPosition({0, 1, 0});
  grenade->add<SphereCollider>().radius = 0.1f;
  world.spawn(std::move(grenade)).add<RigidBody>().mass = 0.4f;
}

// That range in a world of its own whose log stays quiet.
struct QuietRange {
  QuietRange() {
    world.log().setEcho(false);
    buildRange(world);
  }

  Kinds kinds;
  MemoryPrefs prefs;
  World world{kinds, prefs};
};

void BM_PhysicsFrameWithOneScreenRay(benchmark::State& state) {
  QuietRange range;
  World& world = range.world;
  Object& grenade = *world.findNamed("grenade");
  int frame = 0;
  for (auto _ : state) {
    // A throw now and then keeps something moving.
    if (++frame % 120 == 0) grenade.get<RigidBody>()->addRelativeForce({0, 50, -200});
    world.step();
    auto hit = world.physics().raycastFromScreen(world, {640, 360}, 100);
    benchmark::DoNotOptimize(hit);
  }
  state.SetLabel("12 fixed colliders, 5 bodies");
}
BENCHMARK(BM_PhysicsFrameWithOneScreenRay);

// The same range once the casings and the grenade came to rest: a frame of
// bodies lying asleep on the floor, and nothing else moving.
void BM_PhysicsFrameWithEveryBodyAtRest(benchmark::State& state) {
  QuietRange range;
  World& world = range.world;
  // Well past the two still seconds after which a body rests.
  constexpr int kSettlingFrames = 600;
  for (int i = 0; i < kSettlingFrames; ++i) world.step();
  for (auto _ : state) world.step();
  state.SetLabel("12 fixed colliders, 5 bodies at rest");
}
BENCHMARK(BM_PhysicsFrameWithEveryBodyAtRest);

}  // namespace
}  // namespace gunsim
