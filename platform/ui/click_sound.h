#pragma once

#include <string>

#include "platform/core/component.h"

namespace gunsim {

struct Sound;
template <class T>
class Describe;

/// The soft tick every control makes when it is clicked, played through the
/// AudioSource on its object. The object is kept across scene loads, so that
/// a control that loads another scene is still heard; a scene that brings
/// one of its own while one is kept from before removes its own.
class ClickSound final : public Component {
 public:
  static constexpr const char* kKind = "ClickSound";
  static void describe(Describe<ClickSound>& d);

  const Sound* sound = nullptr;
  float volume = 1.0f;  ///< 0..1, against the source's own volume (its category sets its level)

  void created() override;
  [[nodiscard]] std::string check() const override;

  /// Plays the click of the one kept in `world`, if there is one.
  static void play(World& world);
};

}  // namespace gunsim
