/*
 * Fires a gun that carries a ShotCaster at a board and checks where the pellets land, what they
 * damage, which effects they set off and how long their marks stay. A test spawns the board and
 * the gun, shoots, steps frames, then reads the caster's counters and the components on the board.
 * The gun is pitched and yawed, so rays cast along a world axis instead of the barrel would not
 * land at the expected point. Marks become children of the object they struck, which is how the
 * tests find and count them.
 */
#include "firearms/shot_caster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "effects/damage_tally.h"
#include "firearms/generic_shooter_gp.h"
#include "firearms/hit_surface.h"
#include "flow/paper_target.h"
#include "platform/core/euler.h"
#include "tests/firearms/gun_rig.h"

namespace gunsim {
namespace {

using testing::kGunAt;

constexpr float kBoardDistance = 5.0f;
constexpr float kBoardThickness = 0.02f;

/// A hit mark as the range's: a bare object tagged as the paper targets read it.
class MarkTemplate final : public Template {
 public:
  const std::string& name() const override { return name_; }
  glm::vec3 position() const override { return {}; }
  glm::quat rotation() const override { return {1, 0, 0, 0}; }
  std::unique_ptr<Object> build(World& world) const override {
    auto mark = world.make("Mark");
    mark->setTag("hitmark");
    return mark;
  }

 private:
  std::string name_ = "mark";
};

/// A range gun turned off the camera's axis with a caster beside it, and a
/// board square across its barrel's line `kBoardDistance` away.
class ShotCasterTest : public testing::RangeRigTest<genericShooterGP> {
 protected:
  struct Rig {
    genericShooterGP* gun;
    ShotCaster* caster;
  };

  // `caster` is set inside the setup callback, so spawnGun has to run that callback before it
  // returns. The caster holds pointers to the fixture's `mark` and `ricochet`, not objects of its
  // own.
  Rig spawnCasting(int pellets, float inaccuracy, float spread, int maxMarks = 40) {
    ShotCaster* caster = nullptr;
    genericShooterGP& gun = spawnGun(20, 200, [&](genericShooterGP& g) {
      g.object().setLocalRotation(kTurn);
      g.projectilecount = pellets;
      g.inaccuracy = inaccuracy;
      g.spreadNormal = spread;
      caster = &g.object().add<ShotCaster>();
      caster->mark = &mark;
      caster->maxMarks = maxMarks;
      caster->puff = &spawnEffect("Puff").add<ParticleEmitter>();
      caster->sparks = &spawnEffect("Sparks").add<ParticleEmitter>();
      caster->ricochetVoice = &caster->sparks->object().add<AudioSource>();
      caster->ricochet = &ricochet;
    });
    settle();
    return {&gun, caster};
  }

  Object& spawnEffect(const std::string& name) { return world.spawn(world.make(name)); }

