/*
 * Remembers the color of each widget in the two arrows' subtrees at start, then rewrites those
 * colors on every tick from the gallery's index. Widgets added to an arrow later are not in the
 * lists and do not fade.
 */
#include "flow/gallery_arrows.h"

#include "platform/core/object.h"
#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"
#include "platform/ui/widget.h"

namespace gunsim {

void GalleryArrows::describe(Describe<GalleryArrows>& d) {
  d.field("gallery", &GalleryArrows::gallery)
      .field("previous", &GalleryArrows::previous)
      .field("next", &GalleryArrows::next)
      .field("dimmed", &GalleryArrows::dimmed);
}

std::string GalleryArrows::check() const {
  if (!gallery) return "'gallery' is required";
  if (!previous || !next) return "'previous' and 'next' are required";
  return {};
}

void GalleryArrows::started() {
  const auto collect = [](Object& o, std::vector<Lit>& out) {
    const auto walk = [&out](auto& self, Object& at) -> void {
      for (const auto& c : at.components()) {
        if (auto* w = dynamic_cast<Widget*>(c.get())) out.push_back({w, w->color});
      }
      for (const auto& child : at.children()) self(self, *child);
    };
    walk(walk, o);
  };
  collect(*previous, previous_);
  collect(*next, next_);
}

void GalleryArrows::tick() {
  // Made signed before the subtraction: an empty gallery gives -1 and dims both arrows at index 0,
  // where an unsigned size would wrap.
  const auto last = static_cast<std::int32_t>(gallery->Guns.size()) - 1;
  fade(previous_, gallery->currentgun > 0);
  fade(next_, gallery->currentgun < last);
}

void GalleryArrows::fade(std::vector<Lit>& arrow, bool lit) const {
  for (Lit& l : arrow) {
    // Restored before dimming so the fade does not compound: alpha 0.8 at 0.3 stays 0.24.
    l.widget->color = l.color;
    if (!lit) l.widget->color.a *= dimmed;
  }
}

}  // namespace gunsim
