/*
 * Pins down the record of one gun kind: its field names, their order and their defaults, and the
 * operations it answers to. The type description comes from a `Kinds` registry, so no world or gun
 * is built. The shared table check compares the fields, and a lookup by name covers the
 * operations.
 */
#include "firearms/generic_shooter_gp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/level/kinds.h"
#include "tests/firearms/record_table.h"

namespace gunsim {
namespace {

TEST(GenericShooterGPTest, ItsRecordListsEveryFieldInOrderWithItsDefault) {
  const Json none = nullptr;
  // The list must be kept in step with the kind's description: a field added, moved or given
  // another default there needs the same change here. Null stands for a reference with nothing
  // assigned, also inside `hit`.
  const std::vector<testing::RecordField> expected = {
      {"speed", true, 1.0},
      {"GunNum", true, 0},
      {"myAudioSource", true, none},
      {"fireAudioSource", true, none},
      {"emptySound", true, none},
      {"fireSound", true, none},
      {"readySound", true, none},
      {"reloadSound", true, none},
      {"hit", false, Json{{"collider", none}, {"point", {0.0, 0.0, 0.0}}}},
      {"projectilecount", true, 1},
      {"inaccuracy", false, 0.02},
      {"spreadNormal", true, 0.08},
      {"spreadAim", true, 0.02},
      {"force", true, 500.0},
      {"damage", true, 50.0},
      {"range", true, 100.0},
      {"recoil", false, 0.0},
      {"fireAnim", true, none},
      {"fireAnimSpeed", true, 1.1},
      {"reloadAnim", true, none},
      {"readyAnim", true, none},
      {"hideAnim", true, none},
      {"shell", true, none},
      {"shellPos", true, none},
      {"shellejectdelay", true, 0.0},
      {"ammo", true, 200},
      {"currentammo", true, 20},
      {"clipSize", true, 20},
      {"muzzle", true, none},
      {"muzzlesmoke", true, none},
      {"clipShell", true, none},
      {"nextField", false, 0.0},
      {"weaponnextfield", false, 0.0},
      {"wantedrotation", false, {0.0, 0.0, 0.0}},
      {"canaim", false, true},
      {"canfire", false, true},
      {"canreload", false, true},
      {"retract", false, false},
      {"isreloading", false, false},
      {"myanimation", false, none},
  };
  Kinds kinds;
  const ComponentType& type = kinds.of<genericShooterGP>();
  testing::expectRecord(type, expected);
  for (const char* op :
       {"onstart", "fire", "reload", "doRetract", "doNormal", "pickAmmo", "reloadbullets"}) {
    // Messages find operations by these exact names, so a renamed one would no longer be reached.
    // Only its presence is tested here, not what it does.
    EXPECT_NE(type.operation(op), nullptr) << op;
  }
}

}  // namespace
}  // namespace gunsim
