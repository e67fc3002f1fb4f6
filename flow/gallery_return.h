#pragma once

#include <string>

#include "flow/gun_selection_script.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace gunsim {

template <class T>
class Describe;

/// Beside the gallery's controller: when the player comes back from the range,
/// the gallery opens at the gun the range showed ("CurrentGun") instead of its
/// configured weapon. Any other visit opens as the gallery is configured.
class GalleryReturn final : public Component {
 public:
  static constexpr const char* kKind = "GalleryReturn";
  static void describe(Describe<GalleryReturn>& d);

  Ref<GunSelectionScript> gallery;

  /// Runs before any activation step of the scene, so the gallery's first
  /// showing is already the range's gun.
  void created() override;
  [[nodiscard]] std::string check() const override;
};

}  // namespace gunsim
