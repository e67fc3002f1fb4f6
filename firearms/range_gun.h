#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace gunsim {

class Object;

/// What the range controller sees of a range weapon: the rounds it has
/// loaded and its refill. Every range kind offers it, and so do the range
/// controls of the bat and the grenade.
class RangeGun {
 public:
  /// The range kinds in the order the controller looks for them on a gun.
  static constexpr std::array<std::string_view, 8> kKindOrder{
      "shotgunGP",    "genericShooterGP", "revolverGP", "sluggerGP",
      "machinegunGP", "ThumperGP",        "RangeBat",   "RangeGrenade"};

  virtual ~RangeGun() = default;

  /// `currentammo`: rounds loaded now (may be negative).
  [[nodiscard]] virtual std::int32_t loadedRounds() const = 0;
  /// `ammo`: rounds held in reserve outside the clip, for weapons that keep one.
  [[nodiscard]] virtual std::optional<std::int32_t> reserveRounds() const { return std::nullopt; }
  /// The kind's refill of its clip (the K key's action).
  virtual void reloadbullets() = 0;
  /// The player's Refill: a full clip for every kind, also for one whose own
  /// `reloadbullets` only reads back what was saved (the pump gun).
  virtual void refill() { reloadbullets(); }
  /// Whether the round counter shows `loadedRounds` for it; a weapon that
  /// counts nothing (the bat) leaves the counter empty.
  [[nodiscard]] virtual bool showsCount() const { return true; }
};

/// The range firearm on `gun` itself (not on its children): the first kind of
/// `RangeGun::kKindOrder` that it carries, or null when it carries none.
[[nodiscard]] RangeGun* findRangeGun(const Object& gun);

}  // namespace gunsim
