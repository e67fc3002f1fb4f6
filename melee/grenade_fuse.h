#pragma once

#include <string>

#include "platform/core/component.h"

namespace gunsim {

class Template;
template <class T>
class Describe;

/// On a live grenade: `fuse` seconds after it appears, `explosion` is cloned
/// where the grenade is, unturned, and the grenade is gone.
class GrenadeFuse final : public Component {
 public:
  static constexpr const char* kKind = "GrenadeFuse";
  static void describe(Describe<GrenadeFuse>& d);

  float fuse = 3.0f;                    ///< seconds from the grenade's first frame to the blast
  const Template* explosion = nullptr;  ///< the blast

  void started() override;
  /// Why level data for the fuse cannot work, or "".
  [[nodiscard]] std::string check() const override;

  /// The blast: the explosion appears and the grenade goes.
  void explode();
};

}  // namespace gunsim
