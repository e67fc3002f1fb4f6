#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace gunsim {

class World;

/// Pixels of a drawn frame: RGBA, 8 bits a channel, rows from the top.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  [[nodiscard]] bool empty() const { return width <= 0 || height <= 0; }
};

/// Where a frame goes: the window's drawable area, and inside it the
/// letterboxed rectangle that shows the logical screen (pixels, from the top left).
struct FrameTarget {
  glm::ivec2 drawable{1280, 720};
  glm::ivec2 viewportOrigin{0, 0};
  glm::ivec2 viewportSize{1280, 720};
};

/// Draws the world: what the main camera sees, then the user interface on top.
/// One back end a file; the frame loop only talks to this.
class Renderer {
 public:
  virtual ~Renderer() = default;
  /// Draws one frame of `world` into `target`; the window shows it on the next swap.
  virtual void draw(const World& world, const FrameTarget& target) = 0;
  /// The logical screen of the last frame drawn, or an empty picture.
  [[nodiscard]] virtual Picture lastFrame() = 0;
};

/// A renderer that draws nothing: headless runs, tests and benchmarks.
class NullRenderer final : public Renderer {
 public:
  void draw(const World&, const FrameTarget&) override {}
  [[nodiscard]] Picture lastFrame() override { return {}; }
};

}  // namespace gunsim
