/*
 * Checks how sound categories are read and applied, then measures the game's real sound bank
 * against them. Each recipe in the asset folder is turned into samples and reduced to a peak, a
 * short-term loudness and a mean, grouped by category. The bank tests compare those figures with
 * the category file and with each other, so a change to a recipe or to categories.json can fail
 * them without any change in code.
 */
#include "platform/audio/sound_categories.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/sound_recipe.h"

namespace gunsim {
namespace {

namespace fs = std::filesystem;

Json readFile(const fs::path& file) {
  std::ifstream in(file);
  return Json::parse(in);
}

double decibels(double ratio) {
  return 20.0 * std::log10(std::max(ratio, 1e-9));
}

struct Measure {
  std::string name;
  double peak = 0.0;  ///< dBFS
  double rms = 0.0;   ///< dBFS, over the loudest 50 ms (or the whole of a shorter sound)
  double mean = 0.0;  ///< of full scale
};

// The sound must hold at least one sample, since the window and the sample count are both
// divisors.
Measure measure(const Sound& s) {
  Measure m{s.name};
  double sum = 0.0;
  int peak = 0;
  for (std::int16_t v : s.samples) {
    sum += v;
    // Widened to int first, because the negative of -32768 does not fit in 16 bits.
    peak = std::max(peak, std::abs(int(v)));
  }
  // A twentieth of the sample rate is 50 ms, for example 2'205 samples at 44'100 Hz.
  const std::size_t window = std::min<std::size_t>(s.samples.size(), s.sampleRate / 20);
  double loudest = 0.0, power = 0.0;
  for (std::size_t i = 0; i < s.samples.size(); ++i) {
    power += double(s.samples[i]) * s.samples[i];
    // The window slides: the newest square is added and the one that falls out is taken off, so
    // the sum need not be built again for every position.
    if (i >= window) power -= double(s.samples[i - window]) * s.samples[i - window];
    // Only full windows count. For a sound shorter than 50 ms the window is its whole length, so
    // just the last pass is taken.
    if (i + 1 >= window) loudest = std::max(loudest, power);
  }
  m.peak = decibels(peak / 32767.0);
  m.rms = decibels(std::sqrt(loudest / double(window)) / 32767.0);
  m.mean = sum / double(s.samples.size()) / 32767.0;
  return m;
}

/// Every recipe of the game, made as the game makes them, by category.
std::map<std::string, std::vector<Measure>> theBank() {
  const fs::path dir = fs::path(GUNSIM_ASSET_DIR) / "sounds";
  const SoundCategories categories = SoundCategories::read(readFile(dir / "categories.json"));
  std::map<std::string, std::vector<Measure>> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    // The category file lies in the same folder but is no recipe, so it is passed over.
    if (e.path().extension() != ".json" || e.path().stem() == "categories") continue;
    const Sound s = makeSound(e.path().stem().string(), readFile(e.path()), categories);
    out[s.category].push_back(measure(s));
  }
  return out;
}

TEST(SoundCategories, RefusesWhatItCannotUseWithAReason) {
  struct Case {
    const char* json;
    const char* reason;
  };
  const Case cases[] = {
      {R"([])", "an object of categories"},
      {R"({})", "an object of categories"},
      {R"({"shot": 3})", "category \"shot\" must be an object"},
      {R"({"shot": {}})", "category \"shot\" needs a \"peak\""},
      {R"({"shot": {"peak": "loud"}})", "needs a \"peak\""},
      {R"({"shot": {"peak": 3}})", "out of -60..0"},
      {R"({"shot": {"peak": -1, "pan": 0}})", "unknown field \"pan\""},
      {R"({"ui": {"peak": -20, "placed": 1}})", "\"placed\" must be true or false"},
  };
  for (const Case& c : cases) {
    try {
      (void)SoundCategories::read(Json::parse(c.json));
      // Reached only if read did not throw, which means bad input was accepted.
      ADD_FAILURE() << c.json << " was read";
    } catch (const LevelError& e) {
      // Only part of the message is looked for, so its wording around the reason may change.
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos)
          << c.json << ": " << e.what();
    }
  }
}

