/*
 * Parses replay scripts from strings and checks the commands that come out: their kind, source
 * line and operands. Whole scripts cover the command forms and the forms of expect, while tables
 * take single lines for held input and sends, for turning argument text into a typed value, and
 * for scripts that must be refused. Parsing leaves a send's argument as text; argumentAs converts
 * it separately, once the wanted type is known. A refusal is a ScriptError whose message starts
 * with the script's name, and with the line number when a line is at fault.
 */
#include "app/script.h"

#include <gtest/gtest.h>

#include <optional>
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
  // Fourteen lines less the comment and the blank one.
  ASSERT_EQ(s.commands.size(), 12u);
  const Command& wait = s.commands[0];
  EXPECT_EQ(wait.what, Command::What::wait);
  EXPECT_EQ(wait.line, 2);
  EXPECT_DOUBLE_EQ(wait.seconds, 0.5);
  EXPECT_EQ(s.commands[1].count, 3);
  // The command's own text loses the trailing comment and the spaces before it.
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
  // The rest of the line is the subject, quotes and spaces included, so text to look for needs no
  // quoting.
  EXPECT_EQ(s.commands[11].expect.subject, "scene 'x' does not");
}

TEST(ScriptTest, ReadsEveryFormOfExpect) {
  const Script s = parseScript(R"(expect scene == MainMenu
expect pref GunBullets3 >= -2
expect field Range/Gun genericShooterGP currentammo < 12.5
expect field Canvas/Title Text text == GUN SIMULATOR
expect active Canvas/Play == false
expect count menugun != 1
expect log line  scene GamePlay at 2.000 s
)",
                               "s");
  ASSERT_EQ(s.commands.size(), 7u);
  EXPECT_EQ(s.commands[0].expect.what, Expect::What::scene);
  EXPECT_EQ(s.commands[0].expect.subject, "MainMenu");
  const Expect& pref = s.commands[1].expect;
  EXPECT_EQ(pref.subject, "GunBullets3");
  EXPECT_EQ(pref.op, Compare::ge);
  // A preference is compared as a number, so its operand is converted while parsing; a field's
  // operand, such as 12.5 below, stays text.
  EXPECT_EQ(pref.number, -2);
  const Expect& field = s.commands[2].expect;
  EXPECT_EQ(field.subject, "Range/Gun");
  EXPECT_EQ(field.kind, "genericShooterGP");
  EXPECT_EQ(field.field, "currentammo");
  EXPECT_EQ(field.op, Compare::lt);
  EXPECT_EQ(field.value, "12.5");
  // The value runs to the end of the line, spaces and all.
  EXPECT_EQ(s.commands[3].expect.value, "GUN SIMULATOR");
  EXPECT_FALSE(s.commands[4].expect.flag);
  EXPECT_EQ(s.commands[5].expect.op, Compare::ne);
  EXPECT_EQ(s.commands[6].expect.what, Expect::What::logLine);
  // The script has two spaces after "line"; those before the subject are dropped.
  EXPECT_EQ(s.commands[6].expect.subject, "scene GamePlay at 2.000 s");
}

// One script line and the parts it must give. An argument of nullopt means none was written. Parts
// that a line does not set keep their defaults, so `down` stays false even for keydown, whose
// direction is in `what`.
struct HeldLine {
  std::string text;
  Command::What what;
  std::string name;
  std::string operation;
  std::optional<std::string> argument;
  bool down = false;
  float axis = 0.0f;
};

class HeldLineTest : public ::testing::TestWithParam<HeldLine> {};

TEST_P(HeldLineTest, ReadsItsPartsAsWritten) {
  const HeldLine& want = GetParam();
  // at() throws when the line gave no command, which fails the test instead of reading past the
  // end.
  const Command c = parseScript(want.text, "s").commands.at(0);
  EXPECT_EQ(c.what, want.what);
  EXPECT_EQ(c.name, want.name);
  EXPECT_EQ(c.operation, want.operation);
  EXPECT_EQ(c.argument, want.argument);
  EXPECT_EQ(c.down, want.down);
  EXPECT_FLOAT_EQ(c.axis, want.axis);
}

using What = Command::What;
// A finger line puts its gesture in `name`; its id and point are not compared here. For a send the
// last word is tried as a direction first: "say down down" gives the argument "down" and the
// direction down, while "show up" leaves no argument at all.
INSTANTIATE_TEST_SUITE_P(
    Table, HeldLineTest,
    ::testing::Values(
        HeldLine{"keydown K", What::keyDown, "K", "", {}},
        HeldLine{"keyup K", What::keyUp, "K", "", {}},
        HeldLine{"axis fire 0.75", What::axis, "", "", {}, false, 0.75f},
        HeldLine{"axis fire 0", What::axis, "", "", {}, false, 0.0f},
        HeldLine{"finger 2 down 900 360", What::finger, "down", "", {}},
        HeldLine{"finger 2 move 880 360", What::finger, "move", "", {}},
        HeldLine{"finger 2 up", What::finger, "up", "", {}},
        HeldLine{
            "send Range/Pistol reloadbullets", What::send, "Range/Pistol", "reloadbullets", {}},
        HeldLine{"send Smoke emit 3 down", What::send, "Smoke", "emit", "3", true},
        HeldLine{"send Hint show up", What::send, "Hint", "show", {}, false},
        // The words between the operation and the direction, spaces kept.
        HeldLine{"send Hint say Pull  the trigger up", What::send, "Hint", "say",
                 "Pull  the trigger", false},
        // A last word that is a direction is one; an argument "down" needs one after it.
        HeldLine{"send Hint say down down", What::send, "Hint", "say", "down", true}));

