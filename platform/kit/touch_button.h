#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "platform/ui/widget.h"

namespace gunsim {

template <class T>
class Describe;

/// An on-screen button that holds a named input ("Fire1", "Aim",
/// "ThrowGrenade") for as long as a press that began on it stays down, the
/// pointer's or a second finger's. Its
/// look is an Image beside it on the same object.
class TouchButton final : public Widget {
 public:
  static constexpr const char* kKind = "TouchButton";
  static void describe(Describe<TouchButton>& d);

  std::string input;     ///< the named input it holds
  bool holding = false;  ///< internal: holding `input` now

  void tick() override;
  void deactivated() override;
  [[nodiscard]] std::string check() const override;

  /// The active button or control under `pixel`, if any: a press there is
  /// the interface's, not the stick's or the look's.
  static const Widget* under(World& world, glm::vec2 pixel);

 private:
  void hold(bool held);

  bool pointerOn_ = false;               // the pointer's press began on it
  std::optional<std::uint32_t> finger_;  // a second finger's press began on it
};

}  // namespace gunsim
