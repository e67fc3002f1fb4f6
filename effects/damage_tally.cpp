#include "effects/damage_tally.h"

#include "platform/level/describe.h"

namespace gunsim {

void DamageTally::describe(Describe<DamageTally>& d) {
  d.internal("damageTaken", &DamageTally::damageTaken)
      .internal("hits", &DamageTally::hits)
      .operation("Damage", &DamageTally::Damage);
}

void DamageTally::Damage(float amount) {
  damageTaken += amount;
  ++hits;
}

}  // namespace gunsim
