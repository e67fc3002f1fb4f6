/*
 * Tests a weapon gallery's controller in a real world with prefs held in memory, and then the JSON
 * codec for its four stats. Opening the gallery scene runs buildGallery, which makes a new
 * controller with its markers and bars and points `gallery` at it, so a test sets `configured`
 * beforehand. The tests call the controller directly, step the world where time or a scene change
 * matters, and then look at the tagged clone, the markers, the fill amounts, the prefs or the log.
 * expectShowing gathers what must hold whenever one slot is on show.
 */
#include "flow/gun_selection_script.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "flow/gundetails.h"
#include "flow/names.h"
#include "platform/core/template.h"
#include "platform/core/world.h"
#include "platform/ui/image.h"
#include "tests/flow/no_assets.h"

namespace gunsim {
namespace {

constexpr int kWeapons = 3;

/// A showcase template built in code: a tagged, empty weapon at its own place.
class WeaponTemplate final : public Template {
 public:
  WeaponTemplate(std::string name, glm::vec3 at, glm::quat turn)
      : name_(std::move(name)), at_(at), turn_(turn) {}
  const std::string& name() const override { return name_; }
  glm::vec3 position() const override { return at_; }
  glm::quat rotation() const override { return turn_; }
  // Sets the name and the tag by which shown() finds the clone, but no place. expectShowing wants
  // the template's position and rotation, so the code that spawns the object has to apply them.
  std::unique_ptr<Object> build(World& world) const override {
    auto o = world.make(name_);
    o->setTag(std::string(kMenuGunTag));
    return o;
  }

 private:
  std::string name_;
  glm::vec3 at_;
  glm::quat turn_;
};

/// A gallery of three weapons with its markers and bars, as a scene.
class GunSelectionScriptTest : public ::testing::Test {
 protected:
  GunSelectionScriptTest() : world(kinds, prefs) {
    world.log().setEcho(false);
    for (int i = 0; i < kWeapons; ++i) {
      templates.push_back(
          std::make_unique<WeaponTemplate>("weapon" + std::to_string(i), glm::vec3(i, 1, -2),
                                           glm::angleAxis(0.5f * i, glm::vec3(0, 1, 0))));
    }
    // The builder runs at each load, not here, so `configured` is read when the scene opens and
    // may change between two opens.
    world.addScene(std::string(kGunSelectionScene), [this](World& w) { return buildGallery(w); });
    world.addScene(std::string(kMainMenuScene), [](World&) { return Scene{}; });
    world.addScene(std::string(kGamePlayScene), [](World&) { return Scene{}; });
  }

  using Scene = std::vector<std::unique_ptr<Object>>;

  Scene buildGallery(World& w) {
    auto root = w.make("Gallery");
    // Points at the controller of the latest build. The scene owns it, so it must not be followed
    // once another scene has been loaded.
    gallery = &root->add<GunSelectionScript>();
    gallery->currentgun = configured;
    for (int i = 0; i < kWeapons; ++i) {
      gallery->Guns.push_back(templates[i].get());
      gallery->Gunenabled.push_back(&root->addChild(w.make("Enabled" + std::to_string(i))));
      gallery->gunlocked.push_back(&root->addChild(w.make("Locked" + std::to_string(i))));
    }
    Ref<Image>* bars[] = {&gallery->accuracy, &gallery->firerate, &gallery->reloadtime,
                          &gallery->magazine};
    for (Ref<Image>* bar : bars) {
      *bar = &root->addChild(w.make("Bar")).add<Image>();
      (*bar)->setFillAmount(0.0f);
    }
    // Weapon 2's 1.5 and -0.5 lie outside the 0 to 1 a bar can show, which tests the clamp at both
    // ends.
    gallery->guninfo = {{0.9f, 0.3f, 0.6f, 0.4f}, {0.6f, 0.8f, 0.5f, 0.7f}, {1.5f, -0.5f, 0, 1}};
    Scene scene;
    scene.push_back(std::move(root));
    return scene;
  }

  void open() { world.loadSceneNow(kGunSelectionScene); }

  [[nodiscard]] std::vector<Object*> shown() const { return world.findWithTag(kMenuGunTag); }

