/*
 * Turns the live particles of a scene into camera-facing squares and checks their order and
 * corners. Emitters are spawned, made to emit and stepped once; the draw list then gathers the
 * visible ones, and the quad builder writes four vertices for each particle.
 */
#include "platform/render/particle_pass.h"

#include <gtest/gtest.h>

#include "platform/render/particle_emitter.h"
#include "tests/platform/render/render_scene.h"

namespace gunsim {
namespace {

class ParticlePassTest : public ::testing::Test, public testing::RenderScene {
 protected:
  // With no start speed a puff stays at the emitter's depth, and with equal start and end sizes
  // its age does not change the square.
  ParticleEmitter& emitter(glm::vec3 at, float size) {
    auto o = world.make("smoke");
    o->setLocalPosition(at);
    ParticleEmitter& e = o->add<ParticleEmitter>();
    e.startSpeed = 0.0f;
    e.startSize = e.endSize = size;
    world.spawn(std::move(o));
    return e;
  }
};

TEST_F(ParticlePassTest, EachParticleIsASquareFacingTheCameraFarOnesFirst) {
  // The near puff is made first, so finding the far one in front shows that the quads are sorted
  // by distance.
  emitter({0, 0, -2}, 0.2f).emit(1);
  emitter({0, 0, -8}, 0.4f).emit(1);
  ParticleEmitter& hidden = emitter({0, 0, -5}, 0.4f);
  hidden.emit(1);
  hidden.object().setActive(false);
  world.step();

  DrawList list;
  list.collect(world);
  EXPECT_EQ(list.emitters.size(), 2u);
  std::vector<ParticleVertex> quads;
  std::vector<std::pair<float, const Particle*>> order;
  buildParticleQuads(list, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, quads, order);
  ASSERT_EQ(quads.size(), 8u);
  EXPECT_FLOAT_EQ(quads[0].position.z, -8.0f) << "the far puff first";
  // Vertices 0 and 2 of a square are opposite corners, (-1, -1) and (1, 1), so they differ by the
  // full size on both axes.
  EXPECT_FLOAT_EQ(quads[2].position.x - quads[0].position.x, 0.4f);
  EXPECT_FLOAT_EQ(quads[2].position.y - quads[0].position.y, 0.4f);
  EXPECT_FLOAT_EQ(quads[4].position.z, -2.0f);
  EXPECT_EQ(quads[4].corner, glm::vec2(-1, -1));
  EXPECT_EQ(quads[6].corner, glm::vec2(1, 1));
}

}  // namespace
}  // namespace gunsim
