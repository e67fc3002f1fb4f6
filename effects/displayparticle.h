#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/physics/ray_hit.h"

namespace gunsim {

class Template;
template <class T>
class Describe;

/// The touch-point spawner: it lives for the rest of the game once its scene
/// is loaded, and every press of the primary fire button puts `coinPrefab`
/// 5 units above the point the press touched in the scene.
///
/// A press that touches nothing spawns nothing (it is logged instead), and a
/// scene loaded again brings no second spawner: the one that stayed is kept.
class displayparticle final : public Component {
 public:
  static constexpr const char* kKind = "displayparticle";
  static void describe(Describe<displayparticle>& d);

  const Template* coinPrefab = nullptr;  ///< the effect put at the touched point

  void started() override;
  void tick() override;
  [[nodiscard]] std::string check() const override;

  /// Spawns the effect above what the screen point `mousePosition` touches.
  void PutCoin(glm::vec2 mousePosition);
  /// The ray from the main camera through the screen point (x, y), at most
  /// `rayLength` units: its hit, all zero when it hit nothing.
  [[nodiscard]] RayHit RayFromCamera(glm::vec3 mousePosition, float rayLength);
};

/// The spawner's inert twin: it stays across scene loads and reads the
/// pointer on a press, and does nothing with it.
class displayparticle1 final : public Component {
 public:
  static constexpr const char* kKind = "displayparticle1";
  static void describe(Describe<displayparticle1>& d);

  const Template* coinPrefab = nullptr;  ///< never read

  void started() override;
  void tick() override;
  void PutCoin(glm::vec2 mousePosition);
};

}  // namespace gunsim
