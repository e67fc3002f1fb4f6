#pragma once

#include <string>

#include "platform/core/component.h"

namespace gunsim {

class Template;
template <class T>
class Describe;

/// A thrown grenade's fuse: `fuse` seconds after it is thrown the grenade is
/// replaced by its explosion.
class BlastFuse final : public Component {
 public:
  static constexpr const char* kKind = "BlastFuse";
  static void describe(Describe<BlastFuse>& d);

  float fuse = 2.5f;                    ///< seconds
  const Template* explosion = nullptr;  ///< cloned where the grenade lies

  void activated() override;
  [[nodiscard]] std::string check() const override;

  void blast();
};

}  // namespace gunsim
