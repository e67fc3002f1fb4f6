/*
 * Gives the gallery's four stat bars their names on every tick, taking a weapon's own set where
 * one matches the current gun and the standard set otherwise. The codec reads and writes those own
 * sets as JSON. The tick indexes its lists without testing them, so it depends on the sizes and
 * references that check demands.
 */
#include "flow/stat_labels.h"

#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"
#include "platform/ui/text.h"

namespace gunsim {

namespace {
constexpr std::size_t kStats = 4;
}  // namespace

WeaponLabels Codec<WeaponLabels>::read(const Json& j, const LoadContext& ctx) {
  codec_detail::expect(j.is_object() && j.contains("gun") && j.contains("labels"),
                       "an object with gun and labels");
  // A misspelt or extra key stops the load instead of being silently ignored.
  for (const auto& [key, value] : j.items()) {
    if (key != "gun" && key != "labels") throw LevelError("unknown key '" + key + "'");
  }
  WeaponLabels out;
  out.gun = Codec<std::int32_t>::read(j.at("gun"), ctx);
  out.labels = Codec<std::vector<std::string>>::read(j.at("labels"), ctx);
  return out;
}

Json Codec<WeaponLabels>::write(const WeaponLabels& v) {
  return Json{{"gun", v.gun}, {"labels", Codec<std::vector<std::string>>::write(v.labels)}};
}

void StatLabels::describe(Describe<StatLabels>& d) {
  d.field("gallery", &StatLabels::gallery)
      .field("labels", &StatLabels::labels)
      .field("standard", &StatLabels::standard)
      .field("own", &StatLabels::own);
}

std::string StatLabels::check() const {
  if (!gallery) return "'gallery' is required";
  if (labels.size() != kStats) return "'labels' needs the four bars' names";
  for (const auto& l : labels) {
    if (!l) return "'labels' holds an empty entry";
  }
  if (standard.size() != kStats) return "'standard' needs four names";
  for (const WeaponLabels& w : own) {
    // The sign is tested before the cast, and gallery was tested above because its gun list sets
    // the upper bound.
    if (w.gun < 0 || static_cast<std::size_t>(w.gun) >= gallery->Guns.size()) {
      return "'own' names gun " + std::to_string(w.gun) + ", outside the gallery";
    }
    if (w.labels.size() != kStats)
      return "'own' gun " + std::to_string(w.gun) + " needs four names";
  }
  return {};
}

void StatLabels::tick() {
  // A pointer avoids copying the names; if two entries name the same gun, the later one wins.
  const std::vector<std::string>* names = &standard;
  for (const WeaponLabels& w : own) {
    if (w.gun == gallery->currentgun) names = &w.labels;
  }
  for (std::size_t i = 0; i < kStats; ++i) labels[i]->text = (*names)[i];
}

}  // namespace gunsim
