#pragma once

#include "platform/ui/widget.h"

namespace gunsim {

template <class T>
class Describe;

/// A filled rectangle on the user interface; a bar shows `fillAmount` of its
/// width, kept within 0..1.
class Image final : public Widget {
 public:
  static constexpr const char* kKind = "Image";
  static void describe(Describe<Image>& d);

  void created() override;
  [[nodiscard]] float fillAmount() const { return fill_; }
  void setFillAmount(float fraction);

  /// Corner rounding as a fraction of the shorter side (0 square, 0.5 pill).
  float rounding = 0.15f;

 private:
  float fill_ = 1.0f;
};

}  // namespace gunsim
