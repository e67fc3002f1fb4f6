/*
 * Turns a press into a ray from the camera and, for the first of its two spawners, into a cloned
 * effect above the point hit. Both spawners go through stayOnce() on starting, which settles by
 * component type whether this object is kept across loads or gives way to one already kept. After
 * that tick() polls the fire button each frame and passes the pointer on to PutCoin().
 */
#include "effects/displayparticle.h"

#include <cstdio>

#include "platform/core/object.h"
#include "platform/core/template.h"
#include "platform/core/world.h"
#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"

namespace gunsim {

namespace {

constexpr float kRayLength = 1000.0f;
constexpr glm::vec3 kAboveTheTouch{0.0f, 5.0f, 0.0f};

std::string pointText(const glm::vec3& p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
  return text;
}

/// Whether `o` or anything below it carries a T.
template <class T>
bool carries(const Object& o) {
  // Searches depth first and stops at the first match, so a spawner nested anywhere under a kept
  // root is still found.
  if (o.get<T>() != nullptr) return true;
  for (const auto& child : o.children()) {
    if (carries<T>(*child)) return true;
  }
  return false;
}

/// Whether another spawner of kind T already stays across loads.
template <class T>
bool anotherStays(T& self) {
  const Object& own = self.object().root();
  for (const Object* top : self.world().topLevel()) {
    // Its own root is left out, or the spawner would take itself for the earlier one; roots that
    // do not survive loads do not count either.
    if (top != &own && top->survivesLoads() && carries<T>(*top)) return true;
  }
  return false;
}

/// Keeps the spawner's object across loads, or removes it when the one kept
/// from an earlier load of its scene is there already.
template <class T>
void stayOnce(T& self) {
  if (anotherStays(self)) {
    // The whole root goes, with everything else under it, not just this component.
    self.world().destroy(self.object().root());
    return;
  }
  self.world().keepAcrossLoads(self.object());
}

}  // namespace

void displayparticle::describe(Describe<displayparticle>& d) {
  d.field("coinPrefab", &displayparticle::coinPrefab);
}

// An empty string means no complaint. PutCoin() dereferences the prefab without testing it, so it
// relies on this rule.
std::string displayparticle::check() const {
  return coinPrefab == nullptr ? "'coinPrefab' is required" : "";
}

void displayparticle::started() {
  stayOnce(*this);
}

void displayparticle::tick() {
  if (world().input().fireDown()) PutCoin(world().input().pointer());
}

RayHit displayparticle::RayFromCamera(glm::vec3 mousePosition, float rayLength) {
  World& w = world();
  return w.physics()
      .raycastFromScreen(w, {mousePosition.x, mousePosition.y}, rayLength)
      .value_or(RayHit{});
}

void displayparticle::PutCoin(glm::vec2 mousePosition) {
  const RayHit hit = RayFromCamera({mousePosition.x, mousePosition.y, 0.0f}, kRayLength);
  World& w = world();
  // A miss comes back as a default RayHit, so the null collider is what tells it from a real hit.
  if (hit.collider == nullptr) {
    w.log().line("touch at " + pointText(hit.point) + " hit nothing; no effect");
    return;
  }
  w.log().line("touch at " + pointText(hit.point));
  // A hit at (1, 0, 3) puts the effect at (1, 5, 3), unrotated: glm::quat takes w first, so this
  // is the identity.
  w.clone(*coinPrefab, hit.point + kAboveTheTouch, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void displayparticle1::describe(Describe<displayparticle1>& d) {
  d.field("coinPrefab", &displayparticle1::coinPrefab);
}

void displayparticle1::started() {
  stayOnce(*this);
}

void displayparticle1::tick() {
  if (world().input().fireDown()) PutCoin(world().input().pointer());
}

void displayparticle1::PutCoin(glm::vec2) {}

}  // namespace gunsim
