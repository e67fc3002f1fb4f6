/*
 * Each activation multiplies the rest rotation, taken once at creation, by the inverse of the
 * parent's local turn, so turns never accumulate.
 */
#include "effects/flash_upright.h"

#include "platform/core/object.h"
#include "platform/level/describe.h"

namespace gunsim {

void FlashUpright::describe(Describe<FlashUpright>&) {}

void FlashUpright::created() {
  rest_ = object().localRotation();
}

void FlashUpright::activated() {
  if (const Object* flash = object().parent()) {
    object().setLocalRotation(glm::conjugate(flash->localRotation()) * rest_);
  }
}

}  // namespace gunsim
