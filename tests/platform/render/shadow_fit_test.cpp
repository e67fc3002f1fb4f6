/*
 * Fits a light's view around small parts given as bounding spheres and checks what it covers.
 * castsShadow decides by size and distance which parts count, and fitShadow frames those alone.
 * The projected points are compared with -1..1 without dividing by w, as the light's projection is
 * orthographic.
 */
#include "platform/render/shadow_fit.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

namespace gunsim {
namespace {

// A draw with nothing but its bounding sphere, which is what these tests vary.
MeshDraw at(glm::vec3 centre, float radius) {
  MeshDraw d;
  d.centre = centre;
  d.radius = radius;
  return d;
}

TEST(ShadowFit, CoversEveryCasterAndLeavesOutFloorsAndFarParts) {
  const glm::vec3 eye{0, 0, 0};
  const std::vector<MeshDraw> lit = {at({0.2f, 0, -1}, 0.1f), at({-0.3f, 0.1f, -1.5f}, 0.2f),
                                     at({0, -1, -5}, 40.0f), at({0, 0, -30}, 0.5f)};
  EXPECT_TRUE(castsShadow(lit[0], eye));
  EXPECT_FALSE(castsShadow(lit[2], eye)) << "a floor receives but does not cast";
  EXPECT_FALSE(castsShadow(lit[3], eye)) << "beyond the reach";

  const glm::vec3 toward = glm::normalize(glm::vec3(-0.5f, 0.8f, 0.4f));
  const ShadowView view = fitShadow(lit, eye, toward, 1024);
  ASSERT_TRUE(view.enabled);
  // Only the first two parts cast. The six points where each sphere reaches farthest along the
  // world axes must fall inside the map.
  for (int i = 0; i < 2; ++i) {
    for (const glm::vec3 side : {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)}) {
      for (const float sign : {-1.0f, 1.0f}) {
        const glm::vec4 p =
            view.lightViewProj * glm::vec4(lit[i].centre + side * sign * lit[i].radius, 1.0f);
        EXPECT_LE(std::abs(p.x), 1.0f);
        EXPECT_LE(std::abs(p.y), 1.0f);
        EXPECT_LE(std::abs(p.z), 1.0f);
      }
    }
  }
  // The floor below the casters lies within the map's depth, so it is shadowed.
  const glm::vec4 floor = view.lightViewProj * glm::vec4(0.0f, -1.0f, -1.2f, 1.0f);
  EXPECT_LE(floor.z, 1.0f);
  // At 1024 texels this allows a map about 2 units wide. The casters span about 1, while the
  // floor's radius of 40 would need 80 / 1024, or about 0.08 a texel.
  EXPECT_LT(view.texelWorld, 0.002f) << "texels go to the small parts, not the floor";
}

TEST(ShadowFit, ASmallMoveOfAPartKeepsTheMapsTexelsInPlace) {
  const glm::vec3 toward{0, 1, 0};
  const ShadowView a = fitShadow({at({0, 0, -1}, 0.3f)}, {}, toward, 1024);
  // The map must hold a sphere 0.6 wide, so a texel is at least 0.6 / 1024, about 0.0006. The move
  // of 0.0004 is smaller than that.
  const ShadowView b = fitShadow({at({0.0004f, 0, -1}, 0.3f)}, {}, toward, 1024);
  EXPECT_EQ(a.texelWorld, b.texelWorld);
  const glm::vec4 pa = a.lightViewProj * glm::vec4(0.1f, 0, -1, 1);
  const glm::vec4 pb = b.lightViewProj * glm::vec4(0.1f, 0, -1, 1);
  // Clip space from -1 to 1 covers 1024 texels, so multiplying by 512 turns the difference into
  // texels.
  EXPECT_NEAR(pa.x * 512.0f, pb.x * 512.0f, 1e-3f) << "shifted by whole texels, here none";
}

TEST(ShadowFit, NothingToCastTurnsTheShadowOff) {
  EXPECT_FALSE(fitShadow({}, {}, {0, 1, 0}, 1024).enabled);
  // A list with a part in it counts as empty when that part is too big to cast.
  EXPECT_FALSE(fitShadow({at({0, 0, -1}, 50.0f)}, {}, {0, 1, 0}, 1024).enabled);
}

}  // namespace
}  // namespace gunsim
