#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace gunsim {

class Template;
template <class T>
class Describe;

/// On a projectile template (a slug, a grenade) beside its RigidBody: the clone
/// leaves along its own +z at `speed` and then flies as its body does. On its
/// first contact with anything ray casts can hit, it sends "Damage" with
/// `damage` to what it struck and its ancestors, leaves `mark` on the struck
/// object (so the mark moves with it), clones `impact` where it struck, hands
/// its momentum to the body it struck, and is gone. One that hits nothing for `lifetime` seconds
/// clones `expire` where it is (a grenade's fuse) and is gone.
class Projectile final : public Component {
 public:
  static constexpr const char* kKind = "Projectile";
  static void describe(Describe<Projectile>& d);

  float speed = 300.0f;              ///< units per second at launch
  float lifetime = 4.0f;             ///< seconds before it ends by itself
  float damage = 50.0f;              ///< sent with "Damage" on contact; 0 sends none
  const Template* mark = nullptr;    ///< may be none: left on what it struck
  const Template* impact = nullptr;  ///< may be none: cloned where it struck
  const Template* expire = nullptr;  ///< may be none: cloned where its life ends

  void created() override;
  void started() override;
  void tick() override;
  /// It needs a RigidBody to fly.
  [[nodiscard]] std::string check() const override;

 private:
  void knock(Object& target, const glm::vec3& at) const;
  void end();

  double bornAt_ = 0.0;
  bool ended_ = false;
};

}  // namespace gunsim
