/*
 * Builds the table of sound categories from JSON and looks them up by name. `read` checks a
 * category fully before adding it and throws at the first thing it cannot use, so a caller gets a
 * complete table or none. Peaks come in as dBFS and are kept as linear levels.
 */
#include "platform/audio/sound_categories.h"

#include <cmath>

namespace gunsim {

SoundCategories SoundCategories::read(const Json& json) {
  if (!json.is_object() || json.empty()) {
    throw LevelError("the categories must be an object of categories by name");
  }
  SoundCategories out;
  for (const auto& [name, fields] : json.items()) {
    const std::string where = "category \"" + name + "\"";
    if (!fields.is_object()) throw LevelError(where + " must be an object");
    for (const auto& [key, value] : fields.items()) {
      if (key != "peak" && key != "placed") {
        throw LevelError(where + " has an unknown field \"" + key + "\" (peak or placed)");
      }
    }
    if (!fields.contains("peak") || !fields["peak"].is_number()) {
      throw LevelError(where + " needs a \"peak\" in dBFS, -60..0");
    }
    const double db = fields["peak"].get<double>();
    if (!(db >= -60.0 && db <= 0.0)) {
      throw LevelError(where + " has a \"peak\" out of -60..0 dBFS");
    }
    SoundCategory c;
    // Decibels of amplitude, 20 per factor of ten: 0 gives 1, -20 gives 0.1 and -60 gives 0.001.
    c.peak = static_cast<float>(std::pow(10.0, db / 20.0));
    if (fields.contains("placed")) {
      if (!fields["placed"].is_boolean())
        throw LevelError(where + ": \"placed\" must be true or false");
      c.placed = fields["placed"].get<bool>();
    }
    out.categories_.emplace(name, c);
  }
  return out;
}

const SoundCategory* SoundCategories::find(std::string_view name) const {
  // The map's transparent comparison takes the view as it is, without building a string. The
  // pointer returned is into this table and lives no longer than it.
  auto found = categories_.find(name);
  return found == categories_.end() ? nullptr : &found->second;
}

std::string SoundCategories::names() const {
  std::string out;
  for (const auto& [name, c] : categories_) out += (out.empty() ? "" : ", ") + name;
  return out.empty() ? "none" : out;
}

}  // namespace gunsim
