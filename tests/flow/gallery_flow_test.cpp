/*
 * Plays the whole game from its launch scene with short text scripts and checks the weapon
 * gallery: stepping, confirming, labels, arrows and going back. A script clicks controls, waits
 * and writes JSON dumps of the scene; the tests then read those dumps, or look at the live world
 * once the script has ended. Each test has its own game and data folder, and several scripts may
 * be played in turn on that one game, each going on from where the last stopped.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/game.h"
#include "app/headless_runner.h"
#include "app/options.h"
#include "app/script.h"
#include "flow/game_play_script.h"
#include "flow/gun_selection_script.h"
#include "flow/names.h"
#include "platform/core/world.h"
#include "platform/ui/control.h"
#include "platform/ui/text.h"

namespace gunsim {
namespace {

namespace fs = std::filesystem;

/// The game as shipped, from its launch scene, headless, with a fresh data
/// folder, played by a script.
class GalleryFlowTest : public ::testing::Test {
 protected:
  // The process id and the test name make the folder unique, so tests running at the same time do
  // not share saved data.
  GalleryFlowTest()
      : dir(fs::temp_directory_path() /
            ("gallery_flow_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    options.headless = true;
    options.dataDir = dir / "data";
    game = std::make_unique<Game>(options);
    game->world().log().setEcho(false);
  }
  ~GalleryFlowTest() override {
    // Members are destroyed only after this body, so the game is ended here by hand, before its
    // data folder is deleted.
    game.reset();
    fs::remove_all(dir);
  }

  // The runner is new for each call but the world is not, so scene and selection carry over. When
  // the script does not finish, the game's log is added to the failures to show why.
  ExitCode play(const std::string& text) {
    const Script script = parseScript(text, "gallery flow");
    HeadlessRunner runner(game->world(), options.dt, dumps);
    const ExitCode code = runner.run(&script, RunLength{}, "");
    if (code != ExitCode::done) {
      for (const auto& line : game->world().log().lines()) ADD_FAILURE() << line;
    }
    return code;
  }

  [[nodiscard]] std::string dumpAt(const std::string& name) const {
    return "dump " + (dir / (name + ".json")).string() + "\n";
  }

  /// Objects tagged "menugun" in a dump written by the script, and the names of the shown ones.
  [[nodiscard]] int menugunsIn(const std::string& name, std::string* shown = nullptr) const {
    std::ifstream in(dir / (name + ".json"));
    const Json dump = Json::parse(in);
    EXPECT_EQ(dump["scene"], kGunSelectionScene) << name;
    int count = 0;
    for (const Json& o : dump["objects"]) {
      if (o["tag"] != kMenuGunTag) continue;
      ++count;
      // Overwritten by each tagged object and left alone when there is none, so the name means
      // something only together with a count of 1.
      if (shown != nullptr) *shown = o["name"].get<std::string>();
    }
    return count;
  }

  fs::path dir;
  Options options;
  std::unique_ptr<Game> game;
  std::ostringstream dumps;
};

TEST_F(GalleryFlowTest, PlayNextTwicePreviousOnceAndConfirmTakesTheAssaultRifleToTheRange) {
  const std::string script =
      "wait 1\n"
      "expect scene == MainMenu\n"
      "click Play\n" +
      dumpAt("opened") + "click Next\n" + dumpAt("next") +
      "wait 0.5\n"
      "click Next\n" +
      dumpAt("next2") + "click Previous\n" + dumpAt("previous") + "wait 2\n" + dumpAt("settled") +
      "click Confirm\n"
      "wait 0.5\n";
  ASSERT_EQ(play(script), ExitCode::done);

  // The index goes 0, 1, 2 and back to 1. The first four dumps come straight after a click with no
  // wait between, so the old weapon must already be gone by then; "settled" looks again two
  // seconds later.
  const std::pair<const char*, const char*> shownAt[] = {
      {"opened", "gallery_pistol"},  {"next", "gallery_rifle"},    {"next2", "gallery_carbine"},
      {"previous", "gallery_rifle"}, {"settled", "gallery_rifle"},
  };
  for (const auto& [dump, weapon] : shownAt) {
    std::string shown;
    EXPECT_EQ(menugunsIn(dump, &shown), 1) << dump;
    EXPECT_EQ(shown, weapon) << dump;
  }

  World& world = game->world();
  EXPECT_EQ(world.sceneName(), kGamePlayScene);
  EXPECT_EQ(world.prefs().getInt(kCurrentGunKey), 1);
  const auto& lines = world.log().lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "1"), lines.end()) << "the confirmed index";
  // The gallery's static pointer must not outlive its scene.
  EXPECT_EQ(GunSelectionScript::gss, nullptr);

  ASSERT_NE(GamePlayScript::gps, nullptr);
  const auto& guns = GamePlayScript::gps->Guns;
  // Guards the loop below, which would pass on an empty list, and makes sure there is a gun 1 to
  // be the active one.
  ASSERT_GT(guns.size(), 1u);
  for (std::size_t i = 0; i < guns.size(); ++i) {
    EXPECT_EQ(guns[i]->activeSelf(), i == 1) << "range gun " << i;
  }
  EXPECT_EQ(GamePlayScript::gps->currentbulletcount->text,
            std::to_string(world.prefs().getInt(gunBulletsKey(1))));
}

TEST_F(GalleryFlowTest, TheBarsAreNamedForTheWeaponAndTheArrowsFadeAtTheEnds) {
  ASSERT_EQ(play("wait 1\nclick Play\nwait 0.2\n"), ExitCode::done);
  World& world = game->world();
  const auto label = [&](const char* bar) {
    return world.findPath(std::string("Stats/") + bar + "/Label")->get<Text>()->text;
  };
  // An arrow counts as lit only when both its own colour and its glyph's are more than half
  // opaque, so fading just one of them is noticed.
  const auto lit = [&](const char* arrow) {
    return world.findPath(arrow)->get<Control>()->color.a > 0.5f &&
           world.findPath(std::string(arrow) + "/Glyph")->get<Text>()->color.a > 0.5f;
  };
  struct Case {
    int gun;
    const char *first, *last;
    bool previous, next;
  };
  // Follows the gallery's position across rows, so each row clicks only the difference: none for
  // gun 0, seven for gun 7, then one each for 8 and 9.
  int at = 0;
  for (const Case c :
       {Case{0, "ACCURACY", "MAGAZINE", false, true}, Case{7, "ACCURACY", "MAGAZINE", true, true},
        Case{8, "DAMAGE", "WEIGHT", true, true}, Case{9, "BLAST DAMAGE", "FUSE TIME", true, false},
        Case{9, "BLAST DAMAGE", "FUSE TIME", true, false}}) {
    std::string steps;
    for (; at < c.gun; ++at) steps += "click Next\n";
    // The second row for gun 9 needs no steps, so it clicks once more at the end of the list; `at`
    // stays 9, as the gallery should.
    if (c.gun == 9 && steps.empty()) steps = "click Next\n";  // past the end: nothing moves
    ASSERT_EQ(play(steps + "wait 0.1\n"), ExitCode::done);
    ASSERT_EQ(GunSelectionScript::gss->currentgun, c.gun);
    EXPECT_EQ(label("Accuracy"), c.first) << "gun " << c.gun;
    EXPECT_EQ(label("Magazine"), c.last) << "gun " << c.gun;
    EXPECT_EQ(lit("Previous"), c.previous) << "gun " << c.gun;
    EXPECT_EQ(lit("Next"), c.next) << "gun " << c.gun;
  }
  // One step back from gun 9 is gun 8, so its first label returns and Next lights up again.
  ASSERT_EQ(play("click Previous\nwait 0.1\n"), ExitCode::done);
  EXPECT_EQ(label("Accuracy"), std::string("DAMAGE"));
  EXPECT_TRUE(lit("Next"));
}

TEST_F(GalleryFlowTest, BackReturnsToTheMenuAndTheGalleryOpensAtItsConfiguredWeaponEachTime) {
  const std::string script =
      "wait 1\n"
      "click Play\n"
      "click Next\n"
      "click Slot7\n" +
      dumpAt("seventh") +
      "click Back\n"
      "wait 0.2\n"
      "expect scene == MainMenu\n"
      "expect count menugun == 0\n"
      "click Play\n" +
      dumpAt("reopened");
  ASSERT_EQ(play(script), ExitCode::done);
  std::string shown;
  EXPECT_EQ(menugunsIn("seventh", &shown), 1);
  EXPECT_EQ(shown, "gallery_launcher");
  EXPECT_EQ(menugunsIn("reopened", &shown), 1);
  EXPECT_EQ(shown, "gallery_pistol");
  // Looks for the key itself, since getInt gives 0 for a missing key and could not tell it from a
  // stored choice of gun 0.
  EXPECT_EQ(game->world().prefs().all().count(std::string(kCurrentGunKey)), 0u)
      << "going back stores no choice";
}

}  // namespace
}  // namespace gunsim
