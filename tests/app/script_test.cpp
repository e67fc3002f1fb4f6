#include "app/script.h"

#include <gtest/gtest.h>

#include <string>

namespace gunsim {
namespace {

TEST(ScriptTest, ReadsEveryCommandWithItsLineNumberAndSkipsComments) {
  const Script s = parseScript(R"(# a replay
wait 0.5
frames 3   # settle
tap 10 20.5
press 1 2
release

hold 3 4 0.25
tapobject Gun/Trigger
key K
input Aim down
click Play
dump out/state.json
expect log contains scene 'x' does not
)",
                               "flow.txt");
  ASSERT_EQ(s.commands.size(), 12u);
  const Command& wait = s.commands[0];
  EXPECT_EQ(wait.what, Command::What::wait);
  EXPECT_EQ(wait.line, 2);
  EXPECT_DOUBLE_EQ(wait.seconds, 0.5);
  EXPECT_EQ(s.commands[1].count, 3);
  EXPECT_EQ(s.commands[1].text, "frames 3");
  EXPECT_EQ(s.commands[2].point, glm::vec2(10, 20.5f));
  EXPECT_EQ(s.commands[4].what, Command::What::release);
  EXPECT_EQ(s.commands[5].line, 8);
  EXPECT_DOUBLE_EQ(s.commands[5].seconds, 0.25);
  EXPECT_EQ(s.commands[6].name, "Gun/Trigger");
  EXPECT_EQ(s.commands[8].name, "Aim");
  EXPECT_TRUE(s.commands[8].down);
  EXPECT_EQ(s.commands[9].name, "Play");
  EXPECT_EQ(s.commands[10].name, "out/state.json");
  EXPECT_EQ(s.commands[11].expect.what, Expect::What::logContains);
  EXPECT_EQ(s.commands[11].expect.subject, "scene 'x' does not");
}

TEST(ScriptTest, ReadsEveryFormOfExpect) {
  const Script s = parseScript(R"(expect scene == MainMenu
expect pref GunBullets3 >= -2
expect field Range/Gun genericShooterGP currentammo < 12.5
expect field Canvas/Title Text text == GUN SIMULATOR
expect active Canvas/Play == false
expect count menugun != 1
)",
                               "s");
  ASSERT_EQ(s.commands.size(), 6u);
  EXPECT_EQ(s.commands[0].expect.what, Expect::What::scene);
  EXPECT_EQ(s.commands[0].expect.subject, "MainMenu");
  const Expect& pref = s.commands[1].expect;
  EXPECT_EQ(pref.subject, "GunBullets3");
  EXPECT_EQ(pref.op, Compare::ge);
  EXPECT_EQ(pref.number, -2);
  const Expect& field = s.commands[2].expect;
  EXPECT_EQ(field.subject, "Range/Gun");
  EXPECT_EQ(field.kind, "genericShooterGP");
  EXPECT_EQ(field.field, "currentammo");
  EXPECT_EQ(field.op, Compare::lt);
  EXPECT_EQ(field.value, "12.5");
  EXPECT_EQ(s.commands[3].expect.value, "GUN SIMULATOR");
  EXPECT_FALSE(s.commands[4].expect.flag);
  EXPECT_EQ(s.commands[5].expect.op, Compare::ne);
}

struct BadScript {
  std::string text;
  std::string says;
};

class BadScriptTest : public ::testing::TestWithParam<BadScript> {};

TEST_P(BadScriptTest, IsRefusedNamingTheFileAndLine) {
  try {
    (void)parseScript(GetParam().text, "run.txt");
    FAIL() << "accepted";
  } catch (const ScriptError& e) {
    EXPECT_EQ(std::string(e.what()).rfind(GetParam().says, 0), 0u) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadScriptTest,
    ::testing::Values(
        BadScript{"wait 1\n\n# fine so far\njump 3\n", "run.txt:4: unknown command 'jump'"},
        BadScript{"wait\n", "run.txt:1: expected 'wait S (seconds)'"},
        BadScript{"wait -1\n", "run.txt:1: expected 'wait S (seconds)'"},
        BadScript{"wait 1e300\n", "run.txt:1: expected 'wait S (seconds)'"},
        BadScript{"wait 1\nframes 2.5\n", "run.txt:2: expected 'frames N'"},
        BadScript{"tap 10\n", "run.txt:1: expected 'tap X Y (pixels)'"},
        BadScript{"press 10 y\n", "run.txt:1: expected 'press X Y (pixels)'"},
        BadScript{"release now\n", "run.txt:1: expected 'release'"},
        BadScript{"hold 1 2\n", "run.txt:1: expected 'hold X Y S"},
        BadScript{"click\n", "run.txt:1: expected 'click NAME'"},
        BadScript{"key\n", "run.txt:1: expected 'key NAME'"},
        BadScript{"input Aim sideways\n", "run.txt:1: expected 'input NAME down|up'"},
        BadScript{"expect\n", "run.txt:1: expect wants one of"},
        BadScript{"expect weather == sunny\n", "run.txt:1: expect wants one of"},
        BadScript{"expect scene != MainMenu\n", "run.txt:1: expected 'expect scene == NAME'"},
        BadScript{"expect pref FT =< 1\n", "run.txt:1: '=<' is not a comparison"},
        BadScript{"expect pref FT == one\n", "run.txt:1: expected 'expect pref KEY OP N'"},
        BadScript{"expect count menugun > 1.5\n", "run.txt:1: expected 'expect count TAG OP N'"},
        BadScript{"expect field A B c ==\n", "run.txt:1: expected 'expect field PATH KIND"},
        BadScript{"expect active A == maybe\n", "run.txt:1: expected 'expect active PATH"},
        BadScript{"expect log has x\n", "run.txt:1: expected 'expect log contains TEXT'"}));

TEST(ScriptTest, AMissingFileIsRefusedByName) {
  try {
    (void)readScript("/nonexistent/run.txt");
    FAIL() << "accepted";
  } catch (const ScriptError& e) {
    EXPECT_EQ(std::string(e.what()), "/nonexistent/run.txt: cannot read the script");
  }
}

}  // namespace
}  // namespace gunsim
