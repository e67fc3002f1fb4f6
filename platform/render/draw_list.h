#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/render/shape_geometry.h"
#include "platform/ui/widget.h"

namespace gunsim {

class Camera;
class Control;
class Image;
class Mesh;
class ParticleEmitter;
class Text;
class World;

/// One Mesh to draw: its primitive and its world matrix with the size applied.
struct MeshDraw {
  const Mesh* mesh = nullptr;
  Shape shape = Shape::box;
  ShapeForm form;         ///< capsule ends, bevel, profile (the profile is the mesh's)
  std::uint64_t key = 0;  ///< draws with the same key share the same geometry (shapeKey)
  glm::mat4 model{1.0f};
  glm::vec3 centre{0.0f};  ///< world position of the mesh's middle
  float radius = 0.0f;     ///< world radius of a sphere around it
};

/// One user-interface element to draw, laid out on the logical screen.
struct WidgetDraw {
  enum class Kind : std::uint8_t { image, control, text };
  Kind kind = Kind::image;
  const Widget* widget = nullptr;
  ScreenRect rect;
  std::uint32_t order = 0;  ///< place in scene order
};

/// What one frame shows, gathered from the world: the camera, the lit meshes,
/// the glowing ones (drawn additively, back to front), the particle emitters
/// and the user interface
/// (by layer, then in scene order). Its lists keep their storage from frame to
/// frame, so gathering allocates nothing once the scene has been seen.
class DrawList {
 public:
  /// Gathers what `world` shows, laid out on its logical screen, leaving out
  /// what the cameras drawn over the main one draw.
  void collect(const World& world);
  /// Gathers the meshes and emitters that `viewer`, a camera drawn over the main
  /// one, draws; no user interface.
  void collectOver(const World& world, const Camera& viewer);

  const Camera* camera = nullptr;
  /// Active cameras that clear only depth, in rising depth.
  std::vector<const Camera*> over;
  std::vector<MeshDraw> lit;
  std::vector<MeshDraw> glow;
  std::vector<const ParticleEmitter*> emitters;  ///< active ones with live particles
  std::vector<WidgetDraw> widgets;

 private:
  /// Clears the lists and adds the meshes and emitters `keep` accepts, then sorts
  /// them for `eye`; with `widgets` on, the interface too.
  template <class Keep>
  void gather(const World& world, const Camera* viewer, bool withWidgets, Keep keep);
  void addMesh(const Mesh& mesh);
  void addWidgets(const Object& object, glm::vec2 screen);
};

}  // namespace gunsim
