/*
 * Builds each kind of shape in a unit box and checks its triangles, normals and outline. One
 * parameterized test holds the rules that all the listed shapes share, and the others look at what
 * is special to one shape. Sizes are applied after the geometry is made, so caps and bevels go in
 * as fractions of the box, worked out from the real size by capsuleCap and bevelCut. Profiles are
 * given in 0..1 and end up in -0.5..0.5.
 */
#include "platform/render/shape_geometry.h"

#include <cmath>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

namespace gunsim {
namespace {

// A turned part with a shoulder and a taper, and a gun-grip outline with a dent
// (the trigger guard's side), so that both convex and concave corners are seen.
const std::vector<glm::vec2> kTurned{{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.4f},
                                     {0.6f, 0.5f}, {0.6f, 1.0f}, {0.0f, 1.0f}};
// The dent is the corner at (0.5, 0.5), where the outline turns inward.
const std::vector<glm::vec2> kGrip{{0.0f, 1.0f}, {0.0f, 0.6f}, {0.3f, 0.0f}, {0.6f, 0.0f},
                                   {0.5f, 0.5f}, {1.0f, 0.5f}, {1.0f, 1.0f}};

ShapeForm capped(float cap) {
  ShapeForm f;
  f.cap = cap;
  return f;
}
ShapeForm cut(glm::vec3 bevel) {
  ShapeForm f;
  f.bevel = bevel;
  return f;
}
// The form keeps a view of the points and no copy, so the vector passed in must outlive it.
ShapeForm along(std::span<const glm::vec2> profile) {
  ShapeForm f;
  f.profile = profile;
  return f;
}

struct ShapeCase {
  const char* name;
  Shape shape;
  ShapeForm form;
};

// GoogleTest finds this through the namespace of ShapeCase and prints the name in its messages;
// without it a failing case would show up as raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) {
  *os << c.name;
}

class EveryShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(EveryShape, FitsTheUnitBoxWithUnitNormalsAndTrianglesFacingOut) {
  const ShapeGeometry g = makeShape(GetParam().shape, GetParam().form);
  ASSERT_FALSE(g.indices.empty());
  ASSERT_EQ(g.indices.size() % 3, 0u);
  glm::vec3 lo{1e9f}, hi{-1e9f};
  for (const ShapeVertex& v : g.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
  }
  // The bounds must touch the box on all three axes, not just stay inside it, or a mesh would come
  // out smaller than its size.
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(lo[axis], -0.5f, 1e-4f) << "axis " << axis;
    EXPECT_NEAR(hi[axis], 0.5f, 1e-4f) << "axis " << axis;
  }
  for (std::size_t i = 0; i < g.indices.size(); i += 3) {
    ASSERT_LT(g.indices[i + 2], g.vertices.size());
    const ShapeVertex& a = g.vertices[g.indices[i]];
    const ShapeVertex& b = g.vertices[g.indices[i + 1]];
    const ShapeVertex& c = g.vertices[g.indices[i + 2]];
    const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    // A triangle with two corners at the pole has no area, so its cross product has no direction
    // to compare with the normals.
    if (glm::length(face) < 1e-7f) continue;  // the pole of a dome
    // The corners' normals are added up because on a curved surface each one leans away from the
    // flat face.
    EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f)
        << GetParam().name << " triangle " << i / 3 << " is wound against its normals";
  }
}

