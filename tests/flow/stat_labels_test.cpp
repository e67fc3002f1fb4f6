/*
 * Tests the check on a gallery's stat names, both the standard four and a weapon's own, and then
 * the JSON codec for a weapon's own names. The fixture wires up a valid set of labels; the check
 * test spoils one part at a time and puts it back. Nothing is shown and no frame is run.
 */
#include "flow/stat_labels.h"

#include <functional>

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/ui/text.h"
#include "tests/flow/no_assets.h"

namespace gunsim {
namespace {

// A gallery of ten weapons beside its four bar names, as a scene.
class StatLabelsTest : public ::testing::Test {
 protected:
  StatLabelsTest() : world(kinds, prefs) {
    world.log().setEcho(false);
    auto o = world.make("Gallery");
    gallery = &o->add<GunSelectionScript>();
    // Ten empty entries are enough, because the check passes with them: here the list only sets
    // the valid gun numbers, 0 to 9.
    gallery->Guns.assign(10, nullptr);
    labels = &o->add<StatLabels>();
    std::vector<Text*> texts;
    for (int i = 0; i < 4; ++i) {
      auto l = world.make("Label" + std::to_string(i));
      // The pointer stays good after the label moves into its parent, since only ownership of the
      // object changes hands.
      texts.push_back(&l->add<Text>());
      o->addChild(std::move(l));
    }
    o->setActive(false);  // the check needs no showing, and there is nothing to show
    world.spawn(std::move(o));
    labels->gallery = gallery;
    for (Text* t : texts) labels->labels.emplace_back(t);
    labels->standard = {"ACCURACY", "FIRE RATE", "RELOAD SPEED", "MAGAZINE"};
    labels->own = {{8, {"DAMAGE", "SWING SPEED", "REACH", "WEIGHT"}}};
  }
  Kinds kinds;
  MemoryPrefs prefs;
  World world;
  GunSelectionScript* gallery = nullptr;
  StatLabels* labels = nullptr;
};

TEST_F(StatLabelsTest, CheckRefusesNamesThatDoNotCoverTheFourBars) {
  EXPECT_EQ(labels->check(), "");
  struct Case {
    std::function<void(StatLabels&)> spoil;
    const char* reason;
  };
  const Case cases[] = {
      {[](StatLabels& s) { s.labels.pop_back(); }, "four bars' names"},
      {[](StatLabels& s) { s.labels[2] = nullptr; }, "empty entry"},
      {[](StatLabels& s) { s.standard.pop_back(); }, "'standard' needs four"},
      {[](StatLabels& s) { s.own[0].gun = 10; }, "gun 10, outside the gallery"},
      {[](StatLabels& s) { s.own[0].labels = {"DAMAGE"}; }, "gun 8 needs four names"},
      {[](StatLabels& s) { s.gallery = nullptr; }, "'gallery' is required"},
  };
  const StatLabels& s = *labels;
  // These are copies, not references, so they keep the valid values while the loop spoils the
  // component itself.
  const auto names = s.labels;
  const auto standard = s.standard;
  const auto own = s.own;
  for (const Case& c : cases) {
    c.spoil(*labels);
    EXPECT_NE(s.check().find(c.reason), std::string::npos) << s.check();
    // Everything is restored after each case, whichever part was spoiled; otherwise a later case
    // could be refused for an earlier one's reason.
    labels->gallery = gallery;
    labels->labels = names;
    labels->standard = standard;
    labels->own = own;
  }
}

using testing::NoAssets;

TEST(WeaponLabelsCodecTest, ReadsAGunAndItsNamesAndRefusesAnythingElse) {
  NoAssets ctx;
  const Json j = Json::parse(R"({"gun": 9, "labels": ["A", "B", "C", "D"]})");
  const WeaponLabels w = Codec<WeaponLabels>::read(j, ctx);
  EXPECT_EQ(w.gun, 9);
  EXPECT_EQ(w.labels, (std::vector<std::string>{"A", "B", "C", "D"}));
  EXPECT_EQ(Codec<WeaponLabels>::write(w), j);
  // In turn: a missing list, an unknown key and a gun that is no number. Only a LevelError passes;
  // any other exception type fails the test.
  for (const char* bad : {R"({"gun": 9})", R"({"gun": 9, "labels": [], "colour": 1})",
                          R"({"gun": "bat", "labels": []})"}) {
    EXPECT_THROW((void)Codec<WeaponLabels>::read(Json::parse(bad), ctx), LevelError) << bad;
  }
}

}  // namespace
}  // namespace gunsim
