/*
 * Checks how a mesh applies a named material and how it reports level data it cannot use. Both
 * tests change a part after the scene helper has spawned it, then call created() or check()
 * directly and read the result.
 */
#include "platform/render/mesh.h"

#include <gtest/gtest.h>

#include "tests/platform/render/render_scene.h"

namespace gunsim {
namespace {

class MeshTest : public ::testing::Test, public testing::RenderScene {};

TEST_F(MeshTest, ANamedMaterialSetsTheSurfaceAndKeepsTheAlpha) {
  // The grey starts with red equal to blue, so red above blue can only come from the material.
  Mesh& m = mesh("bevel", {0, 0, -1}, {0.1f, 0.1f, 0.3f}, {0.6f, 0.6f, 0.6f, 0.5f});
  m.material = "brass";
  // The helper spawned the part before its material was named, so created() is called by hand to
  // apply the name.
  m.created();
  EXPECT_EQ(m.metal, 1.0f);
  EXPECT_LT(m.rough, 0.4f);
  EXPECT_GT(m.color.r, m.color.b) << "brass is yellow";
  EXPECT_EQ(m.color.a, 0.5f);
}

TEST_F(MeshTest, LevelDataThatCannotMakeAMeshIsRefusedWithTheReason) {
  struct Case {
    const char* shape;
    std::vector<glm::vec2> profile;
    float bevel;
    const char* material;
    // The start of the expected message; empty means that the data is accepted.
    const char* says;
  };
  const Case cases[] = {
      {"box", {}, 0.0f, "", ""},
      {"lathe", {{1, 0}, {1, 1}}, 0.0f, "blued", ""},
      {"cone", {}, 0.0f, "", "unknown shape 'cone'"},
      {"lathe", {{1, 0}}, 0.0f, "", "a lathe profile wants 2 points or more"},
      {"extrude", {{0, 0}, {2, 0}, {0, 1}}, 0.0f, "", "profile points are each 0..1"},
      {"bevel", {}, -0.01f, "", "bevel is 0 or more"},
      {"box", {}, 0.0f, "gold", "unknown material 'gold'"},
  };
  for (const Case& c : cases) {
    Mesh& m = mesh("box", {0, 0, -1}, {1, 1, 1});
    m.shape = c.shape;
    m.profile = c.profile;
    m.bevel = c.bevel;
    m.material = c.material;
    EXPECT_EQ(m.check().substr(0, std::string(c.says).size()), c.says)
        << c.shape << " " << c.material;
    // An empty prefix matches any message, so the comparison above cannot fail for the accepted
    // cases. This one makes sure that they give no message at all.
    EXPECT_EQ(m.check().empty(), *c.says == '\0') << c.shape << " " << c.material;
  }
}

}  // namespace
}  // namespace gunsim
