/*
 * Keeps a sum and a count that grow together on "Damage" and return to zero together on "putBack".
 */
#include "effects/damage_tally.h"

#include "platform/level/describe.h"

namespace gunsim {

void DamageTally::describe(Describe<DamageTally>& d) {
  d.internal("damageTaken", &DamageTally::damageTaken)
      .internal("hits", &DamageTally::hits)
      .operation("Damage", &DamageTally::Damage)
      .operation("putBack", &DamageTally::putBack);
}

// Nothing is filtered: an amount of zero still counts as a hit.
void DamageTally::Damage(float amount) {
  damageTaken += amount;
  ++hits;
}

void DamageTally::putBack() {
  damageTaken = 0.0f;
  hits = 0;
}

}  // namespace gunsim
