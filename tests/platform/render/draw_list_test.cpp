/*
 * Checks how DrawList::collect sorts a World into what a renderer draws: lit meshes from near to
 * far, additive ones from far to near, and widgets by layer. RenderScene supplies the world, its
 * camera and helpers that add meshes and widgets. Each test builds a scene, collects it once and
 * compares the entries by address with the objects it kept.
 */
#include "platform/render/draw_list.h"

#include <gtest/gtest.h>

#include "platform/ui/control.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/platform/render/render_scene.h"

namespace gunsim {
namespace {

class DrawListTest : public ::testing::Test, public testing::RenderScene {};

TEST_F(DrawListTest, ShowsActiveMeshesWithTheirSizeAndSeparatesTheGlow) {
  Mesh& near = mesh("box", {0, 0, -2}, {1, 2, 3});
  Mesh& far = mesh("sphere", {0, 0, -9}, {1, 1, 1});
  Mesh& hidden = mesh("box", {0, 0, -3}, {1, 1, 1});
  hidden.object().setActive(false);
  // The colour's alpha is 0, so the mesh would not show and is left out just like the inactive
  // one.
  Mesh& clear = mesh("box", {0, 0, -3}, {1, 1, 1}, {1, 1, 1, 0});
  Mesh& flash = mesh("sphere", {0, 0, -4}, {1, 1, 1});
  flash.additive = true;
  Mesh& smoke = mesh("sphere", {0, 0, -6}, {1, 1, 1});
  smoke.additive = true;

  DrawList list;
  list.collect(world);
  EXPECT_EQ(list.camera, camera);
  ASSERT_EQ(list.lit.size(), 2u);
  EXPECT_EQ(list.lit[0].mesh, &near) << "near before far";
  EXPECT_EQ(list.lit[1].mesh, &far);
  EXPECT_EQ(list.lit[0].model[1][1], 2.0f) << "the size scales the primitive";
  EXPECT_EQ(list.lit[0].centre, glm::vec3(0, 0, -2));
  ASSERT_EQ(list.glow.size(), 2u);
  EXPECT_EQ(list.glow[0].mesh, &smoke) << "glow far before near";
  EXPECT_EQ(list.glow[1].mesh, &flash);
  for (const MeshDraw& d : list.lit) {
    EXPECT_NE(d.mesh, &hidden);
    EXPECT_NE(d.mesh, &clear);
  }
}

TEST_F(DrawListTest, AChildMeshFollowsItsParentAndAMirroredOneKeepsItsSign) {
  auto gun = world.make("gun");
  gun->setLocalPosition({1, 0, -5});
  gun->setLocalScale({-1, 1, 1});
  auto slide = world.make("slide");
  slide->setLocalPosition({0, 1, 0});
  slide->add<Mesh>().size = {2, 1, 1};
  gun->addChild(std::move(slide));
  world.spawn(std::move(gun));

  DrawList list;
  list.collect(world);
  ASSERT_EQ(list.lit.size(), 1u);
  // The parent's scale applies before its position: (0, 1, 0) times (-1, 1, 1), plus (1, 0, -5),
  // gives (1, 1, -5).
  EXPECT_EQ(list.lit[0].centre, glm::vec3(1, 1, -5));
  // The child's size 2 times the parent's scale -1; a length taken from the matrix would have lost
  // the sign.
  EXPECT_EQ(list.lit[0].model[0][0], -2.0f);
}

TEST_F(DrawListTest, WidgetsComeByLayerThenInSceneOrder) {
  auto& top = widget<Text>("top", {0.5f, 0.5f}, {100, 40});
  // Made first but on the highest layer, so scene order alone would put it in the wrong place.
  top.layer = 2;
  auto& panel = widget<Image>("panel", {0.5f, 0.5f}, {200, 100});
  auto& button = widget<Control>("button", {0.25f, 0.5f}, {100, 40});
  auto& label = widget<Text>("label", {0.25f, 0.5f}, {100, 40});
  widget<Image>("gone", {0.5f, 0.5f}, {10, 10}).object().setActive(false);

  DrawList list;
  list.collect(world);
  ASSERT_EQ(list.widgets.size(), 4u);
  EXPECT_EQ(list.widgets[0].widget, &panel);
  EXPECT_EQ(list.widgets[0].kind, WidgetDraw::Kind::image);
  EXPECT_EQ(list.widgets[1].widget, &button);
  EXPECT_EQ(list.widgets[1].kind, WidgetDraw::Kind::control);
  EXPECT_EQ(list.widgets[2].widget, &label);
  EXPECT_EQ(list.widgets[2].kind, WidgetDraw::Kind::text);
  EXPECT_EQ(list.widgets[3].widget, &top);
  // The centre at a quarter and a half of a 1280 by 720 screen is (320, 360); half of the 100 by
  // 40 size off that gives (270, 340).
  EXPECT_EQ(list.widgets[1].rect.min, glm::vec2(270, 340));
}

TEST_F(DrawListTest, ASceneWithoutAMainCameraStillShowsItsInterface) {
  camera->main = false;
  mesh("box", {0, 0, -2}, {1, 1, 1});
  widget<Image>("panel", {0.5f, 0.5f}, {200, 100});
  DrawList list;
  list.collect(world);
  EXPECT_EQ(list.camera, nullptr);
  EXPECT_EQ(list.widgets.size(), 1u);
}

}  // namespace
}  // namespace gunsim
