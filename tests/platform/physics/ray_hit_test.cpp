/*
 * Checks the JSON written for a ray hit: the struck collider as a path of object names, and the
 * point as three numbers. One test writes a real hit after its target was destroyed, the other a
 * default-built one.
 */
#include "platform/physics/ray_hit.h"

#include <gtest/gtest.h>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"

namespace gunsim {
namespace {

TEST(RayHitTest, TheDumpNamesTheStruckObjectEvenAfterItIsGone) {
  Kinds kinds;
  MemoryPrefs prefs;
  World world(kinds, prefs);
  world.log().setEcho(false);
  auto range = world.make("range");
  auto casing = world.make("casing");
  casing->setLocalPosition({0.0f, 0.0f, -3.0f});
  casing->add<BoxCollider>();
  Object& struck = range->addChild(std::move(casing));
  world.spawn(std::move(range));

  // The box is centred at z = -3 and the ray meets its near face half a unit earlier, at -2.5.
  auto hit = world.physics().raycast(Ray{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}}, 10.0f);
  ASSERT_TRUE(hit);
  world.destroy(struck);
  world.step();
  EXPECT_EQ(Codec<RayHit>::write(*hit),
            (Json{{"collider", "range/casing"}, {"point", Json::array({0.0f, 0.0f, -2.5f})}}));
}

TEST(RayHitTest, NoHitDumpsAsNullAtTheOrigin) {
  EXPECT_EQ(Codec<RayHit>::write(RayHit{}),
            (Json{{"collider", nullptr}, {"point", Json::array({0.0f, 0.0f, 0.0f})}}));
}

}  // namespace
}  // namespace gunsim
