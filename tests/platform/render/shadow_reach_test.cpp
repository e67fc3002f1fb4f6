/*
 * Finds the screen rectangles in which a surface has to look the shadow up, and checks them for
 * quads around one floating part. SetUp fits the shadow to the part, a test adds quads as
 * triangles, and rects() passes the whole index range on. Surfaces the shadow cannot darken must
 * give no rectangle, and overlapping ones must give a single one.
 */
#include "platform/render/shadow_reach.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace gunsim {
namespace {

// A part floating before the eye, which looks down -z on a 320x180 screen
// with the key light from the upper left behind it, and quads around it.
class ShadowReachTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MeshDraw part;
    part.centre = kPart;
    part.radius = 0.2f;
    shadow = fitShadow({part}, {}, kToward, 512);
    ASSERT_TRUE(shadow.enabled);
  }

  // The quad a b c d (counter-clockwise seen from its front) as two triangles.
  void quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    // Indices count from the vertices already stored, so that a second quad does not point into
    // the first.
    const auto first = static_cast<std::uint32_t>(vertices.size());
    for (const glm::vec3 p : {a, b, c, d}) {
      LitVertex v;
      v.position = p;
      vertices.push_back(v);
    }
    indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  }
  std::vector<PixelRect> rects() {
    std::vector<PixelRect> out;
    shadowRects(vertices, indices, 0, indices.size(), shadow, kViewProj, {}, kSize, out);
    return out;
  }
  // Divides by w and maps -1..1 to 0..size, with y growing upward from the bottom of the screen.
  // The point must lie in front of the eye.
  static glm::vec2 pixelOf(glm::vec3 p) {
    const glm::vec4 c = kViewProj * glm::vec4(p, 1.0f);
    return (glm::vec2(c) / c.w * 0.5f + 0.5f) * glm::vec2(kSize);
  }

  static constexpr glm::ivec2 kSize{320, 180};
  static inline const glm::vec3 kPart{0.0f, 0.0f, -2.0f};
  static inline const glm::vec3 kToward = glm::normalize(glm::vec3(-0.55f, 0.8f, 0.45f));
  // A projection alone is enough: the eye is at the origin and looks down -z, so the view matrix
  // would be the identity.
  static inline const glm::mat4 kViewProj =
      glm::perspective(glm::radians(60.0f), 320.0f / 180.0f, 0.05f, 500.0f);
  ShadowView shadow;
  std::vector<LitVertex> vertices;
  std::vector<std::uint32_t> indices;
};

TEST_F(ShadowReachTest, AFloorLooksTheShadowUpOnlyAroundWhereItFalls) {
  // The floor starts at z = 2, behind the eye, so its triangles cross the near plane and cannot be
  // projected corner by corner.
  quad({-7, -1, 2}, {7, -1, 2}, {7, -1, -30}, {-7, -1, -30});
  const std::vector<PixelRect> found = rects();
  ASSERT_EQ(found.size(), 1u) << "the floor's two triangles meet in one rectangle";
  const PixelRect& r = found[0];
  // Where the light through the part's middle meets the floor.
  const glm::vec3 spot = kPart - kToward * (1.0f / kToward.y);
  const glm::vec2 at = pixelOf(spot);
  EXPECT_GE(at.x, r.x);
  EXPECT_LE(at.x, r.x + r.width);
  EXPECT_GE(at.y, r.y);
  EXPECT_LE(at.y, r.y + r.height);
  EXPECT_LT(r.width * r.height, kSize.x * kSize.y / 4)
      << "most of the floor, in view below the horizon, is out of reach";
  EXPECT_GE(r.x, 0);
  EXPECT_GE(r.y, 0);
  EXPECT_LE(r.x + r.width, kSize.x);
  EXPECT_LE(r.y + r.height, kSize.y);
}

TEST_F(ShadowReachTest, NothingIsLookedUpWhereTheShadowCannotDarkenAnything) {
  struct Case {
    const char* what;
    glm::vec3 a, b, c, d;
    bool shadowOn;
  };
  // Each case has its own reason to be left out. The wall faces both the eye and the light, so it
  // is not dropped for being turned away; the light through the part has fallen to about y = -58
  // by x = 40, far below the wall. The ceiling faces the eye but lies on the light's side of the
  // part.
  const Case cases[] = {
      {"the floor with the shadow off",
       {-7, -1, 2},
       {7, -1, 2},
       {7, -1, -30},
       {-7, -1, -30},
       false},
      {"the floor's underside, turned away",
       {-7, -1, 2},
       {-7, -1, -30},
       {7, -1, -30},
       {7, -1, 2},
       true},
      {"a wall far to the right, clear of the shadow",
       {40, -1, 2},
       {40, 8, 2},
       {40, 8, -30},
       {40, -1, -30},
       true},
      {"a ceiling between the part and the light",
       {-7, 3, 2},
       {-7, 3, -30},
       {7, 3, -30},
       {7, 3, 2},
       true},
  };
  for (const Case& c : cases) {
    vertices.clear();
    indices.clear();
    quad(c.a, c.b, c.c, c.d);
    // The flag is changed in the shared fixture member, so the fitted view is put back for the
    // next case.
    ShadowView kept = shadow;
    shadow.enabled = c.shadowOn;
    EXPECT_TRUE(rects().empty()) << c.what;
    shadow = kept;
  }
}

TEST_F(ShadowReachTest, RectanglesThatOverlapAreJoined) {
  // Two floors at nearly the same height under the part, overlapping on the screen.
  quad({-7, -1, 2}, {7, -1, 2}, {7, -1, -30}, {-7, -1, -30});
  quad({-7, -1.01f, 2}, {7, -1.01f, 2}, {7, -1.01f, -30}, {-7, -1.01f, -30});
  // The two floors make four triangles, and their rectangles must all end up in one.
  EXPECT_EQ(rects().size(), 1u);
}

}  // namespace
}  // namespace gunsim