  // Wants exactly one clone, at the root and placed as its template says, with only this slot's
  // Enabled marker on and only its Locked marker off. A failed ASSERT_EQ leaves this helper alone:
  // the test that called it goes on.
  void expectShowing(int slot) {
    auto clones = shown();
    ASSERT_EQ(clones.size(), 1u);
    EXPECT_EQ(clones[0]->name(), "weapon" + std::to_string(slot));
    EXPECT_EQ(clones[0]->parent(), nullptr);
    EXPECT_EQ(clones[0]->position(), templates[slot]->position());
    EXPECT_EQ(clones[0]->rotation(), templates[slot]->rotation());
    for (int i = 0; i < kWeapons; ++i) {
      EXPECT_EQ(gallery->Gunenabled[i]->activeSelf(), i == slot) << "slot " << i;
      EXPECT_EQ(gallery->gunlocked[i]->activeSelf(), i != slot) << "slot " << i;
    }
  }

  Kinds kinds;
  MemoryPrefs prefs;
  World world;
  std::vector<std::unique_ptr<WeaponTemplate>> templates;
  int configured = 0;
  GunSelectionScript* gallery = nullptr;
};

TEST_F(GunSelectionScriptTest, OpeningShowsTheConfiguredWeaponNotTheLastConfirmedOne) {
  prefs.setInt(kCurrentGunKey, 2);
  configured = 1;
  open();
  expectShowing(1);
}

TEST_F(GunSelectionScriptTest, NextAndPreviousStepThroughTheGalleryWithoutWrapping) {
  open();
  gallery->nextgun();
  expectShowing(1);
  gallery->nextgun();
  expectShowing(2);
  gallery->previousgun();
  expectShowing(1);
}

TEST_F(GunSelectionScriptTest, StepsPastEitherEndLeaveTheCloneAndMarkersAsTheyAre) {
  struct Case {
    int slot;
    bool forward;
  };
  const Case cases[] = {{0, false}, {kWeapons - 1, true}};
  for (const Case& c : cases) {
    configured = c.slot;
    open();
    // A rebuilt clone would have a new id, so an equal one means the step past the end left it
    // alone.
    const std::uint64_t before = shown().at(0)->id();
    if (c.forward) {
      gallery->nextgun();
    } else {
      gallery->previousgun();
    }
    EXPECT_EQ(gallery->currentgun, c.slot);
    EXPECT_EQ(shown().at(0)->id(), before) << "the clone was rebuilt";
    expectShowing(c.slot);
  }
}

TEST_F(GunSelectionScriptTest, TwoChangesInOneFrameLeaveExactlyOneClone) {
  open();
  world.step();
  gallery->nextgun();
  // No frame passes between the two calls, so slot 1's clone must already be out of reach of
  // findWithTag when slot 2's is up.
  gallery->Gunselect(2);
  expectShowing(2);
  world.step();
  // One root, 2 * 3 markers, 4 bars and 1 clone make 12; a clone left over from slot 0 or 1 would
  // raise the count.
  EXPECT_EQ(world.objectCount(), 1u + 2 * kWeapons + 4 + 1);
}

TEST_F(GunSelectionScriptTest, ChoosingTheShownSlotRebuildsItsWeapon) {
  open();
  const std::uint64_t before = shown().at(0)->id();
  gallery->Gunselect(0);
  expectShowing(0);
  EXPECT_NE(shown().at(0)->id(), before);
}

TEST_F(GunSelectionScriptTest, ASlotOutsideTheGalleryIsIgnoredWithALogLine) {
  configured = 1;
  open();
  for (int bad : {-1, kWeapons, 100}) {
    const std::uint64_t before = shown().at(0)->id();
    gallery->Gunselect(bad);
    EXPECT_TRUE(world.log().contains("Gunselect " + std::to_string(bad) + " is outside"));
    EXPECT_EQ(shown().at(0)->id(), before);
    expectShowing(1);
  }
  world.step();
}

TEST_F(GunSelectionScriptTest, StatBarsEaseByFiveTimesTheFrameClampedToOne) {
  struct Case {
    Micros dt;
    int frames;
    float accuracy, firerate, magazine;  // of weapon 2: designer 1.5, -0.5 and 1
  };
  // From empty bars: c = 0.5 closes half the gap a frame, so 1.5 overshoots
  // to a full bar on the second frame; a frame of 0.2 s or more jumps.
  const Case cases[] = {
      {100'000, 1, 0.75f, 0.0f, 0.5f},
      {100'000, 2, 1.0f, 0.0f, 0.75f},
      {200'000, 1, 1.0f, 0.0f, 1.0f},
      {500'000, 1, 1.0f, 0.0f, 1.0f},
  };
  // Opening again gives each case empty bars. At 0.1 s a frame, accuracy goes from 0 to 0.75, then
  // to 0.75 + 0.75 * 0.5 = 1.125, held at 1; magazine goes to 0.5, then 0.75; fire rate heads for
  // -0.5 and is held at 0.
  for (const Case& c : cases) {
    configured = 2;
    open();
    for (int i = 0; i < c.frames; ++i) world.step(c.dt);
    EXPECT_FLOAT_EQ(gallery->accuracy->fillAmount(), c.accuracy) << c.dt << " x" << c.frames;
    EXPECT_FLOAT_EQ(gallery->firerate->fillAmount(), c.firerate) << c.dt << " x" << c.frames;
    EXPECT_FLOAT_EQ(gallery->magazine->fillAmount(), c.magazine) << c.dt << " x" << c.frames;
  }
}

TEST_F(GunSelectionScriptTest, AtSixtyFramesASecondABarClosesAboutATwelfthOfItsGap) {
  open();
  world.step();
  // At 1/60 s a frame c is 5 / 60, so the first frame takes accuracy from 0 to 0.9 * c = 0.075.
  const float c = 5.0f * world.deltaTime();
  EXPECT_NEAR(c, 0.0833f, 1e-4f);
  EXPECT_FLOAT_EQ(gallery->accuracy->fillAmount(), 0.9f * c);
  gallery->nextgun();
  const float f = gallery->accuracy->fillAmount();
  world.step();
  EXPECT_FLOAT_EQ(gallery->accuracy->fillAmount(), f + (0.6f - f) * c);
  // Starts from the 0.4 * c reached with weapon 0, so a change of weapon must not reset the bars:
  // 0.0333 + 0.6667 * c is about 0.0889.
  EXPECT_FLOAT_EQ(gallery->magazine->fillAmount(), (0.4f * c) + (0.7f - 0.4f * c) * c);
}

TEST_F(GunSelectionScriptTest, ConfirmLogsAndStoresTheChoiceThenOpensTheRange) {
  open();
  gallery->nextgun();
  gallery->GamePlay();
  EXPECT_EQ(prefs.getInt(kCurrentGunKey), 1);
  EXPECT_EQ(world.log().lines().back(), "1");
  world.step();
  EXPECT_EQ(world.sceneName(), kGamePlayScene);
  EXPECT_TRUE(shown().empty());
}

TEST_F(GunSelectionScriptTest, BackOpensTheMenuWithoutStoringAChoice) {
  open();
  gallery->nextgun();
  gallery->back_button();
  world.step();
  EXPECT_EQ(world.sceneName(), kMainMenuScene);
  // Looks for the key and not its value: 0 is a valid slot, so a number alone could not prove that
  // nothing was stored.
  EXPECT_EQ(prefs.all().count(std::string(kCurrentGunKey)), 0u);
  EXPECT_TRUE(shown().empty());
  // The menu scene is empty, and the clone has no parent to take it along when the gallery's root
  // goes, so one left behind would be counted here.
  EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(GunSelectionScriptTest, HidingTheControllerRemovesTheCloneAndShowingItRebuildsTheSameSlot) {
  open();
  gallery->nextgun();
  // The clone is no child of the controller's object, so the controller itself has to take it
  // down. Slot 1 is not the configured 0, so the rebuild also shows that currentgun was kept.
  gallery->object().setActive(false);
  EXPECT_TRUE(shown().empty());
  world.step();
  gallery->object().setActive(true);
  expectShowing(1);
}

TEST_F(GunSelectionScriptTest,
       TheControllerPublishesItselfBeforeItsFirstFrameAndIsForgottenWhenGone) {
  open();
  world.step();
  EXPECT_EQ(GunSelectionScript::gss, gallery);
  world.loadSceneNow(kMainMenuScene);
  // gss is static and outlives the scene, so without this reset it would point at a destroyed
  // controller.
  EXPECT_EQ(GunSelectionScript::gss, nullptr);
}

TEST_F(GunSelectionScriptTest, CheckRefusesLevelDataThatLeavesAWeaponUncovered) {
  open();
  EXPECT_EQ(gallery->check(), "");
  struct Case {
    const char* reason;
    void (*spoil)(GunSelectionScript&);
  };
  const Case cases[] = {
      {"outside the gallery", [](GunSelectionScript& g) { g.currentgun = kWeapons; }},
      {"Gunenabled has 2", [](GunSelectionScript& g) { g.Gunenabled.pop_back(); }},
      {"gunlocked[1] is empty", [](GunSelectionScript& g) { g.gunlocked[1] = nullptr; }},
      {"guninfo has 2", [](GunSelectionScript& g) { g.guninfo.pop_back(); }},
      {"four stat bars", [](GunSelectionScript& g) { g.reloadtime = nullptr; }},
      {"Guns[0] names no template", [](GunSelectionScript& g) { g.Guns[0] = nullptr; }},
      {"at least one weapon", [](GunSelectionScript& g) { g.Guns.clear(); }},
  };
  for (const Case& c : cases) {
    // A new copy for each case keeps one spoiled field from reaching the next. It sits on no
    // object, so check has to work from the fields alone.
    GunSelectionScript copy;
    copy.Guns = gallery->Guns;
    copy.Gunenabled = gallery->Gunenabled;
    copy.gunlocked = gallery->gunlocked;
    copy.guninfo = gallery->guninfo;
    copy.accuracy = gallery->accuracy;
    copy.firerate = gallery->firerate;
    copy.reloadtime = gallery->reloadtime;
    copy.magazine = gallery->magazine;
    c.spoil(copy);
    EXPECT_NE(copy.check().find(c.reason), std::string::npos) << copy.check();
  }
}

using testing::NoAssets;

TEST(GundetailsCodecTest, ReadsTheFourNamedStatsAndWritesThemBack) {
  NoAssets ctx;
  const Json j =
      Json::parse(R"({"accuracy": 0.75, "firerate": 0.5, "reloadtime": 1, "magazine": 0})");
  const Gundetails d = Codec<Gundetails>::read(j, ctx);
  EXPECT_FLOAT_EQ(d.accuracy, 0.75f);
  EXPECT_FLOAT_EQ(d.firerate, 0.5f);
  EXPECT_FLOAT_EQ(d.reloadtime, 1.0f);
  EXPECT_FLOAT_EQ(d.magazine, 0.0f);
  // 0.75, 0.5, 1 and 0 are exact in a float, so the JSON written back can be compared for
  // equality.
  EXPECT_EQ(Codec<Gundetails>::write(d), j);
}

TEST(GundetailsCodecTest, RefusesAnythingButAnObjectWithTheFourNumbers) {
  NoAssets ctx;
  struct Case {
    const char* json;
    const char* reason;
  };
  const Case cases[] = {
      {R"([0.8, 0.4, 1, 0])", "expected an object"},
      {R"({"accuracy": 0.8, "firerate": 0.4, "reloadtime": 1})", "missing 'magazine'"},
      {R"({"accuracy": "high", "firerate": 0.4, "reloadtime": 1, "magazine": 0})",
       "accuracy: expected a number"},
      {R"({"accuracy": 1, "firerate": 1, "reloadtime": 1, "magazine": 1, "recoil": 1})",
       "unknown stat 'recoil'"},
  };
  for (const Case& c : cases) {
    try {
      (void)Codec<Gundetails>::read(Json::parse(c.json), ctx);
      // Reached only if read returns. An exception other than LevelError is not caught below and
      // fails the test by itself.
      ADD_FAILURE() << c.json << " was read";
    } catch (const LevelError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace gunsim
