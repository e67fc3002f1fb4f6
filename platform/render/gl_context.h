#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

struct SDL_Window;

namespace gunsim {

/// A GLES 3.0 context made through SDL: on a window it is given, or on a hidden
/// window of SDL's offscreen video driver, which needs no display at all.
class GlContext {
 public:
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  /// Samples a pixel the window is asked for, for anti-aliasing.
  static constexpr int kSamples = 4;

  /// Asks SDL for GLES 3.0 contexts on windows with a depth buffer and
  /// `samples` samples a pixel (0: none); call before the window is created.
  static void requestGles3(int samples);
  /// A context on `window` (made with SDL_WINDOW_OPENGL), current on return;
  /// null with the reason in `error`.
  static std::unique_ptr<GlContext> create(SDL_Window* window, std::string& error);
  /// A context with no display, for frames that are only read back;
  /// with `samples` samples a pixel where the driver can (0: none).
  static std::unique_ptr<GlContext> createOffscreen(glm::ivec2 size, std::string& error,
                                                    int samples = kSamples);

  [[nodiscard]] SDL_Window* window() const { return window_; }
  /// Size of the window's drawable area, in pixels.
  [[nodiscard]] glm::ivec2 drawableSize() const;
  /// Whether the driver draws on the CPU (Mesa's llvmpipe and softpipe,
  /// SwiftShader), where every sample of every pixel costs.
  [[nodiscard]] bool software() const;
  /// Samples a pixel the context's window has.
  [[nodiscard]] int samples() const;
  /// Asks for swaps in step with the display; false where it cannot.
  bool setVsync(bool on);
  void swap();

 private:
  GlContext(SDL_Window* window, void* context, bool ownsVideo);

  SDL_Window* window_;
  void* context_;
  bool ownsVideo_;
};

}  // namespace gunsim