// Text as written in a script, the type an operation asks for, and the value wanted, or nullopt
// where the text does not fit that type.
struct ArgumentCase {
  std::string text;
  ArgType type;
  std::optional<Arg> read;
};

class ArgumentAsTest : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(ArgumentAsTest, ReadsTheTextAsTheOperationWantsItOrNotAtAll) {
  EXPECT_EQ(argumentAs(GetParam().text, GetParam().type), GetParam().read) << GetParam().text;
}

// The integer rows stand at the edges of a 32-bit int: the lowest value is read and one above the
// highest is refused. The lowest is spelled as a subtraction because 2147483648 itself does not
// fit an int. 1e39 is a fine double but exceeds the largest float, about 3.4e38, so it is refused
// rather than turned into infinity. A whole number may serve as a number, but 2.5 is not cut down
// to an integer.
INSTANTIATE_TEST_SUITE_P(
    Table, ArgumentAsTest,
    ::testing::Values(ArgumentCase{"12", ArgType::integer, Arg{12}},
                      ArgumentCase{"-2147483648", ArgType::integer, Arg{-2147483647 - 1}},
                      ArgumentCase{"2147483648", ArgType::integer, std::nullopt},
                      ArgumentCase{"2.5", ArgType::integer, std::nullopt},
                      ArgumentCase{"2.5", ArgType::number, Arg{2.5f}},
                      ArgumentCase{"3", ArgType::number, Arg{3.0f}},
                      ArgumentCase{"1e39", ArgType::number, std::nullopt},
                      ArgumentCase{"nan", ArgType::number, std::nullopt},
                      ArgumentCase{"ten", ArgType::number, std::nullopt},
                      ArgumentCase{"12 rounds", ArgType::text, Arg{std::string("12 rounds")}},
                      ArgumentCase{"12", ArgType::none, std::nullopt}));

// A script to refuse and the start of the message it must give.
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
    // rfind from position 0 can match only at the very start, so this asks whether the message
    // begins with the wanted text; what follows it is free.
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
        BadScript{"keydown\n", "run.txt:1: expected 'keydown NAME'"},
        BadScript{"keyup K L\n", "run.txt:1: expected 'keyup NAME'"},
        BadScript{"axis fire\n", "run.txt:1: expected 'axis fire V (0 to 1)'"},
        BadScript{"axis fire 1.5\n", "run.txt:1: expected 'axis fire V (0 to 1)'"},
        BadScript{"axis fire -0.1\n", "run.txt:1: expected 'axis fire V (0 to 1)'"},
        BadScript{"axis aim 1\n", "run.txt:1: unknown axis 'aim' (known: fire)"},
        BadScript{"finger 2 down 900\n",
                  "run.txt:1: expected 'finger ID down|move X Y, or finger ID up'"},
        BadScript{"finger 2 up 900 360\n",
                  "run.txt:1: expected 'finger ID down|move X Y, or finger ID up'"},
        BadScript{"finger 4294967296 up\n",
                  "run.txt:1: expected 'finger ID down|move X Y, or finger ID up'"},
        BadScript{"finger 2 wave\n",
                  "run.txt:1: expected 'finger ID down|move X Y, or finger ID up'"},
        BadScript{"send Gun\n", "run.txt:1: expected 'send PATH OPERATION [ARG] [up|down]'"},
        BadScript{"input Aim sideways\n", "run.txt:1: expected 'input NAME down|up'"},
        BadScript{"expect\n", "run.txt:1: expect wants one of"},
        BadScript{"expect weather == sunny\n", "run.txt:1: expect wants one of"},
        BadScript{"expect scene != MainMenu\n", "run.txt:1: expected 'expect scene == NAME'"},
        BadScript{"expect pref FT =< 1\n", "run.txt:1: '=<' is not a comparison"},
        BadScript{"expect pref FT == one\n", "run.txt:1: expected 'expect pref KEY OP N'"},
        BadScript{"expect count menugun > 1.5\n", "run.txt:1: expected 'expect count TAG OP N'"},
        BadScript{"expect field A B c ==\n", "run.txt:1: expected 'expect field PATH KIND"},
        BadScript{"expect active A == maybe\n", "run.txt:1: expected 'expect active PATH"},
        BadScript{"expect log has x\n", "run.txt:1: expected 'expect log contains|line TEXT'"},
        BadScript{"expect log line\n", "run.txt:1: expected 'expect log contains|line TEXT'"}));

TEST(ScriptTest, AMissingFileIsRefusedByName) {
  try {
    (void)readScript("/nonexistent/run.txt");
    FAIL() << "accepted";
  } catch (const ScriptError& e) {
    // No line was reached, so the message has the path alone and no number. The whole text is
    // compared here.
    EXPECT_EQ(std::string(e.what()), "/nonexistent/run.txt: cannot read the script");
  }
}

}  // namespace
}  // namespace gunsim
