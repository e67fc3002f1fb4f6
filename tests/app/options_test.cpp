/*
 * Feeds argument lists, with no program name in front, to parseOptions and compares the fields of
 * the Options that come back. Two further tests pass parsed options to chooseAssetDir with a list
 * of folders to search, to see which folder wins and what the error says when none will do. The
 * table at the end holds lines that must be refused: parsing has to throw UsageError with the
 * row's text somewhere in its message. Times come back as whole microseconds, so 0.02 s on the
 * line is compared as 20'000.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gunsim {
namespace {

Options parse(std::vector<std::string> args) {
  return parseOptions(args);
}

TEST(OptionsTest, DefaultsRunTheLaunchSceneAtSixtyFramesASecondOnA720pScreen) {
  const Options o = parse({"--headless"});
  EXPECT_TRUE(o.headless);
  EXPECT_FALSE(o.assets.has_value());
  EXPECT_FALSE(o.dataDir.has_value());
  EXPECT_EQ(o.scene, "");
  // A sixtieth of a second is 16,666.67 microseconds, rounded to the nearest whole one.
  EXPECT_EQ(o.dt, 16'667);
  EXPECT_EQ(o.length.unit, RunLength::Unit::none);
  EXPECT_EQ(o.size, glm::vec2(1280, 720));
  EXPECT_EQ(o.script, "");
  EXPECT_EQ(o.dump, "");
}

TEST(OptionsTest, EveryOptionIsReadWithItsValue) {
  // The lone dash after --script counts as a value, though a following word such as --headless
  // does not.
  const Options o = parse({"--headless", "--assets", "a", "--data-dir", "d", "--seed", "42",
                           "--scene", "MainMenu", "--dt", "0.02", "--frames", "7", "--script", "-",
                           "--dump", "out.json", "--size", "800x600"});
  EXPECT_EQ(o.assets, std::filesystem::path("a"));
  EXPECT_EQ(o.dataDir, std::filesystem::path("d"));
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.scene, "MainMenu");
  EXPECT_EQ(o.dt, 20'000);
  EXPECT_EQ(o.length.unit, RunLength::Unit::frames);
  EXPECT_EQ(o.length.frames, 7u);
  EXPECT_EQ(o.script, "-");
  EXPECT_EQ(o.dump, "out.json");
  EXPECT_EQ(o.size, glm::vec2(800, 600));

  // Needs a line of its own, because --seconds and --frames together are refused.
  const Options timed = parse({"--seconds", "1.5"});
  EXPECT_EQ(timed.length.unit, RunLength::Unit::seconds);
  EXPECT_EQ(timed.length.time, 1'500'000);
  EXPECT_TRUE(parse({"--help"}).help);
}

TEST(OptionsTest, WindowOptionsAreReadAndAntiAliasingIsTheDriversChoiceUnlessGiven) {
  // -1 marks samples as not given, which keeps it apart from an explicit 0; typing -1 is refused
  // in the table below.
  EXPECT_EQ(parse({}).samples, -1);
  EXPECT_FALSE(parse({}).fullscreen);
  const Options o = parse({"--fullscreen", "--samples", "0", "--screenshot", "s.png", "--stats"});
  EXPECT_TRUE(o.fullscreen);
  EXPECT_EQ(o.samples, 0);
  EXPECT_EQ(o.screenshot, "s.png");
  EXPECT_TRUE(o.stats);
  // A screenshot goes with --headless as well as without it, whereas --script is tied to
  // --headless.
  EXPECT_EQ(parse({"--headless", "--screenshot", "h.png"}).screenshot, "h.png");
}

TEST(OptionsTest, AssetsGivenAreTakenAsTheyStandWhateverTheSearchWouldFind) {
  const std::vector<std::filesystem::path> search{GUNSIM_ASSET_DIR};
  // The result is the path as typed, relative and not looked for in the search list.
  EXPECT_EQ(chooseAssetDir(parse({"--assets", "mine"}), search), "mine");
  // Passes only if the folder named by the build's macro really holds level data.
  EXPECT_EQ(chooseAssetDir(parse({}), search), GUNSIM_ASSET_DIR);
}

TEST(OptionsTest, NoLevelDataAnywhereNamesEveryPlaceLooked) {
  const std::vector<std::filesystem::path> search{"/nowhere/bin/assets",
                                                  "/nowhere/share/gunsim/assets"};
  try {
    (void)chooseAssetDir(parse({}), search);
    // Records the failure and returns from the test, so the handler below is not what reports it.
    FAIL() << "found some";
  } catch (const UsageError& e) {
    EXPECT_STREQ(e.what(),
                 "found no level data (a folder with its asset index, index.txt); looked in:\n"
                 "  /nowhere/bin/assets\n"
                 "  /nowhere/share/gunsim/assets\n"
                 "give the folder with --assets DIR");
  }
}

struct BadLine {
  std::vector<std::string> args;
  std::string says;
};

class BadOptionsTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadOptionsTest, IsRefusedWithAMessageThatNamesTheFault) {
  try {
    (void)parse(GetParam().args);
    FAIL() << "accepted";
  } catch (const UsageError& e) {
    // A search anywhere in the text lets a row check the tail of a message, as "got 'fast'" does,
    // or its start.
    EXPECT_NE(std::string(e.what()).find(GetParam().says), std::string::npos) << e.what();
  }
}

// Several rows sit just past a limit: 0.0000001 s is a tenth of a microsecond, less than one tick,
// and 17 is one above the most samples. "nan" needs a range check that does not let it through,
// since it compares false with both bounds. "-0.1" and "-1" must reach the number check and be
// refused there, not be mistaken for a missing value.
INSTANTIATE_TEST_SUITE_P(
    Table, BadOptionsTest,
    ::testing::Values(BadLine{{"--fly"}, "unknown option '--fly'"},
                      BadLine{{"play"}, "unexpected argument 'play'"},
                      BadLine{{"--dt"}, "--dt needs a value"},
                      BadLine{{"--script", "--headless"}, "--script needs a value"},
                      BadLine{{"--scene", ""}, "--scene needs a value"},
                      BadLine{{"--dt", "0"}, "--dt wants seconds from 0.000001 to 1e9"},
                      BadLine{{"--dt", "-0.1"}, "--dt wants seconds from 0.000001 to 1e9"},
                      BadLine{{"--dt", "0.0000001"}, "--dt wants seconds from 0.000001 to 1e9"},
                      BadLine{{"--dt", "fast"}, "got 'fast'"},
                      BadLine{{"--seconds", "-1"}, "--seconds wants seconds from 0 to 1e9"},
                      BadLine{{"--seconds", "nan"}, "--seconds wants seconds from 0 to 1e9"},
                      BadLine{{"--seconds", "1e300"}, "--seconds wants seconds from 0 to 1e9"},
                      BadLine{{"--frames", "2.5"}, "--frames wants a whole number"},
                      BadLine{{"--frames", "-3"}, "--frames wants a whole number"},
                      BadLine{{"--seed", "x1"}, "--seed wants a whole number"},
                      BadLine{{"--size", "1280"}, "--size wants WIDTHxHEIGHT"},
                      BadLine{{"--size", "0x720"}, "--size wants WIDTHxHEIGHT"},
                      BadLine{{"--size", "1280x720x3"}, "--size wants WIDTHxHEIGHT"},
                      BadLine{{"--seconds", "1", "--frames", "2"}, "not both"},
                      BadLine{{"--dt", "0.1", "--dt", "0.2"}, "--dt is given twice"},
                      BadLine{{"--samples", "17"}, "--samples wants a whole number from 0 to 16"},
                      BadLine{{"--samples", "-1"}, "--samples wants a whole number"},
                      BadLine{{"--script", "run.txt"}, "--script plays only with --headless"},
                      BadLine{{"--replay"}, "--replay plays only with --headless"}));

}  // namespace
}  // namespace gunsim
