/*
 * Builds a triangle batch from small scenes and checks how its one index buffer is divided. Parts
 * placed through the scene helpers are collected into a draw list, a shadow is fitted to the lit
 * ones, and the batch is built from both. The runs lie in the order shiny, matte, broad, open
 * matte, casters, so a run is found by adding up the counts before it. Casters repeat indices of
 * earlier runs and add no vertices.
 */
#include "platform/render/mesh_batch.h"

#include <gtest/gtest.h>

#include "platform/render/light_rig.h"

#include "tests/platform/render/render_scene.h"

namespace gunsim {
namespace {

// Inside gunsim the name testing means gunsim::testing, so GoogleTest's own namespace needs the
// leading colons.
class MeshBatchTest : public ::testing::Test, public testing::RenderScene {
 protected:
  // Call this once the parts are placed and set up. The order matters: the shadow is fitted to
  // list.lit, which collect fills, and the batch takes both. The result refers to the batch
  // member, so a later batch.build shows through the same reference.
  const MeshBatch& build() {
    list.collect(world);
    const glm::vec3 eye = camera->object().position();
    shadow = fitShadow(list.lit, eye, LightRig::facing(camera->object().rotation()).keyToward, 512);
    batch.build(list, eye, shadow);
    return batch;
  }
  DrawList list;
  MeshBatch batch;
  ShadowView shadow;
};

TEST_F(MeshBatchTest, ShinyThenMatteTrianglesThenTheCastersAmongThem) {
  Mesh& slide = mesh("box", {0, 0, -1}, {0.4f, 0.1f, 0.1f});
  slide.metal = 1.0f;
  Mesh& wall = mesh("box", {0, 0, -20}, {40, 10, 1});
  wall.rough = 0.95f;
  Mesh& target = mesh("box", {0, 0, -3}, {1, 1, 0.1f});
  target.rough = 0.9f;

  // The expected buffer holds 36 shiny, 36 matte, 0 broad, 36 open matte and 2 * 36 caster
  // indices, 180 in all, over only 72 vertices.
  const MeshBatch& b = build();
  constexpr std::size_t kBoxIndices = 36;
  EXPECT_EQ(b.vertices.size(), 3 * 24u);
  EXPECT_EQ(b.shinyCount, kBoxIndices);
  EXPECT_EQ(b.matteCount, kBoxIndices);
  EXPECT_EQ(b.casterCount, 2 * kBoxIndices) << "the slide and the target; the wall is too big";
  EXPECT_EQ(b.openMatteCount, kBoxIndices)
      << "the parts' shadows fall below the wall, on the target they do not";
  EXPECT_EQ(b.broadCount, 0u);
  EXPECT_EQ(b.indices.size(),
            b.shinyCount + b.matteCount + b.broadCount + b.openMatteCount + b.casterCount);
  // Matte near to far: the target's corners come before the wall's.
  EXPECT_NEAR(b.vertices[b.indices[b.shinyCount]].position.z, -3.0f, 0.06f);
  // The tolerances are a little over half of each part's depth, since the first corner may lie on
  // the front or the back: 0.05 for the target, 0.5 for the wall.
  EXPECT_NEAR(b.vertices[b.indices[b.shinyCount + kBoxIndices]].position.z, -20.0f, 0.6f);
}

TEST_F(MeshBatchTest, BroadMattePartsInTheShadowsReachThenThoseOutOfItComeLast) {
  Mesh& part = mesh("box", {0, 0, -1}, {0.3f, 0.1f, 0.1f});
  part.metal = 1.0f;
  // The key light comes from the upper left, so shadows fall to the right and
  // down: the floor under the part takes them, a wall far to its left cannot.
  Mesh& floor = mesh("box", {0, -1, -10}, {14, 0.1f, 30});
  Mesh& leftWall = mesh("box", {-7, 2, -10}, {0.3f, 8, 30});
  floor.rough = leftWall.rough = 0.95f;
  const MeshBatch& b = build();
  constexpr std::size_t kBoxIndices = 36;
  EXPECT_EQ(b.matteCount, 0u);
  EXPECT_EQ(b.broadCount, kBoxIndices) << "the floor, larger than any part that casts";
  EXPECT_EQ(b.openMatteCount, kBoxIndices);
  // matteCount is 0 here, so the open matte run starts right after the shiny and broad ones.
  EXPECT_NEAR(b.vertices[b.indices[b.shinyCount + b.broadCount]].position.x, -7.0f, 0.2f)
      << "the wall is the one out of reach";
  // Only the flag changes and the same list is built again. The floor then joins the wall in the
  // open run, which grows from 36 to 72 indices.
  shadow.enabled = false;
  batch.build(list, camera->object().position(), shadow);
  EXPECT_EQ(b.openMatteCount, 2 * kBoxIndices) << "without a shadow nothing looks it up";
}

TEST_F(MeshBatchTest, CornersAreInTheWorldWithTheirMaterial) {
  Mesh& m = mesh("box", {1, 2, -3}, {2, 2, 2}, {0.5f, 0.25f, 1.0f, 1.0f});
  m.metal = 0.7f;
  m.rough = 0.3f;
  m.emissive = 2.0f;
  const MeshBatch& b = build();
  // The bounds start inside out, so the first vertex sets both. A box of size 2 centred on (1, 2,
  // -3) must span 0..2, 1..3 and -4..-2.
  glm::vec3 lo{1e9f}, hi{-1e9f};
  for (const LitVertex& v : b.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-5f);
  }
  EXPECT_EQ(lo, glm::vec3(0, 1, -4));
  EXPECT_EQ(hi, glm::vec3(2, 3, -2));
  EXPECT_NEAR(b.vertices[0].base.r, std::pow(0.5f, 2.2f), 1e-5f) << "colours are made linear";
  EXPECT_EQ(b.vertices[0].material, glm::vec3(0.7f, 0.3f, 2.0f));
}

TEST_F(MeshBatchTest, AMirroredPartKeepsItsTrianglesFacingOut) {
  Mesh& m = mesh("wedge", {0, 0, -2}, {1, 1, 1});
  // A scale of -1 on one axis reverses the winding of each triangle. Unless the batch swaps the
  // order back, the cross product below points against the normal.
  m.object().setLocalScale({-1, 1, 1});
  const MeshBatch& b = build();
  for (std::size_t i = 0; i < b.shinyCount; i += 3) {
    const LitVertex& a = b.vertices[b.indices[i]];
    const LitVertex& c1 = b.vertices[b.indices[i + 1]];
    const LitVertex& c2 = b.vertices[b.indices[i + 2]];
    const glm::vec3 face = glm::cross(c1.position - a.position, c2.position - a.position);
    EXPECT_GT(glm::dot(face, a.normal), 0.0f) << "triangle " << i / 3;
  }
}

}  // namespace
}  // namespace gunsim