TEST(SoundCategories, ARecipeTakesItsPeakAndPlacingFromItsCategory) {
  const auto categories =
      SoundCategories::read(Json::parse(R"({"ui": {"peak": -20, "placed": false}})"));
  const auto recipe = [](const char* category) {
    return Json::parse(std::string(R"({"length": 0.1, "category": ")") + category +
                       R"(", "layers": [{"type": "click"}]})");
  };
  const Sound s = makeSound("tick", recipe("ui"), categories);
  EXPECT_EQ(s.category, "ui");
  EXPECT_FALSE(s.placed);
  // -20 dB is a tenth of full scale, and the tolerance covers rounding to whole sample values.
  EXPECT_NEAR(measure(s).peak, -20.0, 0.01);

  try {
    (void)makeSound("tick", recipe("shot"), categories);
    ADD_FAILURE() << "an unknown category was taken";
  } catch (const LevelError& e) {
    // The message also lists the known categories, here just ui, so that a misspelt name is easy
    // to put right.
    EXPECT_NE(std::string(e.what()).find("unknown category \"shot\" (ui)"), std::string::npos)
        << e.what();
  }
  // A recipe that names a category may not set a peak of its own as well, even a valid one.
  Json both = recipe("ui");
  both["peak"] = 0.5;
  EXPECT_THROW((void)makeSound("tick", both, categories), LevelError);
}

// The mix of the whole game: every recipe names a category, sounds peak where
// their category says, and each category stands below the one before it in
// both peak and short-term loudness.
TEST(SoundCategories, TheBankIsMixedByCategory) {
  const auto bank = theBank();
  // The lookup in the message runs only when the check fails, so it cannot throw when every sound
  // has a category.
  EXPECT_FALSE(bank.contains("")) << bank.at("")[0].name
                                  << " names no category: give it one of categories.json";
  const fs::path dir = fs::path(GUNSIM_ASSET_DIR) / "sounds";
  const auto categories = SoundCategories::read(readFile(dir / "categories.json"));
  for (const auto& [category, sounds] : bank) {
    const SoundCategory* c = categories.find(category);
    ASSERT_NE(c, nullptr) << category;
    for (const Measure& m : sounds) EXPECT_NEAR(m.peak, decibels(c->peak), 0.05) << m.name;
  }

  // Shots loudest, mechanics well below, clicks quiet, the interface soft.
  const std::vector<std::string> order{"shot", "mechanics", "click", "interface"};
  // Comparing neighbours is enough: each gap is over 3 dB from the quietest of one to the loudest
  // of the next, so the gaps add up and every shot stands more than 9 dB above every interface
  // sound.
  for (std::size_t i = 0; i + 1 < order.size(); ++i) {
    const auto& louder = bank.at(order[i]);
    const auto& softer = bank.at(order[i + 1]);
    auto quietest = [](const std::vector<Measure>& v, double Measure::*by) {
      return std::min_element(v.begin(), v.end(), [by](auto& a, auto& b) { return a.*by < b.*by; });
    };
    auto loudest = [](const std::vector<Measure>& v, double Measure::*by) {
      return std::max_element(v.begin(), v.end(), [by](auto& a, auto& b) { return a.*by < b.*by; });
    };
    // The member pointer lets the same comparison run once for peak and once for loudness.
    for (double Measure::*by : {&Measure::peak, &Measure::rms}) {
      const auto a = quietest(louder, by);
      const auto b = loudest(softer, by);
      EXPECT_GT((*a).*by, (*b).*by + 3.0)
          << a->name << " (" << order[i] << ") against " << b->name << " (" << order[i + 1] << ")";
    }
  }
}

TEST(SoundCategories, NoSoundOfTheBankCarriesADcOffset) {
  for (const auto& [category, sounds] : theBank()) {
    for (const Measure& m : sounds) {
      // A constant offset clicks when a sound starts or stops. The limit is about 6.5 steps of a
      // 16-bit sample.
      EXPECT_LT(std::abs(m.mean), 2e-4) << m.name << "'s mean is " << m.mean << " of full scale";
    }
  }
}

}  // namespace
}  // namespace gunsim
