/*
 * Creates the GLES context that drawing runs on, checks its version and tears it down. For a
 * window of the caller's, requestGles3 comes first, then the window, then create; createOffscreen
 * does these steps itself and shares create's version check. Both return null with a reason in
 * `error` after releasing what they made. The queries ask the driver directly, so they need the
 * context to be current.
 */
#include "platform/render/gl_context.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

namespace gunsim {

GlContext::GlContext(SDL_Window* window, void* context, bool ownsVideo)
    : window_(window), context_(context), ownsVideo_(ownsVideo) {}

GlContext::~GlContext() {
  // The context goes before the window it draws to. A window handed to create stays its caller's
  // to destroy; only createOffscreen sets ownsVideo_.
  SDL_GL_DeleteContext(context_);
  if (ownsVideo_) {
    SDL_DestroyWindow(window_);
    SDL_VideoQuit();
  }
}

void GlContext::requestGles3(int samples) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

std::unique_ptr<GlContext> GlContext::create(SDL_Window* window, std::string& error) {
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr) {
    error = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
    return nullptr;
  }
  // A context that does not know this query leaves the 0 in place and is refused as too old.
  GLint major = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  if (major < 3) {
    error = "the driver gave OpenGL ES " + std::to_string(major) + ", the game needs 3.0";
    SDL_GL_DeleteContext(context);
    return nullptr;
  }
  return std::unique_ptr<GlContext>(new GlContext(window, context, false));
}

std::unique_ptr<GlContext> GlContext::createOffscreen(glm::ivec2 size, std::string& error,
                                                      int samples) {
  if (SDL_VideoInit("offscreen") != 0) {
    error = std::string("no offscreen video: ") + SDL_GetError();
    return nullptr;
  }
  SDL_Window* window = nullptr;
  // If the driver refuses a window with 4 samples, a second try asks for 0. The attributes must be
  // set before each window is created.
  for (int tried : {samples, 0}) {
    requestGles3(tried);
    window =
        SDL_CreateWindow("gunsim", 0, 0, size.x, size.y, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window != nullptr) break;
  }
  if (window == nullptr) {
    // Read before video shuts down, which could replace the message.
    error = std::string("no offscreen window: ") + SDL_GetError();
    SDL_VideoQuit();
    return nullptr;
  }
  auto made = create(window, error);
  if (made == nullptr) {
    SDL_DestroyWindow(window);
    SDL_VideoQuit();
    return nullptr;
  }
  // From here on the destructor closes the window and video; in the failures above this method did
  // it.
  made->ownsVideo_ = true;
  return made;
}

glm::ivec2 GlContext::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

bool GlContext::software() const {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string renderer = name == nullptr ? "" : name;
  for (const char* cpu : {"llvmpipe", "softpipe", "SwiftShader"}) {
    if (renderer.find(cpu) != std::string::npos) return true;
  }
  return false;
}

int GlContext::samples() const {
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLES, &samples);
  return samples;
}

bool GlContext::setVsync(bool on) {
  return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
}

void GlContext::swap() {
  SDL_GL_SwapWindow(window_);
}

}  // namespace gunsim
