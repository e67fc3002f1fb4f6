#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "flow/gun_selection_script.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/level/codec.h"

namespace gunsim {

class Text;
template <class T>
class Describe;

/// The four stat names of one gallery weapon that measures other things than
/// a gun does (a bat has no magazine).
struct WeaponLabels {
  std::int32_t gun = 0;  ///< the gallery's index
  std::vector<std::string> labels;
};

/// Level data writes one as {"gun": 8, "labels": ["DAMAGE", "REACH", "SPEED", "WEIGHT"]}.
template <>
struct Codec<WeaponLabels> {
  static WeaponLabels read(const Json& j, const LoadContext& ctx);
  static Json write(const WeaponLabels& v);
};

/// Beside the gallery's controller: names its four stat bars for the weapon it
/// shows, with the weapon's own names where the level gives some and the
/// standard ones otherwise.
class StatLabels final : public Component {
 public:
  static constexpr const char* kKind = "StatLabels";
  static void describe(Describe<StatLabels>& d);

  Ref<GunSelectionScript> gallery;
  std::vector<Ref<Text>> labels;      ///< the four bars' names, in the bars' order
  std::vector<std::string> standard;  ///< four names for every other weapon
  std::vector<WeaponLabels> own;

  void tick() override;
  [[nodiscard]] std::string check() const override;
};

}  // namespace gunsim
