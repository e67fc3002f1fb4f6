#include "firearms/kept_range_gun.h"

#include <gtest/gtest.h>

#include "firearms/generic_shooter_gp.h"
#include "firearms/revolver_gp.h"
#include "platform/core/world.h"

namespace gunsim {
namespace {

// Kept between asks, the weapon is still the one a fresh search finds: for
// another gun, and once a range kind joined an object that had none.
TEST(KeptRangeGunTest, TheKeptWeaponFollowsTheGunAndWhatJoinsIt) {
  Kinds kinds;
  MemoryPrefs prefs;
  World world(kinds, prefs);
  // Detached, so that the guns run none of their steps.
  auto plain = world.make("plain");
  auto revolver = world.make("revolver");
  revolver->add<revolverGP>();
  KeptRangeGun kept;

  EXPECT_EQ(kept.of(*plain), nullptr);
  plain->add<genericShooterGP>();
  ASSERT_NE(kept.of(*plain), nullptr);
  EXPECT_EQ(kept.of(*plain), findRangeGun(*plain));
  ASSERT_NE(kept.of(*revolver), nullptr);
  EXPECT_EQ(kept.of(*revolver), findRangeGun(*revolver));
  EXPECT_EQ(kept.of(*plain), findRangeGun(*plain));
}

}  // namespace
}  // namespace gunsim
