#include "platform/render/shape_geometry.h"

#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

namespace gunsim {
namespace {

struct ShapeCase {
  const char* name;
  Shape shape;
};

class EveryShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(EveryShape, FitsTheUnitBoxWithUnitNormalsAndTrianglesFacingOut) {
  const ShapeGeometry g = makeShape(GetParam().shape, capsuleCap({0.2f, 1.0f, 0.2f}));
  ASSERT_FALSE(g.indices.empty());
  ASSERT_EQ(g.indices.size() % 3, 0u);
  glm::vec3 lo{1e9f}, hi{-1e9f};
  for (const ShapeVertex& v : g.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
  }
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
    if (glm::length(face) < 1e-7f) continue;  // the pole of a dome
    EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f)
        << GetParam().name << " triangle " << i / 3 << " is wound against its normals";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, EveryShape,
    ::testing::Values(ShapeCase{"box", Shape::box}, ShapeCase{"cylinder", Shape::cylinder},
                      ShapeCase{"sphere", Shape::sphere}, ShapeCase{"capsule", Shape::capsule},
                      ShapeCase{"wedge", Shape::wedge}, ShapeCase{"tube", Shape::tube}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShapeGeometry, LevelNamesMapToShapesAndOthersToNone) {
  EXPECT_EQ(shapeNamed("tube"), Shape::tube);
  EXPECT_EQ(shapeNamed("wedge"), Shape::wedge);
  EXPECT_FALSE(shapeNamed("cone").has_value());
  EXPECT_FALSE(shapeNamed("Box").has_value());
}

TEST(ShapeGeometry, CapsuleEndsAreHalfSpheresOnceScaled) {
  const glm::vec3 size{0.2f, 1.0f, 0.2f};
  const float cap = capsuleCap(size);
  EXPECT_NEAR(cap, 0.1f, 1.0f / 64.0f);
  const ShapeGeometry g = makeShape(Shape::capsule, cap);
  const glm::vec3 topCentre{0.0f, (0.5f - cap) * size.y, 0.0f};
  for (const ShapeVertex& v : g.vertices) {
    const glm::vec3 p = v.position * size;
    if (p.y <= topCentre.y + 1e-4f) continue;
    EXPECT_NEAR(glm::distance(p, topCentre), 0.5f * size.x, 0.01f);
  }
  EXPECT_EQ(capsuleCap({1.0f, 0.5f, 1.0f}), 0.5f) << "a capsule wider than tall is a sphere";
}

TEST(ShapeGeometry, ATubeHasADarkBoreFacingInward) {
  const ShapeGeometry g = makeShape(Shape::tube);
  int boreVertices = 0;
  for (const ShapeVertex& v : g.vertices) {
    const float r = std::hypot(v.position.x, v.position.z);
    if (std::abs(r - 0.5f * kTubeBore) > 1e-4f || v.normal.y != 0.0f) continue;
    ++boreVertices;
    EXPECT_LT(glm::dot(v.normal, glm::vec3(v.position.x, 0.0f, v.position.z)), 0.0f);
    EXPECT_LT(v.occlusion, 1.0f);
  }
  EXPECT_GT(boreVertices, 0);
}

TEST(ShapeGeometry, TheWedgeSlopesDownTowardPlusZ) {
  const ShapeGeometry g = makeShape(Shape::wedge);
  for (const ShapeVertex& v : g.vertices) {
    if (v.position.y > 0.0f) {
      EXPECT_FLOAT_EQ(v.position.z, -0.5f);
    }
  }
}

}  // namespace
}  // namespace gunsim
