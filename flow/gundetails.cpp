/*
 * Converts a weapon's four stats between level data and the struct. One table of names and member
 * pointers drives the reading, the test for unknown keys and the writing, so the three cannot
 * disagree on what a stat is called.
 */
#include "flow/gundetails.h"

#include <array>
#include <utility>

namespace gunsim {

namespace {
constexpr std::array<std::pair<const char*, float Gundetails::*>, 4> kStats{{
    {"accuracy", &Gundetails::accuracy},
    {"firerate", &Gundetails::firerate},
    {"reloadtime", &Gundetails::reloadtime},
    {"magazine", &Gundetails::magazine},
}};
}  // namespace

Gundetails Codec<Gundetails>::read(const Json& j, const LoadContext& ctx) {
  codec_detail::expect(j.is_object(), "an object with accuracy, firerate, reloadtime, magazine");
  Gundetails out;
  for (const auto& [name, member] : kStats) {
    if (!j.contains(name)) throw LevelError(std::string("missing '") + name + "'");
    try {
      out.*member = Codec<float>::read(j.at(name), ctx);
    } catch (const LevelError& e) {
      // Thrown again with the stat's name in front, so the message tells which of the four numbers
      // could not be read.
      throw LevelError(std::string(name) + ": " + e.what());
    }
  }
  // A misspelt stat would otherwise be dropped without a word.
  for (const auto& [key, value] : j.items()) {
    bool known = false;
    for (const auto& stat : kStats) known = known || key == stat.first;
    if (!known) throw LevelError("unknown stat '" + key + "'");
  }
  return out;
}

Json Codec<Gundetails>::write(const Gundetails& v) {
  Json out = Json::object();
  for (const auto& [name, member] : kStats) out[name] = v.*member;
  return out;
}

}  // namespace gunsim
