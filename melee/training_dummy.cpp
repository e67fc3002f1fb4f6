/*
 * Reduces a hit to one angle: Damage sets lean, and each tick eases it toward zero and turns the
 * rocking part by it, starting from the rotation saved in created.
 */
#include "melee/training_dummy.h"

#include <cmath>
#include <string>

#include "platform/core/euler.h"
#include "platform/core/world.h"
#include "platform/kit/easing.h"
#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"
#include "platform/ui/text.h"

namespace gunsim {

void TrainingDummy::describe(Describe<TrainingDummy>& d) {
  d.field("label", &TrainingDummy::label)
      .field("wobble", &TrainingDummy::wobble)
      .field("settle", &TrainingDummy::settle)
      .field("part", &TrainingDummy::part)
      .field("readout", &TrainingDummy::readout)
      .internal("hits", &TrainingDummy::hits)
      .internal("taken", &TrainingDummy::taken)
      .internal("lean", &TrainingDummy::lean)
      .operation("Damage", &TrainingDummy::Damage);
}

Object& TrainingDummy::rocking() const {
  return part != nullptr ? *part : object();
}

void TrainingDummy::created() {
  rest_ = rocking().localRotation();
}

void TrainingDummy::tick() {
  lean = easeToward(lean, 0.0f, settle * world().deltaTime());
  // Built from the rest pose each frame, so leans never add up in the part's rotation. A lean of
  // 18 is a turn of -18 degrees about the part's own x axis.
  rocking().setLocalRotation(rest_ * eulerDegrees({-lean, 0.0f, 0.0f}));
}

void TrainingDummy::Damage(float amount) {
  ++hits;
  taken += amount;
  // Set, not added: a hit during the rock starts it again at wobble instead of tipping the part
  // further.
  lean = wobble;
  if (readout != nullptr) {
    // Both numbers are rounded separately from the unrounded sum, so a second hit of 1.4 reads HIT
    // 1 and TOTAL 3.
    readout->text = (label.empty() ? object().name() : label) + ": HIT " +
                    std::to_string(std::lround(amount)) + "   TOTAL " +
                    std::to_string(std::lround(taken));
  }
}

}  // namespace gunsim
