/*
 * Checks how a script's `expect` lines are judged, at two levels. compareNumbers is tested
 * directly on pairs of doubles, while whole lines are parsed and evaluated against a small world
 * with one gun, one stored number and one log line. Both run from tables of rows. The second also
 * pins the text a verdict gives for what it found, so a changed setup value shows up as a changed
 * string.
 */
#include "app/expect.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/core/world.h"
#include "tests/app/gauge.h"

namespace gunsim {
namespace {

using testing::Gauge;

// With `exact` set the doubles are compared as they are; without it, a difference that is only
// float rounding counts as equal.
struct NumberCase {
  double a;
  Compare op;
  double b;
  bool exact;
  bool holds;
};

class CompareNumbersTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(CompareNumbersTest, HoldsAsArithmeticSays) {
  const NumberCase& c = GetParam();
  EXPECT_EQ(compareNumbers(c.a, c.op, c.b, c.exact), c.holds)
      << c.a << " " << compareText(c.op) << " " << c.b;
}

// As a double, `static_cast<float>(0.1)` is about 0.1000000015, so a plain `==` with 0.1 would be
// false; 0.1 and 0.1001 differ by far more than that rounding and stay unequal. The last row needs
// `exact`: 2'000'000'000 and 2'000'000'001 become the same float, as floats of that size are 128
// apart.
INSTANTIATE_TEST_SUITE_P(
    Table, CompareNumbersTest,
    ::testing::Values(
        NumberCase{1, Compare::eq, 1, true, true}, NumberCase{1, Compare::eq, 2, true, false},
        NumberCase{1, Compare::ne, 2, true, true}, NumberCase{1, Compare::ne, 1, true, false},
        NumberCase{1, Compare::lt, 2, true, true}, NumberCase{2, Compare::lt, 2, true, false},
        NumberCase{2, Compare::le, 2, true, true}, NumberCase{3, Compare::le, 2, true, false},
        NumberCase{3, Compare::gt, 2, true, true}, NumberCase{2, Compare::gt, 2, true, false},
        NumberCase{2, Compare::ge, 2, true, true}, NumberCase{1, Compare::ge, 2, true, false},
        // A float field of 0.1 is not the double 0.1, but it is what was meant.
        NumberCase{static_cast<float>(0.1), Compare::eq, 0.1, false, true},
        NumberCase{static_cast<float>(0.1), Compare::lt, 0.1, false, false},
        NumberCase{static_cast<float>(0.1), Compare::ge, 0.1, false, true},
        NumberCase{0.1, Compare::eq, 0.1001, false, false},
        // Whole numbers stay exact however large.
        NumberCase{2'000'000'000, Compare::eq, 2'000'000'001, true, false}));

class ExpectTest : public ::testing::Test {
 protected:
  ExpectTest() : world(kinds, prefs) {
    world.log().setEcho(false);
    world.addScene("Range", [](World& w) {
      std::vector<std::unique_ptr<Object>> tops;
      auto gun = w.make("Gun");
      gun->setTag("guntrigger");
      gun->add<Gauge>();
      gun->add<AudioSource>();
      auto grip = w.make("Grip");
      grip->setTag("guntrigger");
      // Inactive, but with the same tag as the gun: the table's count of 1 shows that such an
      // object is left out.
      grip->setActive(false);
      gun->addChild(std::move(grip));
      tops.push_back(std::move(gun));
      return tops;
    });
    world.loadSceneNow("Range");
    prefs.setInt("GunBullets3", 7);
    // The one line in the log, which is why the table's failures say "among 1"; another line
    // logged during setup would change those texts.
    world.log().line("prefs: started an empty store");
  }

  // Judges one line against the world as it stands, with no frame run. `at(0)` throws if the line
  // parses to no command.
  Verdict check(const std::string& line) {
    return evaluate(parseScript(line, "t").commands.at(0).expect, world);
  }

