#pragma once

#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"

namespace gunsim {

template <class T>
class Describe;

/// On the root of a muzzle flash's look: holds the look upright about the
/// barrel whatever roll the gun gives its flash for a shot, so that a
/// brake's side ports spit to the sides, never up. The gun turns its flash
/// before it shows it, and showing it turns the look back.
class FlashUpright final : public Component {
 public:
  static constexpr const char* kKind = "FlashUpright";
  static void describe(Describe<FlashUpright>& d);

  void created() override;
  void activated() override;

 private:
  glm::quat rest_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace gunsim
