#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace gunsim {

class Template;
template <class T>
class Describe;

/// On a launcher's model: whenever one of its barrels' flashes comes on (a
/// shot), clones `grenade` at that flash, facing along the barrel. It only
/// watches the flashes, so the gun's own cycle knows nothing of it.
class BarrelLaunch final : public Component {
 public:
  static constexpr const char* kKind = "BarrelLaunch";
  static void describe(Describe<BarrelLaunch>& d);

  const Template* grenade = nullptr;  ///< cloned on each shot
  std::vector<Ref<Object>> barrels;   ///< the flash objects, one per barrel

  void activated() override;
  void tick() override;
  [[nodiscard]] std::string check() const override;

 private:
  std::vector<bool> shown_;  ///< each flash as last seen
};

}  // namespace gunsim
