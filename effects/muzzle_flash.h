#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace gunsim {

class Template;
template <class T>
class Describe;

/// Beside a gun: the look of its muzzle flash, a template of glowing parts
/// built under the gun's flash object before the gun's first frame, so that
/// the gun shows it whenever it shows the flash. The look is level data of
/// its own, apart from the gun's model, and follows the flash object wherever
/// the model puts it.
class MuzzleFlash final : public Component {
 public:
  static constexpr const char* kKind = "MuzzleFlash";
  static void describe(Describe<MuzzleFlash>& d);

  Ref<Object> flash;               ///< the object the gun shows for a shot
  const Template* look = nullptr;  ///< the flash's parts, in the flash object's axes

  [[nodiscard]] std::string check() const override;
  void started() override;
};

}  // namespace gunsim
