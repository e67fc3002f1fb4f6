/*
 * Makes the sounds described by the recipe files in the asset folder and checks that each has the
 * shape its use calls for: shots strike at once and trail off, clicks are short, reloads clack
 * when the rounds move, explosions rumble on. load() reads a recipe and makes it with the shared
 * categories. envelope() then reduces the samples to loudness per window, and clacks, lastAbove
 * and loudestAt take their times from it, so times come in steps of 5 ms. Retuning a recipe can
 * fail these tests with no change in code.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/sound_recipe.h"

namespace gunsim {
namespace {

Json readRecipe(const std::string& name) {
  std::ifstream in(std::filesystem::path(GUNSIM_ASSET_DIR) / "sounds" / (name + ".json"));
  // A missing file is reported by the name of its sound; parsing the unopened stream would give
  // only a syntax error.
  if (!in) throw std::runtime_error("no recipe for " + name);
  return Json::parse(in);
}

Sound load(const std::string& name) {
  // Read on the first call and kept for the later ones, so the category file is parsed once per
  // run.
  static const SoundCategories categories = SoundCategories::read(readRecipe("categories"));
  return makeSound(name, readRecipe(name), categories);
}

/// Loudness in windows of 5 ms, 0..1.
std::vector<double> envelope(const Sound& s) {
  // A 200th of a second, in whole samples. It has to agree with kWindow, which turns window
  // numbers back into seconds.
  const std::size_t w = s.sampleRate / 200;
  std::vector<double> out;
  // A last window that is not full is dropped. A sound shorter than one window gives an empty
  // envelope, which the functions below cannot take, as they read its largest element.
  for (std::size_t i = 0; i + w <= s.samples.size(); i += w) {
    double sum = 0.0;
    for (std::size_t k = i; k < i + w; ++k) sum += double(s.samples[k]) * s.samples[k];
    out.push_back(std::sqrt(sum / double(w)) / 32767.0);
  }
  return out;
}

constexpr double kWindow = 0.005;

/// Seconds at which a clack strikes: a window 20 dB above the quietest of the
/// 50 ms before it and within 20 dB of the loudest, at least 0.15 s after the
/// previous clack.
std::vector<double> clacks(const Sound& s) {
  const std::vector<double> e = envelope(s);
  const double loudest = *std::max_element(e.begin(), e.end());
  std::vector<double> at;
  for (std::size_t i = 1; i < e.size(); ++i) {
    const double before =
        *std::min_element(e.begin() + std::max<int>(0, int(i) - 10), e.begin() + i);
    const double t = double(i) * kWindow;
    // Both factors are 20 dB in amplitude, up by 10 and down to 0.1. The gap keeps one clack from
    // counting twice: after a strike at 0.5 s, nothing up to 0.65 s is taken.
    if (e[i] > 10.0 * before && e[i] > 0.1 * loudest && (at.empty() || t - at.back() > 0.15)) {
      at.push_back(t);
    }
  }
  return at;
}

/// Seconds until the sound last stands above `db` below its loudest window.
double lastAbove(const Sound& s, double db) {
  const std::vector<double> e = envelope(s);
  // `db` is negative: -30 gives 10^-1.5, about 0.032 of the loudest window.
  const double floor = *std::max_element(e.begin(), e.end()) * std::pow(10.0, db / 20.0);
  std::size_t last = 0;
  for (std::size_t i = 0; i < e.size(); ++i) {
    // Later windows overwrite earlier ones, so a quiet gap between two loud parts does not end the
    // search.
    if (e[i] > floor) last = i;
  }
  // The time is the end of that window: window 39 gives 40 x 0.005 = 0.2 s. A silent sound gives
  // 0.005.
  return double(last + 1) * kWindow;
}

double loudestAt(const Sound& s) {
  const std::vector<double> e = envelope(s);
  return double(std::max_element(e.begin(), e.end()) - e.begin()) * kWindow;
}

// These names also open the list in the next test; a new gun's shot belongs in both.
const char* const kShots[] = {"pistol_fire",   "rifle_fire",      "carbine_fire", "shotgun_fire",
                              "revolver_fire", "machinegun_fire", "slugger_fire", "launcher_fire"};

TEST(WeaponSounds, EveryNamedSoundHasARecipeThatMakesIt) {
  const char* const names[] = {"pistol_fire",
                               "rifle_fire",
                               "carbine_fire",
                               "shotgun_fire",
                               "revolver_fire",
                               "machinegun_fire",
                               "slugger_fire",
                               "launcher_fire",
                               "empty_click",
                               "pistol_reload",
                               "rifle_reload",
                               "carbine_reload",
                               "machinegun_reload",
                               "machinegun_reload_short",
                               "launcher_reload",
                               "launcher_reload_short",
                               "mag_out",
                               "mag_in",
                               "pump",
                               "shell_insert",
                               "shotgun_close",
                               "cylinder_open",
                               "chamber_load",
                               "cylinder_close",
                               "ready",
                               "hide",
                               "bat_swish_1",
                               "bat_swish_2",
                               "bat_swish_3",
                               "grenade_throw",
                               "explosion_1",
                               "explosion_2",
                               "explosion_3"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    Sound s;
    ASSERT_NO_THROW(s = load(name));
    // How loud is its category's choice; silence or a whisper is a broken recipe.
    EXPECT_GT(*std::max_element(s.samples.begin(), s.samples.end()), 1'000) << "audible";
  }
}

TEST(WeaponSounds, ShotsStrikeAtOnceAndTrailOffEachInItsOwnWay) {
  std::vector<double> tails;
  for (const char* name : kShots) {
    SCOPED_TRACE(name);
    const Sound s = load(name);
    EXPECT_LT(loudestAt(s), 0.02) << "a sharp attack";
    const double tail = lastAbove(s, -30.0);
    EXPECT_GT(tail, 0.15) << "a body and tail after the crack";
    EXPECT_LT(tail, 0.9 * s.length) << "died away before the clip ends";
    tails.push_back(tail);
  }
  std::sort(tails.begin(), tails.end());
  // If the shortest shot lasts 0.3 s by this measure, the longest must last more than 0.54 s.
  EXPECT_GT(tails.back(), 1.8 * tails.front()) << "heavy guns ring on longer than light ones";
}

TEST(WeaponSounds, ClicksAreShort) {
  for (const char* name : {"empty_click", "mag_out", "mag_in", "chamber_load"}) {
    SCOPED_TRACE(name);
    const Sound s = load(name);
    EXPECT_LE(s.length, 0.25f);
    // Counted from the loudest window, so a quiet lead-in does not lengthen the click.
    EXPECT_LT(lastAbove(s, -30.0) - loudestAt(s), 0.06);
  }
}

TEST(WeaponSounds, MagazineReloadsClackOutThenInWhenTheRoundsMove) {
  struct Case {
    const char* name;
    double roundsMove;  ///< share of the reload at which the magazine is back
  };
  for (const Case c :
       {Case{"pistol_reload", 0.5}, Case{"rifle_reload", 0.5}, Case{"carbine_reload", 0.5},
        Case{"machinegun_reload", 0.35}, Case{"machinegun_reload_short", 0.35}}) {
    SCOPED_TRACE(c.name);
    const Sound s = load(c.name);
    const std::vector<double> at = clacks(s);
    // Must stop the test here: the checks below read the first clack and search from the second.
    ASSERT_GE(at.size(), 2u);
    EXPECT_GT(at.front(), 0.02) << "the reload begins before the first clack";
    EXPECT_LT(at.back(), s.length - 0.1) << "the last clack lands before the end";
    // A reload of 2 s with a share of 0.5 puts the magazine in at 1 s, and a clack within 0.08 s
    // either side will do. The first clack is left out of the search, being the magazine coming
    // out.
    const double in = c.roundsMove * s.length;
    EXPECT_TRUE(
        std::any_of(at.begin() + 1, at.end(), [&](double t) { return std::abs(t - in) < 0.08; }))
        << "the magazine goes in at " << in << " s";
    if (std::string(c.name) != "machinegun_reload_short") {
      EXPECT_GE(s.length, 1.5f);
      EXPECT_LE(s.length, 2.2f);
    }
  }
}

TEST(WeaponSounds, ExplosionsBoomAndRumbleOn) {
  for (const char* name : {"explosion_1", "explosion_2", "explosion_3"}) {
    SCOPED_TRACE(name);
    const Sound s = load(name);
    EXPECT_LT(loudestAt(s), 0.15) << "the blast comes first";
    EXPECT_GT(lastAbove(s, -30.0), 0.8);
  }
}

}  // namespace
}  // namespace gunsim
