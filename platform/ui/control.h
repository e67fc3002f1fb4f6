#pragma once

#include <cstdint>
#include <string>

#include "platform/core/ref.h"
#include "platform/ui/widget.h"

namespace gunsim {

class Object;
template <class T>
class Describe;

/// A button: a tap that starts and ends on it calls a named operation of a
/// component on `target`, with an optional int or text argument.
class Control final : public Widget {
 public:
  static constexpr const char* kKind = "Control";
  static void describe(Describe<Control>& d);

  Ref<Object> target;
  std::string component;  ///< kind of the component on `target`
  std::string operation;
  std::string argument = "none";  ///< "none", "int" or "text"
  std::int32_t intArgument = 0;
  std::string textArgument;

  /// Whether a touch went down on it and has not been released.
  [[nodiscard]] bool pressed() const { return pressed_; }
  /// The player's tap, as if it started and ended on this control.
  void click();

  /// Why level data that binds this control cannot work, or "".
  [[nodiscard]] std::string check() const override;

 private:
  friend class UiSystem;
  bool pressed_ = false;
};

}  // namespace gunsim
