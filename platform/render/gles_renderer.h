#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/backdrop_pass.h"
#include "platform/render/draw_list.h"
#include "platform/render/font_atlas.h"
#include "platform/render/mesh_pass.h"
#include "platform/render/particle_pass.h"
#include "platform/render/renderer.h"
#include "platform/render/screen_buffer.h"
#include "platform/render/ui_batch.h"
#include "platform/render/ui_pass.h"

namespace gunsim {

class AssetRoot;

/// The OpenGL ES 3.0 back end, the same on desktop and phone. Each frame: the
/// key light's shadow map; then in the window (multisampled when the context
/// is) the lit meshes near to far, the backdrop where they left room,
/// particles, the glow of flashes added on top; then each camera drawn over
/// the main one, on a cleared depth; and the user interface.
class GlesRenderer final : public Renderer {
 public:
  /// The faces text is set in, as files of the game's assets: regular
  /// first, then bold.
  [[nodiscard]] static std::vector<std::string> defaultFonts();

  /// Builds shaders, buffers and the font atlas (the `fonts` of `files`) on
  /// the current context; null with the reason in `error`. Missing fonts only
  /// leave text out, with their names in `warning`.
  [[nodiscard]] static std::unique_ptr<GlesRenderer> create(const AssetRoot& files,
                                                            const std::vector<std::string>& fonts,
                                                            std::string& error,
                                                            std::string& warning);

  void draw(const World& world, const FrameTarget& target) override;
  /// Reads the last frame back; call it before the window swaps.
  [[nodiscard]] Picture lastFrame() override;

 private:
  GlesRenderer() = default;
  /// Draws what `over` draws over the picture so far, from its own view.
  void drawOver(const World& world, const Camera& over, const FrameTarget& target);

  FontAtlas atlas_;
  MeshPass meshes_;
  BackdropPass backdrop_;
  ParticlePass particles_;
  UiPass ui_;
  ScreenBuffer screen_;
  FrameTarget target_;
  DrawList list_;
  DrawList overList_;  // what a camera drawn over the main one draws
  UiBatch batch_;
  bool drawn_ = false;
};

}  // namespace gunsim
