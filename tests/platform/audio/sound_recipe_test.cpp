/*
 * Turns small JSON recipes into sounds and checks the outcome: bad or oversized recipes must throw
 * a LevelError with a telling message, and good ones must give samples with the right timing,
 * loudness and pitch. Recipe text goes through make(), and the samples are then measured by
 * peakTime, rms, decibels and crossingsPerSecond. Shapes are held to bounds, not to stored
 * waveforms, so the noise and filters can be tuned within those bounds. kShot is the one recipe
 * that several tests share.
 */
#include "platform/audio/sound_recipe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace gunsim {
namespace {

Sound make(const char* recipe) {
  return makeSound("test", Json::parse(recipe));
}

/// Where the loudest sample falls, in seconds.
double peakTime(const Sound& s) {
  // Loudness is by magnitude, so a negative swing counts as much as a positive one. The first of
  // equal peaks wins, and a sound with no samples gives 0.
  auto loudest = std::max_element(s.samples.begin(), s.samples.end(),
                                  [](auto a, auto b) { return std::abs(a) < std::abs(b); });
  return double(loudest - s.samples.begin()) / s.sampleRate;
}

/// Root mean square of the samples from `from` to `to` seconds, 0..1.
double rms(const Sound& s, double from, double to) {
  const auto a = std::size_t(from * s.sampleRate);
  // The end is clamped to the last sample and both bounds are cut to whole samples. A window that
  // is empty or starts past the end reads as 0 instead of dividing by zero.
  const auto b = std::min(s.samples.size(), std::size_t(to * s.sampleRate));
  double sum = 0.0;
  for (std::size_t i = a; i < b; ++i) sum += double(s.samples[i]) * s.samples[i];
  return b > a ? std::sqrt(sum / double(b - a)) / 32767.0 : 0.0;
}

double decibels(double ratio) {
  // The floor of 1e-9 turns a ratio of 0 into -180 dB, where the logarithm alone would give minus
  // infinity.
  return 20.0 * std::log10(std::max(ratio, 1e-9));
}

/// Sign changes a second: a rough centre of where the energy sits.
double crossingsPerSecond(const Sound& s) {
  int n = 0;
  for (std::size_t i = 1; i < s.samples.size(); ++i) {
    // Zero counts as positive, so silence has no crossings. A steady tone crosses twice a cycle:
    // 60 Hz gives about 120 a second.
    if ((s.samples[i - 1] < 0) != (s.samples[i] < 0)) ++n;
  }
  // The divisor is the length field, not the sample count, so a test that trims the samples must
  // set the length to match.
  return n / s.length;
}

TEST(SoundRecipe, RefusesMalformedRecipesWithAReason) {
  struct Case {
    const char* recipe;
    const char* reason;
  };
  // Each reason is a fragment to be found in the message. Where it names a layer the index counts
  // from 0, so the second noise layer is reported as layer 1.
  const Case cases[] = {
      {R"([])", "needs a \"length\""},
      {R"({"length": "1"})", "needs a \"length\""},
      {R"({"length": 0})", "\"length\" must be in"},
      {R"({"length": 30})", "\"length\" must be in"},
      {R"({"length": 1, "lenght": 2})", "unknown field \"lenght\""},
      {R"({"length": 1, "seed": -1})", "\"seed\" must be a whole number"},
      {R"({"length": 1, "seed": 1.5})", "\"seed\" must be a whole number"},
      {R"({"length": 1, "peak": 2})", "\"peak\" must be in"},
      {R"({"length": 1, "layers": {}})", "\"layers\" must be a list"},
      {R"({"length": 1, "layers": [{}]})", "layer 0 needs a \"type\""},
      {R"({"length": 1, "layers": [{"type": "boom"}]})", "unknown type \"boom\""},
      {R"({"length": 1, "layers": [{"type": "noise", "decy": 0.1}]})",
       "layer 0 (noise) has an unknown field \"decy\""},
      {R"({"length": 1, "layers": [{"type": "noise"}, {"type": "noise", "high": 30000}]})",
       "layer 1 (noise) \"high\" must be in"},
      {R"({"length": 1, "layers": [{"type": "noise", "low": 5000, "high": 400}]})",
       "needs \"low\" below \"high\""},
      {R"({"length": 1, "layers": [{"type": "click", "at": 1}]})", "past"},
      {R"({"length": 1, "layers": [{"type": "click", "at": [0.1, 2]}]})", "\"at\" must be in"},
      {R"({"length": 1, "layers": [{"type": "click", "at": []}]})", "a list of numbers"},
      {R"({"length": 1, "layers": [{"type": "click", "from": 90}]})", "unknown field \"from\""},
      {R"({"length": 1, "layers": [{"type": "thump", "gain": -1}]})", "\"gain\" must be in"},
      {R"({"length": 1, "layers": [{"type": "thump", "reverse": "yes"}]})", "true or false"},
      {R"({"length": 1, "layers": [{"type": "thump", "decay": 0}]})", "\"decay\" must be in"},
      {R"({"length": 1, "layers": [{"type": "ring"}]})", "needs \"freqs\""},
      {R"({"length": 1, "layers": [{"type": "ring", "freqs": [900, 1400], "gains": [1]}]})",
       "as many \"gains\""},
      {R"({"length": 1, "layers": [{"type": "tail", "at": 0.2}]})",
       "layer 0 (tail) has an unknown field \"at\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recipe);
    try {
      make(c.recipe);
      // Reaching this line means the recipe was taken. An exception of another type is not caught
      // here and fails the test by itself.
      ADD_FAILURE() << "accepted";
    } catch (const LevelError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

// The shapes that made the bank slow: many layers, long soundings many times
// over, rings whose low partials ring for hours. Each is refused before any
// sample is made.
TEST(SoundRecipe, RecipesPastTheCapsAreRefusedBeforeTheyAreMade) {
  const auto layers = [](std::size_t count, const Json& layer) {
    return Json{{"length", 2}, {"layers", Json(std::vector<Json>(count, layer))}};
  };
  // Starts lie 0.01 s apart, so 31 of them run from 0 to 0.3 s. Two-second layers begun there
  // reach past the end of a two-second recipe, yet each counts in full: 31 x 2 = 62 s.
  const auto startTimes = [](std::size_t count) {
    std::vector<double> at;
    for (std::size_t i = 0; i < count; ++i) at.push_back(0.01 * double(i));
    return at;
  };
  const Json click = {{"type", "click"}};
  const Json twoSeconds = {{"type", "noise"}, {"duration", 2}};
  struct Case {
    Json recipe;
    const char* reason;  // "" where the recipe is just inside the caps
  };
  // Rows sit on both sides of a cap: 32 layers pass and 33 do not; 30 soundings of 2 s make
  // exactly 60 s and pass, while 31 do not.
  const Case cases[] = {
      {{{"length", 5}}, ""},
      {{{"length", 5.01}}, "\"length\" must be in 0.001..5"},
      {layers(32, click), ""},
      {layers(33, click), "the recipe has 33 layers, more than 32"},
      {layers(1, Json{{"type", "noise"}, {"duration", 2}, {"at", startTimes(30)}}), ""},
      {layers(1, Json{{"type", "noise"}, {"duration", 2}, {"at", startTimes(31)}}),
       "the recipe makes 62 s of layer sound in all, more than 60 s"},
      {layers(31, twoSeconds), "makes 62 s of layer sound"},
      {layers(32, Json{{"type", "ring"}, {"freqs", {22000, 20}}, {"damping", 4}, {"decay", 10}}),
       "more than 60 s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recipe.dump());
    try {
      (void)makeSound("capped", c.recipe);
      EXPECT_STREQ(c.reason, "") << "accepted";
    } catch (const LevelError& e) {
      // An empty reason is found in any message, so the search below would pass. This check is
      // what fails a recipe that should have been accepted.
      EXPECT_NE(std::string(c.reason), "");
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

constexpr const char* kShot = R"({
  "length": 0.6, "seed": 5, "drive": 1.5,
  "layers": [
    {"type": "noise", "attack": 0.0003, "decay": 0.01, "low": 2000, "high": 12000},
    {"type": "thump", "decay": 0.12, "from": 190, "to": 70, "drop": 0.02},
    {"type": "noise", "decay": 0.12, "low": 300, "high": 5000, "highEnd": 1500},
    {"type": "tail", "gain": 0.35, "decay": 0.6}
  ]})";

TEST(SoundRecipe, TheSameRecipeAlwaysGivesTheSameSamples) {
  const Sound a = make(kShot);
  const Sound b = make(kShot);
  EXPECT_EQ(a.samples, b.samples);

  Json other = Json::parse(kShot);
  // Nothing but the seed changes, from 5 to 6, so a difference in the samples can come from
  // nowhere else.
  other["seed"] = 6;
  EXPECT_NE(makeSound("other", other).samples, a.samples) << "the seed picks the noise";
}

TEST(SoundRecipe, ARecipeReadForLaterKnowsItsLengthAtOnceAndMakesTheSameSamplesWhenWanted) {
  const Sound made = make(kShot);
  const Sound later = readSound("later", Json::parse(kShot));
  EXPECT_EQ(later.length, made.length);
  EXPECT_TRUE(later.samples.empty()) << "nothing is made before it is wanted";
  // pcm() does the making, even on a const Sound, and leaves `make` null. The check for empty
  // samples therefore has to come before this call and the check of `make` after it.
  EXPECT_EQ(later.pcm(), made.samples);
  EXPECT_EQ(later.make, nullptr) << "made once";
}

TEST(SoundRecipe, TheLengthSetsTheSampleCountAtTheSoundsRate) {
  for (const double length : {0.08, 0.6, 1.1, 2.5}) {
    Json recipe = {{"length", length}, {"layers", Json::parse(R"([{"type": "noise"}])")}};
    const Sound s = makeSound("n", recipe);
    EXPECT_FLOAT_EQ(s.length, float(length));
    // Lengths such as 1.1 have no exact double, so the count is the product rounded to the nearest
    // sample; cutting it could lose one.
    EXPECT_EQ(s.samples.size(), std::size_t(std::lround(length * s.sampleRate)));
  }
}

TEST(SoundRecipe, AShotPeaksAtItsAttackThenDiesAway) {
  const Sound s = make(kShot);
  EXPECT_LT(peakTime(s), 0.005);
  // kShot names no peak, and the level then is 0.9 of full scale: 0.9 x 32767 = 29490.3, rounded
  // to 29490. The maximum is signed, so the positive side has to reach it.
  EXPECT_EQ(*std::max_element(s.samples.begin(), s.samples.end()), std::lround(0.9 * 32767));
  const double attack = rms(s, 0.0, 0.02);
  EXPECT_GT(rms(s, 0.1, 0.2), 0.0) << "the tail carries on after the body";
  EXPECT_LT(decibels(rms(s, 0.45, 0.6) / attack), -40.0);
  EXPECT_EQ(s.samples.back(), 0) << "the end is faded, never cut";
}

TEST(SoundRecipe, LayersSoundAtEachOfTheirStartTimes) {
  const Sound once = make(R"({"length": 1, "layers": [{"type": "click", "at": 0.3}]})");
  EXPECT_NEAR(peakTime(once), 0.3, 0.002);
  // One step of a sample is 1/32767, about 3e-5, so a limit of 1e-6 leaves room for next to
  // nothing but zeros.
  EXPECT_LT(rms(once, 0.0, 0.29), 1e-6);

  const Sound twice =
      make(R"({"length": 1, "layers": [{"type": "click", "at": [0.2, 0.7], "decay": 0.01}]})");
  EXPECT_GT(rms(twice, 0.2, 0.22), 0.05);
  EXPECT_GT(rms(twice, 0.7, 0.72), 0.05);
  EXPECT_LT(rms(twice, 0.4, 0.6), 1e-6);
}

TEST(SoundRecipe, AReversedLayerSwellsToItsEnd) {
  const Sound s = make(
      R"({"length": 1, "layers": [{"type": "noise", "at": 0.1, "decay": 0.3, "reverse": true}]})");
  // It fills the same span as played forward (0.1 s + 4/3 of the decay) with
  // the loud part last.
  EXPECT_NEAR(peakTime(s), 0.5, 0.01);
  // Four thirds of 0.3 s is 0.4 s, so the span is 0.1 to 0.5 s. The windows compared are its last
  // 0.05 s and its first 0.1 s.
  EXPECT_GT(rms(s, 0.45, 0.5), 10.0 * rms(s, 0.1, 0.2));
}

TEST(SoundRecipe, TheBandSetsWhereTheNoiseSits) {
  // A decay of 5 s barely falls within the half-second clip, so the whole clip carries noise to
  // count. Tones at the band edges would cross 800 and 12,000 times a second; the limits below
  // allow for soft filter edges.
  const Sound low =
      make(R"({"length": 0.5, "layers": [{"type": "noise", "decay": 5, "high": 400}]})");
  const Sound high =
      make(R"({"length": 0.5, "layers": [{"type": "noise", "decay": 5, "low": 6000}]})");
  EXPECT_LT(crossingsPerSecond(low), 1'000.0);
  EXPECT_GT(crossingsPerSecond(high), 10'000.0);
}

TEST(SoundRecipe, AThumpFallsInPitch) {
  const Sound s = make(
      R"({"length": 1, "layers": [{"type": "thump", "decay": 5, "from": 400, "to": 60, "drop": 0.05}]})");
  Sound start = s, end = s;
  start.samples.assign(s.samples.begin(), s.samples.begin() + s.sampleRate / 20);
  start.length = 0.05f;
  // Half a second in, the 0.05 s drop is long over and the pitch has settled. The last 500 samples
  // are left out because a sound fades at its end.
  end.samples.assign(s.samples.begin() + s.sampleRate / 2, s.samples.end() - 500);
  end.length = float(end.samples.size()) / s.sampleRate;
  EXPECT_GT(crossingsPerSecond(start), 2.0 * crossingsPerSecond(end));
  EXPECT_NEAR(crossingsPerSecond(end), 120.0, 10.0);
}

TEST(SoundRecipe, ATailRingsOnAfterTheDrySoundStops) {
  // The two recipes differ only in the tail layer, so what is heard at 0.2 s, long after a 5 ms
  // click, is the tail's.
  const Sound dry = make(R"({"length": 1, "layers": [{"type": "click", "decay": 0.005}]})");
  const Sound wet = make(R"({"length": 1, "layers": [{"type": "click", "decay": 0.005},
                                                   {"type": "tail", "decay": 0.8, "gain": 1}]})");
  EXPECT_LT(rms(dry, 0.2, 0.3), 1e-6);
  EXPECT_GT(rms(wet, 0.2, 0.3), 1e-3);
  EXPECT_LT(rms(wet, 0.6, 0.7), rms(wet, 0.2, 0.3)) << "the tail decays";
}

TEST(SoundRecipe, ARecipeWithoutLayersIsSilence) {
  const Sound s = make(R"({"length": 0.25})");
  EXPECT_EQ(s.samples.size(), std::size_t(0.25 * s.sampleRate));
  EXPECT_TRUE(std::all_of(s.samples.begin(), s.samples.end(), [](auto v) { return v == 0; }));
}

}  // namespace
}  // namespace gunsim
