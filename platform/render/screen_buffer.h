#pragma once

#include <GLES3/gl3.h>

#include "platform/render/renderer.h"

namespace gunsim {

/// The window's own framebuffer, which the frame is drawn into directly (it is
/// multisampled when the context was made so): black bars around the
/// letterboxed viewport, and the read-back of that viewport for screenshots.
class ScreenBuffer {
 public:
  ScreenBuffer() = default;
  ~ScreenBuffer();
  ScreenBuffer(const ScreenBuffer&) = delete;
  ScreenBuffer& operator=(const ScreenBuffer&) = delete;

  /// Binds the window, clears the bars and the depth, and sets the viewport.
  void begin(const FrameTarget& target);
  /// Draws into `target` again with its depth cleared and its colour kept.
  void clearDepth(const FrameTarget& target);
  /// The viewport's pixels as drawn so far, rows from the top; read before the swap.
  [[nodiscard]] Picture read(const FrameTarget& target);

 private:
  GLuint fbo_ = 0, color_ = 0;
  glm::ivec2 size_{0};
};

}  // namespace gunsim