// The last argument names each test after its shape, so the names have to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Shapes, EveryShape,
    ::testing::Values(ShapeCase{"box", Shape::box, {}}, ShapeCase{"cylinder", Shape::cylinder, {}},
                      ShapeCase{"sphere", Shape::sphere, {}},
                      ShapeCase{"capsule", Shape::capsule, capped(capsuleCap({0.2f, 1.0f, 0.2f}))},
                      ShapeCase{"wedge", Shape::wedge, {}}, ShapeCase{"tube", Shape::tube, {}},
                      ShapeCase{"bevel", Shape::bevel, cut({0.1f, 0.3f, 0.05f})},
                      ShapeCase{"lathe", Shape::lathe, along(kTurned)},
                      ShapeCase{"extrude", Shape::extrude, along(kGrip)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShapeGeometry, LevelNamesMapToShapesAndOthersToNone) {
  EXPECT_EQ(shapeNamed("tube"), Shape::tube);
  EXPECT_EQ(shapeNamed("wedge"), Shape::wedge);
  EXPECT_FALSE(shapeNamed("cone").has_value());
  // Names are matched with their case, so a capital letter is enough to miss.
  EXPECT_FALSE(shapeNamed("Box").has_value());
}

TEST(ShapeGeometry, CapsuleEndsAreHalfSpheresOnceScaled) {
  const glm::vec3 size{0.2f, 1.0f, 0.2f};
  const float cap = capsuleCap(size);
  // The cap is half the width as a fraction of the height, 0.5 * 0.2 / 1.0 = 0.1. The tolerance of
  // 1/64 leaves room for rounding the fraction.
  EXPECT_NEAR(cap, 0.1f, 1.0f / 64.0f);
  const ShapeGeometry g = makeShape(Shape::capsule, capped(cap));
  const glm::vec3 topCentre{0.0f, (0.5f - cap) * size.y, 0.0f};
  for (const ShapeVertex& v : g.vertices) {
    const glm::vec3 p = v.position * size;
    // Only the upper dome is measured; vertices at or below its centre belong to the side or to
    // the lower dome.
    if (p.y <= topCentre.y + 1e-4f) continue;
    EXPECT_NEAR(glm::distance(p, topCentre), 0.5f * size.x, 0.01f);
  }
  // Half the width over the height would be 1 here. The cap stops at 0.5, where the two domes meet
  // in the middle.
  EXPECT_EQ(capsuleCap({1.0f, 0.5f, 1.0f}), 0.5f) << "a capsule wider than tall is a sphere";
}

TEST(ShapeGeometry, ATubeHasADarkBoreFacingInward) {
  const ShapeGeometry g = makeShape(Shape::tube);
  int boreVertices = 0;
  for (const ShapeVertex& v : g.vertices) {
    const float r = std::hypot(v.position.x, v.position.z);
    // Picks the bore's wall by its radius and level normal. The end rings have vertices at the
    // same radius, but their normals point up or down.
    if (std::abs(r - 0.5f * kTubeBore) > 1e-4f || v.normal.y != 0.0f) continue;
    ++boreVertices;
    EXPECT_LT(glm::dot(v.normal, glm::vec3(v.position.x, 0.0f, v.position.z)), 0.0f);
    EXPECT_LT(v.occlusion, 1.0f);
  }
  // Without this count the test would pass on a tube that has no bore at all.
  EXPECT_GT(boreVertices, 0);
}

TEST(ShapeGeometry, TheWedgeSlopesDownTowardPlusZ) {
  const ShapeGeometry g = makeShape(Shape::wedge);
  for (const ShapeVertex& v : g.vertices) {
    // Everything in the upper half must lie on the back face at z = -0.5, so the top is a single
    // edge and the surface falls from there to the front.
    if (v.position.y > 0.0f) {
      EXPECT_FLOAT_EQ(v.position.z, -0.5f);
    }
  }
}

TEST(ShapeGeometry, ABevelCutsEveryEdgeByTheSameWidthOnceScaled) {
  const glm::vec3 size{0.03f, 0.05f, 0.2f};
  // The cut is a fraction for each axis, so it differs between them to give one real width: 0.005
  // / 0.03 is about 0.167 on x, and 0.005 / 0.2 = 0.025 on z.
  const glm::vec3 edge = bevelCut(size, 0.005f);
  EXPECT_NEAR(edge.x * size.x, 0.005f, 0.0002f);
  EXPECT_NEAR(edge.z * size.z, 0.005f, 0.0002f);
  // A width of 0 asks for the default and not for a sharp box.
  EXPECT_NEAR(bevelCut(size, 0.0f).x * size.x, 0.2f * 0.03f, 0.0002f)
      << "a fifth of the shortest side";
  // A width of 1 on a side of 0.2 would be a fraction of 5. It is held at 0.45, below the 0.5 at
  // which opposite cuts would touch.
  EXPECT_NEAR(bevelCut(size, 1.0f).z, 0.45f, 1e-3f) << "a cut never meets the one across";
  // No corner of the geometry sits on the box's own corners: they are cut off.
  for (const ShapeVertex& v : makeShape(Shape::bevel, cut(edge)).vertices) {
    // The absolute value folds all eight corners into one, so one pair of comparisons covers the
    // four edges along an axis.
    const glm::vec3 a = glm::abs(v.position);
    EXPECT_FALSE(a.x > 0.4999f && a.y > 0.4999f) << "an edge along z was left sharp";
    EXPECT_FALSE(a.y > 0.4999f && a.z > 0.4999f) << "an edge along x was left sharp";
  }
}

TEST(ShapeGeometry, ALatheKeepsItsShoulderSharpAndItsCurveSmooth) {
  const ShapeGeometry g = makeShape(Shape::lathe, along(kTurned));
  // The radius at each height follows the profile.
  for (const ShapeVertex& v : g.vertices) {
    const float r = std::hypot(v.position.x, v.position.z);
    // The taper ends at profile height 0.5, which is y = 0 in the box. Above it the profile radius
    // is 0.6, or 0.3 once scaled, and the small margin leaves out the taper's own upper ring.
    if (v.position.y > 0.01f) {
      EXPECT_LE(r, 0.3f + 1e-4f);
    }
  }
  // Along the side of the wide part the normals point straight out; across the
  // shoulder's 90-degree corner at the bottom they do not blend with the end.
  bool sawSide = false;
  // Looks for a vertex on the bottom rim whose normal is exactly level. Had the side's normal been
  // blended with the end's, its y would be below zero.
  for (const ShapeVertex& v : g.vertices) {
    if (std::abs(v.position.y + 0.5f) < 1e-5f && std::hypot(v.position.x, v.position.z) > 0.49f &&
        v.normal.y == 0.0f) {
      sawSide = true;
    }
  }
  EXPECT_TRUE(sawSide);
  // A rounded profile gets normals between its corners' own.
  std::vector<glm::vec2> round;
  for (int i = 0; i <= 8; ++i) {
    // The angle runs from -90 to 90 degrees in eight steps. At i = 4 it is 0 and gives (1, 0.5),
    // full radius at half height, so the turned shape is a sphere of radius 0.5.
    const float a = -1.5707964f + 3.1415927f * static_cast<float>(i) / 8.0f;
    round.push_back({std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  for (const ShapeVertex& v : makeShape(Shape::lathe, along(round)).vertices) {
    const glm::vec3 radial = glm::normalize(v.position);
    // On that sphere the normal should follow the direction from the centre. The limit of 0.9
    // allows about 25 degrees, since the profile has only nine points.
    if (glm::length(v.position) > 0.45f) {
      EXPECT_GT(glm::dot(radial, v.normal), 0.9f);
    }
  }
}

TEST(ShapeGeometry, AnExtrudedOutlineFillsBothSidesWhicheverWayItRuns) {
  // Reversing the points turns a clockwise outline into a counter-clockwise one; both must be
  // filled alike and face outward.
  std::vector<glm::vec2> backwards(kGrip.rbegin(), kGrip.rend());
  for (const auto& outline : {kGrip, backwards}) {
    const ShapeGeometry g = makeShape(Shape::extrude, along(outline));
    float sideArea = 0.0f;
    for (std::size_t i = 0; i < g.indices.size(); i += 3) {
      const ShapeVertex& a = g.vertices[g.indices[i]];
      // Counts only the side that faces +x, leaving out the rim and the opposite side.
      if (a.normal.x < 0.99f) continue;
      const glm::vec3 b = g.vertices[g.indices[i + 1]].position,
                      c = g.vertices[g.indices[i + 2]].position;
      sideArea += 0.5f * glm::length(glm::cross(b - a.position, c - a.position));
    }
    // The grip's outline: the unit square less its two cut-outs.
    EXPECT_NEAR(sideArea, 1.0f - 0.5f * 0.6f * 0.3f - 0.5f * (0.4f + 0.5f) * 0.5f, 1e-4f);
  }
}

TEST(ShapeGeometry, ProfilesThatCannotMakeTheirShapeAreNamed) {
  // The three points of the first lie on one straight line; the second has a coordinate of 1.5,
  // beyond the 0..1 range.
  const std::vector<glm::vec2> line{{0, 0}, {1, 1}, {0.5f, 0.5f}}, outside{{0, 0}, {1.5f, 1}};
  EXPECT_STREQ(profileProblem(Shape::lathe, kTurned), "");
  EXPECT_STREQ(profileProblem(Shape::extrude, kGrip), "");
  EXPECT_STREQ(profileProblem(Shape::box, {}), "") << "other shapes have no profile";
  // A problem is reported as a non-empty string, so its first character is enough to tell.
  EXPECT_NE(*profileProblem(Shape::lathe, std::vector<glm::vec2>{{1, 0}}), '\0');
  EXPECT_NE(*profileProblem(Shape::lathe, outside), '\0');
  EXPECT_NE(*profileProblem(Shape::extrude, line), '\0') << "no area";
  EXPECT_NE(shapeKey(Shape::lathe, along(kTurned)), shapeKey(Shape::lathe, along(line)));
  // A box has no cap, so the value must not enter its key, while a lathe's key has to tell two
  // profiles apart.
  EXPECT_EQ(shapeKey(Shape::box, capped(0.1f)), shapeKey(Shape::box, capped(0.3f)));
}

}  // namespace
}  // namespace gunsim
