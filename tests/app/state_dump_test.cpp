#include "app/state_dump.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/world.h"
#include "platform/ui/control.h"
#include "tests/app/gauge.h"

namespace gunsim {
namespace {

using testing::Gauge;

class StateDumpTest : public ::testing::Test {
 protected:
  StateDumpTest() : world(kinds, prefs) {
    world.log().setEcho(false);
    world.addScene("Range", [](World& w) {
      std::vector<std::unique_ptr<Object>> tops;
      auto gun = w.make("Gun");
      gun->setTag("guntrigger");
      gun->localPosition = {1, 0, 0};
      auto grip = w.make("Grip");
      grip->localPosition = {0, 2, 0};
      grip->setActive(false);
      grip->add<Gauge>();
      gun->addChild(std::move(grip));
      tops.push_back(std::move(gun));
      auto button = w.make("Next");
      button->add<Control>();
      tops.push_back(std::move(button));
      return tops;
    });
    world.loadSceneNow("Range");
    Object* grip = world.findPath("Gun/Grip");
    grip->get<Gauge>()->partner = world.findPath("Gun");
    world.findPath("Next")->get<Control>()->target = grip;
    auto keeper = world.make("Spawner");
    world.keepAcrossLoads(world.spawn(std::move(keeper)));
    prefs.setInt("FromStart", 1);
    prefs.setInt("CurrentGun", 4);
    world.log().line("hello");
    world.step(20'000);
    world.step(20'000);
  }

  Kinds kinds;
  MemoryPrefs prefs;
  World world;
};

TEST_F(StateDumpTest, HoldsTheClockSceneStoreAndLogInThatOrder) {
  const auto dump = stateDump(world);
  std::vector<std::string> keys;
  for (const auto& [key, value] : dump.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"time", "frame", "scene", "prefs", "log", "objects"}));
  EXPECT_DOUBLE_EQ(dump["time"].get<double>(), 0.04);
  EXPECT_EQ(dump["frame"], 2);
  EXPECT_EQ(dump["scene"], "Range");
  EXPECT_EQ(dump["prefs"], nlohmann::ordered_json({{"CurrentGun", 4}, {"FromStart", 1}}));
  EXPECT_EQ(dump["log"], nlohmann::ordered_json::array({"hello"}));
}

TEST_F(StateDumpTest, ListsEveryObjectDepthFirstThenTheSurvivors) {
  const auto dump = stateDump(world);
  const auto& objects = dump["objects"];
  ASSERT_EQ(objects.size(), 4u);
  EXPECT_EQ(objects[0]["path"], "Gun");
  EXPECT_EQ(objects[1]["path"], "Gun/Grip");
  EXPECT_EQ(objects[2]["path"], "Next");
  EXPECT_EQ(objects[3]["path"], "Spawner");

  const auto& grip = objects[1];
  EXPECT_EQ(grip["name"], "Grip");
  EXPECT_EQ(grip["tag"], "");
  EXPECT_EQ(grip["active"], false);
  EXPECT_EQ(grip["position"], nlohmann::ordered_json({1.0, 2.0, 0.0}));
  EXPECT_EQ(objects[0]["tag"], "guntrigger");
  EXPECT_EQ(objects[0]["active"], true);
}

TEST_F(StateDumpTest, ShowsEveryFieldByNameInDeclarationOrderThroughItsCodec) {
  const auto dump = stateDump(world);
  const auto& objects = dump["objects"];
  const auto& gauge = objects[1]["components"].at(0);
  EXPECT_EQ(gauge["kind"], "Gauge");
  std::vector<std::string> names;
  for (const auto& [name, value] : gauge["fields"].items()) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"rounds", "speed", "armed", "label", "aim", "partner",
                                             "marks", "shots"}));
  const auto& f = gauge["fields"];
  EXPECT_EQ(f["rounds"], 12);
  EXPECT_EQ(f["speed"], 0.1);  // the float 0.1f, written as it was meant
  EXPECT_EQ(f["armed"], true);
  EXPECT_EQ(f["label"], "7");
  EXPECT_EQ(f["aim"], nlohmann::ordered_json({1.0, 2.0, 3.0}));
  EXPECT_EQ(f["partner"], "Gun");
  EXPECT_EQ(f["marks"], nlohmann::ordered_json({3, 1, 2}));

  const auto& control = objects[2]["components"].at(0);
  EXPECT_EQ(control["kind"], "Control");
  EXPECT_EQ(control["fields"]["target"], "Gun/Grip");
  EXPECT_EQ(control["fields"]["pressed"], false);
  EXPECT_TRUE(objects[3]["components"].empty());
}

TEST_F(StateDumpTest, ANullReferenceIsNull) {
  world.findPath("Next")->get<Control>()->target = nullptr;
  EXPECT_TRUE(stateDump(world)["objects"][2]["components"][0]["fields"]["target"].is_null());
}

TEST_F(StateDumpTest, GoesToAFileOrToTheStreamForADash) {
  std::ostringstream out;
  EXPECT_EQ(writeStateDump(world, "-", out), "");
  EXPECT_EQ(nlohmann::json::parse(out.str())["scene"], "Range");

  const auto file = std::filesystem::temp_directory_path() / "gunsim_state_dump_test.json";
  EXPECT_EQ(writeStateDump(world, file.string(), out), "");
  std::ifstream in(file);
  EXPECT_EQ(nlohmann::json::parse(in)["frame"], 2);
  std::filesystem::remove(file);

  const std::string why = writeStateDump(world, "/nonexistent/dir/state.json", out);
  EXPECT_EQ(why.rfind("/nonexistent/dir/state.json: cannot write the dump", 0), 0u) << why;
}

}  // namespace
}  // namespace gunsim
