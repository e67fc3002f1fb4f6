/*
 * Tests how a paper target turns the marks on it into hits, spread and best ring, and how a panel
 * reports the group of the target struck last. addMark hangs a mark on the target and calls
 * Damage; hiding or moving a mark is followed by marksMoved instead. Results are read only after
 * the world has stepped.
 */
#include "flow/paper_target.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "flow/group_panel.h"
#include "platform/core/world.h"
#include "platform/level/kinds.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/text.h"

namespace gunsim {
namespace {

struct Group {
  std::string name;
  std::vector<glm::vec2> marks;  ///< where on the face, units from its middle
  int hits;
  float spread;  ///< centimetres
  int bestRing;
  friend void PrintTo(const Group& g, std::ostream* out) { *out << g.name; }
};

class PaperTargetTest : public ::testing::TestWithParam<Group> {
 protected:
  PaperTarget& spawnTarget(const std::string& name) {
    auto face = world.make(name);
    // Ring radii from the middle outwards; in the cases below they score 10, 9 and 8, and a mark
    // beyond the last scores 0.
    face->add<PaperTarget>().rings = {0.05f, 0.15f, 0.25f};
    return *world.spawn(std::move(face)).get<PaperTarget>();
  }
  static Object& addMark(PaperTarget& target, glm::vec2 at, const std::string& tag = "hitmark") {
    auto mark = target.world().make("Mark");
    mark->setTag(tag);
    mark->setLocalPosition({at.x, at.y, 0.002f});
    // The mark is attached before Damage is called, so it is already among the target's children
    // when the target learns of the hit.
    Object& added = target.object().addChild(std::move(mark));
    target.Damage(50.0f);
    return added;
  }

  Kinds kinds;
  MemoryPrefs prefs;
  World world{kinds, prefs};
};

TEST_P(PaperTargetTest, ReadsTheGroupOfTheMarksOnIt) {
  PaperTarget& target = spawnTarget("Face");
  for (glm::vec2 at : GetParam().marks) addMark(target, at);
  // Neither a hidden mark nor what another shot left counts.
  addMark(target, {0.0f, 0.0f}).setActive(false);
  addMark(target, {0.0f, 0.0f}, "slugmark");
  world.step();
  EXPECT_EQ(target.hits, GetParam().hits);
  EXPECT_NEAR(target.spread, GetParam().spread, 1e-3f);
  EXPECT_EQ(target.bestRing, GetParam().bestRing);
}

// A mark on a line counts for that ring: (0.03, -0.04) lies 0.05 out and scores 10. Spread is the
// largest distance between two marks, times 100: 0.1 and -0.1 are 0.2 apart, so 20. In the last
// case the marks differ by (0.1, -0.2), which gives 22.3607, and the nearer one is 0.283 out, past
// 0.25.
INSTANTIATE_TEST_SUITE_P(
    Groups, PaperTargetTest,
    ::testing::Values(Group{"None", {}, 0, 0.0f, 0},
                      Group{"OneInTheBull", {{0.03f, -0.04f}}, 1, 0.0f, 10},
                      Group{"TheWidestPairSetsTheSpread",
                            {{0.0f, 0.1f}, {0.0f, -0.1f}, {0.08f, 0.0f}},
                            3,
                            20.0f,
                            9},
                      Group{"OnTheOuterRingsLine", {{0.25f, 0.0f}}, 1, 0.0f, 8},
                      Group{"OffEveryRing", {{0.2f, 0.2f}, {0.3f, 0.0f}}, 2, 22.3607f, 0}),
    [](const auto& info) { return info.param.name; });

// A target that took its marks one a frame, some hidden, moved or rescored
// on the way (as a full ring of marks moves its oldest), reads the group a
// target given the same marks at once reads.
TEST_F(PaperTargetTest, ReadsTheSameGroupShotByShotAsAllAtOnce) {
  PaperTarget& shot = spawnTarget("ShotByShot");
  // Gives a fresh target the same rings and the visible marks in the same order, then wants
  // exactly equal results, the float spread included.
  const auto readAtOnce = [this, &shot](const std::string& name) {
    PaperTarget& fresh = spawnTarget(name);
    fresh.rings = shot.rings;
    for (const auto& child : shot.object().children()) {
      if (child->activeSelf()) addMark(fresh, glm::vec2(child->localPosition()));
    }
    world.step();
    EXPECT_EQ(shot.hits, fresh.hits) << name;
    EXPECT_EQ(shot.spread, fresh.spread) << name;
    EXPECT_EQ(shot.bestRing, fresh.bestRing) << name;
  };
  const std::vector<glm::vec2> marks = {
      {0.01f, 0.02f}, {-0.12f, 0.03f}, {0.2f, -0.1f}, {0.0f, 0.04f}, {0.3f, 0.3f}};
  std::vector<Object*> added;
  for (glm::vec2 at : marks) {
    added.push_back(&addMark(shot, at));
    world.step();
    readAtOnce("After" + std::to_string(added.size()));
  }
  // Marks 1 and 4 are the widest pair, about 0.499 apart. Without mark 4 the spread has to shrink
  // to the 0.345 between marks 1 and 2, so a kept maximum would not do.
  added[4]->setActive(false);
  shot.marksMoved();
  world.step();
  readAtOnce("OneOfTheWidestPairHidden");
  added[0]->setLocalPosition({0.24f, 0.0f, 0.002f});
  shot.marksMoved();
  world.step();
  readAtOnce("TheFirstMoved");
  added[2]->setLocalPosition({0.02f, 0.0f, 0.002f});
  shot.marksMoved();
  world.step();
  readAtOnce("OneOfTheWidestPairMovedIn");
  // New rings must rescore the old marks too. The nearest visible one is 0.02 out, now past the
  // first ring, so the best falls from 10 to 9.
  shot.rings = {0.01f, 0.3f};
  addMark(shot, {0.05f, 0.05f});
  world.step();
  readAtOnce("OnOtherRings");
}

TEST_F(PaperTargetTest, ThePanelTellsTheGroupOfTheTargetStruckLastWhileItHasOne) {
  PaperTarget& near = spawnTarget("Near");
  PaperTarget& far = spawnTarget("Far");
  auto shown = world.make("Panel");
  auto& readout = shown->add<Text>();
  Object& panel = world.spawn(std::move(shown));
  auto top = world.make("Range");
  // The GroupPanel sits on another object than the panel it hides, so it stays active and can show
  // the panel again.
  auto& group = top->add<GroupPanel>();
  group.targets = {&near, &far};
  group.readout = &readout;
  group.panel = &panel;
  world.spawn(std::move(top));
  world.step();
  EXPECT_FALSE(panel.activeSelf());

  addMark(near, {0.0f, 0.1f});
  addMark(near, {0.0f, -0.1f});
  // One step lets the target read its marks and the next lets the panel pick up the result,
  // whichever of the two updates first.
  world.step();
  world.step();
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_EQ(readout.text, "2 HITS · SPREAD 20.0 CM · BEST RING 9");

  Object& stray = addMark(far, {0.3f, 0.0f});
  world.step();
  world.step();
  EXPECT_EQ(readout.text, "1 HIT · SPREAD 0.0 CM · OFF THE RINGS");

  stray.setActive(false);
  far.marksMoved();
  world.step();
  world.step();
  EXPECT_EQ(readout.text, "2 HITS · SPREAD 20.0 CM · BEST RING 9") << "back to the other group";

  for (const auto& child : near.object().children()) child->setActive(false);
  near.marksMoved();
  world.step();
  world.step();
  EXPECT_FALSE(panel.activeSelf());
}

}  // namespace
}  // namespace gunsim