  /// The board faces the gun; with `body` it is a free body without gravity.
  Object& spawnBoard(bool metal = false, bool body = false) {
    auto board = world.make("Board");
    // The centre lies half a thickness further on, 5.01 along the barrel, so the face that the
    // rays meet is exactly 5 away.
    board->setLocalPosition(kGunAt + barrel() * (kBoardDistance + kBoardThickness / 2));
    // The half turn about y points the board's own +z back at the gun.
    board->setLocalRotation(kTurn * glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
    board->add<BoxCollider>().size = glm::vec3(4.0f, 4.0f, kBoardThickness);
    board->add<DamageTally>();
    board->add<PaperTarget>().rings = {0.05f, 0.2f};
    if (metal) board->add<HitSurface>().metal = true;
    if (body) {
      auto& rigid = board->add<RigidBody>();
      rigid.useGravity = false;
      rigid.mass = 2.0f;
    }
    return world.spawn(std::move(board));
  }

  static glm::vec3 barrel() { return kTurn * glm::vec3(0, 0, 1); }

  // Hidden marks are left out here, while `children().size()` counts them too; the ring test
  // compares both.
  static std::vector<Object*> marksOn(const Object& o) {
    std::vector<Object*> marks;
    for (const auto& child : o.children()) {
      if (child->tag() == "hitmark" && child->activeSelf()) marks.push_back(child.get());
    }
    return marks;
  }

  /// One accepted shot, cast on the frame after it.
  void shoot(genericShooterGP& gun) {
    gun.fire();
    frames(21);
  }

  inline static const glm::quat kTurn = eulerDegrees({10.0f, 30.0f, 0.0f});
  MarkTemplate mark;
  Sound ricochet = testing::sound("ricochet", 0.5f);
};

struct Landing {
  int pellets;
  bool metal;
};

class ShotCasterLandingTest : public ShotCasterTest,
                              public ::testing::WithParamInterface<Landing> {};

TEST_P(ShotCasterLandingTest, EachPelletMarksWhereTheBarrelPointsAndDamagesWhatItStruckOnce) {
  const auto [pellets, metal] = GetParam();
  Object& board = spawnBoard(metal);
  auto [gun, caster] = spawnCasting(pellets, 0.0f, 0.0f);
  shoot(*gun);

  const glm::vec3 muzzle = gun->muzzle->position();
  // Measured from the muzzle although the board is placed from kGunAt, so this holds while the
  // muzzle has no offset from kGunAt along the barrel.
  const glm::vec3 landed = muzzle + barrel() * kBoardDistance;
  EXPECT_EQ(caster->hits, pellets);
  EXPECT_EQ(caster->lastHit.object, &board);
  EXPECT_LT(glm::distance(caster->lastHit.point, landed), 1e-4f);
  const auto* tally = board.get<DamageTally>();
  EXPECT_EQ(tally->hits, pellets) << "one \"Damage\" a pellet";
  EXPECT_FLOAT_EQ(tally->damageTaken, gun->damage * static_cast<float>(pellets));

  const std::vector<Object*> marks = marksOn(board);
  ASSERT_EQ(marks.size(), static_cast<std::size_t>(pellets));
  for (const Object* m : marks) {
    EXPECT_LT(glm::distance(m->position(), landed), 0.01f) << "at the ray's point";
    // A dot product above 0.999 allows a tilt of about 2.6 degrees.
    EXPECT_GT(glm::dot(m->rotation() * glm::vec3(0, 0, 1), -barrel()), 0.999f)
        << "facing out of the board, back at the gun";
  }
  EXPECT_EQ(board.get<PaperTarget>()->hits, pellets);

  EXPECT_EQ(caster->puff->emitted(), static_cast<std::uint64_t>(pellets * caster->puffParticles));
  EXPECT_EQ(caster->sparks->emitted(),
            metal ? static_cast<std::uint64_t>(pellets * caster->sparkParticles) : 0u);
  EXPECT_EQ(caster->ricochetVoice->isPlaying(), metal) << "only metal ricochets";
}

INSTANTIATE_TEST_SUITE_P(Shots, ShotCasterLandingTest,
                         ::testing::Values(Landing{1, false}, Landing{6, false}, Landing{1, true}));

TEST_F(ShotCasterTest, EveryRayStaysInsideItsConeAndTheGroupSpreadsOverIt) {
  spawnBoard();
  // Inaccuracy 1 and spread 3 add up to the 4 degree limit below. At 5 units that is about 0.35
  // off centre, well inside the board's half width of 2, so all 8 × 10 = 80 pellets must hit.
  auto [gun, caster] = spawnCasting(10, 1.0f, 3.0f);
  float widest = 0.0f;
  for (int shot = 0; shot < 8; ++shot) {
    gun->fire();
    frames(1);
    const glm::vec3 from = gun->muzzle->position();
    // Rounding can lift the dot product just above 1, where acos gives NaN; the clamp prevents
    // that.
    const float off = glm::degrees(std::acos(
        std::min(1.0f, glm::dot(glm::normalize(caster->lastHit.point - from), barrel()))));
    EXPECT_LE(off, 4.0f + 1e-3f) << "shot " << shot;
    widest = std::max(widest, off);
    frames(20);
  }
  EXPECT_EQ(caster->hits, 80);
  EXPECT_GT(widest, 1.0f) << "the rays stray, they do not all follow the barrel";
}

TEST_F(ShotCasterTest, AStruckBodyIsPushedAlongTheShotAndItsMarkRidesWithIt) {
  Object& board = spawnBoard(false, true);
  auto [gun, caster] = spawnCasting(1, 0.0f, 0.0f);
  gun->fire();
  frames(2);
  const auto* body = board.get<RigidBody>();
  // Force times the blow's duration is an impulse; divided by the mass of 2 it is the speed the
  // body should gain. The check asks for more than half of it.
  const glm::vec3 push = barrel() * (gun->force * ShotCaster::kBlowSeconds / body->mass);
  EXPECT_GT(glm::dot(body->velocity(), barrel()), 0.5f * glm::length(push));
  ASSERT_EQ(marksOn(board).size(), 1u);
  EXPECT_EQ(marksOn(board)[0]->parent(), &board) << "it moves with what it struck";
}

TEST_F(ShotCasterTest, TheOldestMarkGoesFirstAndPuttingTheGunAwayTakesItsGroupOff) {
  Object& board = spawnBoard();
  auto [gun, caster] = spawnCasting(1, 0.0f, 2.0f, 3);
  for (int i = 0; i < 5; ++i) shoot(*gun);
  EXPECT_EQ(marksOn(board).size(), 3u);
  // Counting hidden children as well shows that shots four and five moved existing marks rather
  // than hiding old ones and adding new ones.
  EXPECT_EQ(board.children().size(), 3u) << "the ring reuses its marks on the same board";
  EXPECT_EQ(board.get<PaperTarget>()->hits, 3);

  gun->object().setActive(false);
  frames(1);
  EXPECT_TRUE(marksOn(board).empty());
  EXPECT_EQ(board.get<PaperTarget>()->hits, 0);

  gun->object().setActive(true);
  settle();
  shoot(*gun);
  EXPECT_EQ(marksOn(board).size(), 1u);
  EXPECT_EQ(board.get<PaperTarget>()->hits, 1);
  // Five shots before the gun was put away and one after: the caster's own count survives
  // deactivation, unlike the target's.
  EXPECT_EQ(caster->hits, 6);
}

}  // namespace
}  // namespace gunsim
