/*
 * Consumes the flag of a return from the range and, if it was set, hands the saved gun index to
 * the gallery.
 */
#include "flow/gallery_return.h"

#include "flow/names.h"
#include "platform/core/world.h"
#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"

namespace gunsim {

void GalleryReturn::describe(Describe<GalleryReturn>& d) {
  d.field("gallery", &GalleryReturn::gallery);
}

std::string GalleryReturn::check() const {
  return gallery ? "" : "'gallery' is required";
}

void GalleryReturn::created() {
  Prefs& prefs = world().prefs();
  if (prefs.getInt(kBackFromRangeKey) == 0) return;
  // Cleared before the index is tested, so an index out of range also uses up the flag.
  prefs.setInt(kBackFromRangeKey, 0);
  const std::int32_t gun = prefs.getInt(kCurrentGunKey);
  if (gun >= 0 && static_cast<std::size_t>(gun) < gallery->Guns.size()) gallery->currentgun = gun;
}

}  // namespace gunsim
