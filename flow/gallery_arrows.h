#pragma once

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "flow/gun_selection_script.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace gunsim {

class Object;
class Widget;
template <class T>
class Describe;

/// Beside the gallery's controller: the previous and next arrows fade when
/// there is no weapon further that way, and light again when there is.
class GalleryArrows final : public Component {
 public:
  static constexpr const char* kKind = "GalleryArrows";
  static void describe(Describe<GalleryArrows>& d);

  Ref<GunSelectionScript> gallery;
  Ref<Object> previous;  ///< the arrow and its children, faded together
  Ref<Object> next;
  float dimmed = 0.3f;  ///< opacity of a faded arrow, 0..1

  void started() override;
  void tick() override;
  [[nodiscard]] std::string check() const override;

 private:
  struct Lit {
    Widget* widget;
    glm::vec4 color;
  };
  void fade(std::vector<Lit>& arrow, bool lit) const;

  std::vector<Lit> previous_, next_;
};

}  // namespace gunsim