  // The world is built from the other two, so they have to be declared before it; they are then
  // also destroyed after it.
  Kinds kinds;
  MemoryPrefs prefs;
  World world;
};

struct ExpectCase {
  std::string line;
  bool holds;
  std::string found;
};

// ExpectTest already derives from ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class ExpectFormsTest : public ExpectTest, public ::testing::WithParamInterface<ExpectCase> {};

TEST_P(ExpectFormsTest, HoldsOrNotAndSaysWhatItFound) {
  const Verdict v = check(GetParam().line);
  EXPECT_EQ(v.holds, GetParam().holds) << GetParam().line;
  EXPECT_EQ(v.found, GetParam().found) << GetParam().line;
}

// `contains` looks for part of a line and `line` for the whole of it, so a fragment fails as
// `line` but the answer names the line it sits in. A missing object does not pass as inactive:
// Gun/Stock fails even against false. A string is reported in quotes yet matches the bare 7.
INSTANTIATE_TEST_SUITE_P(
    Table, ExpectFormsTest,
    ::testing::Values(
        ExpectCase{"expect scene == Range", true, "'Range'"},
        ExpectCase{"expect scene == MainMenu", false, "'Range'"},
        ExpectCase{"expect pref GunBullets3 == 7", true, "7"},
        ExpectCase{"expect pref GunBullets3 > 7", false, "7"},
        ExpectCase{"expect pref NeverWritten == 0", true, "0"},
        ExpectCase{"expect count guntrigger == 1", true, "1"},
        ExpectCase{"expect count guntrigger >= 2", false, "1"},
        ExpectCase{"expect active Gun == true", true, "true"},
        ExpectCase{"expect active Gun/Grip == true", false, "false"},
        ExpectCase{"expect active Gun/Stock == false", false, "no object at 'Gun/Stock'"},
        ExpectCase{"expect log contains empty store", true, "a line with it"},
        ExpectCase{"expect log contains damaged", false, "no line with it among 1"},
        ExpectCase{"expect log line prefs: started an empty store", true, "the line"},
        ExpectCase{"expect log line started an empty store", false,
                   "no such line among 1, but there is 'prefs: started an empty store'"},
        ExpectCase{"expect log line damaged", false, "no such line among 1"},
        // What an engine component is doing reads like a field.
        ExpectCase{"expect field Gun AudioSource playing == false", true, "false"},
        ExpectCase{"expect field Gun AudioSource oneShots == []", true, "[]"},
        ExpectCase{"expect field Gun AudioSource playingClip == null", true, "null"},
        ExpectCase{"expect field Gun Gauge rounds == 12", true, "12"},
        ExpectCase{"expect field Gun Gauge rounds <= 11", false, "12"},
        ExpectCase{"expect field Gun Gauge speed == 0.1", true, "0.1"},
        ExpectCase{"expect field Gun Gauge armed != false", true, "true"},
        ExpectCase{"expect field Gun Gauge label == 7", true, "\"7\""},
        ExpectCase{"expect field Gun Gauge aim == [1, 2, 3]", true, "[1.0,2.0,3.0]"},
        ExpectCase{"expect field Gun Gauge marks == [3, 1]", false, "[3,1,2]"},
        ExpectCase{"expect field Gun Gauge partner == null", true, "null"},
        ExpectCase{"expect field Gun Gauge shots == 0", true, "0"},
        ExpectCase{"expect field Gun Gauge label > 3", false,
                   "\"7\", and only numbers compare with >"},
        ExpectCase{"expect field Gun Camera fieldOfView == 60", false, "'Gun' has no Camera"},
        ExpectCase{"expect field Gun Gauge ammo == 1", false, "Gauge has no field 'ammo'"},
        ExpectCase{"expect field Rifle Gauge rounds == 1", false, "no object at 'Rifle'"}));

TEST_F(ExpectTest, AReferenceFieldComparesWithThePathOfItsObject) {
  // The reference starts out null, so both checks below turn on this assignment.
  world.findPath("Gun")->get<Gauge>()->partner = world.findPath("Gun/Grip");
  EXPECT_TRUE(check("expect field Gun Gauge partner == Gun/Grip").holds);
  EXPECT_FALSE(check("expect field Gun Gauge partner == null").holds);
}

}  // namespace
}  // namespace gunsim
