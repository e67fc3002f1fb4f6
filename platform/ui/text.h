#pragma once

#include <string>

#include "platform/ui/widget.h"

namespace gunsim {

template <class T>
class Describe;

/// A line of text on the user interface.
class Text final : public Widget {
 public:
  static constexpr const char* kKind = "Text";
  static void describe(Describe<Text>& d);

  std::string text;
  float fontSize = 32.0f;  ///< pixels at the layout height
  /// 0 left, 0.5 centred, 1 right within the rectangle.
  float align = 0.5f;
};

}  // namespace gunsim
