/*
 * Clears the window, aims drawing at the letterboxed viewport inside it, and copies that
 * viewport's pixels back into memory. begin() clears colour and depth for a new frame,
 * clearDepth() lets a further layer be drawn over the colours already there, and read() takes
 * whatever has been drawn by then. The first two leave the window bound with the viewport set;
 * read() leaves the viewport setting alone.
 */
#include "platform/render/screen_buffer.h"

#include <algorithm>

namespace gunsim {

namespace {
// GL counts rows from the bottom of the window; targets from the top.
GLint bottomOf(const FrameTarget& t) {
  // In a window 1080 high, a viewport starting 100 from the top and 800 high has its bottom edge
  // at 1080 - 900 = 180.
  return t.drawable.y - (t.viewportOrigin.y + t.viewportSize.y);
}
}  // namespace

ScreenBuffer::~ScreenBuffer() {
  if (fbo_ != 0) glDeleteFramebuffers(1, &fbo_);
  if (color_ != 0) glDeleteRenderbuffers(1, &color_);
}

void ScreenBuffer::begin(const FrameTarget& target) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, target.drawable.x, target.drawable.y);
  // glClear obeys the scissor box but not the viewport, so a box left on would keep old pixels in
  // the bars.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glViewport(target.viewportOrigin.x, bottomOf(target), target.viewportSize.x,
             target.viewportSize.y);
}

void ScreenBuffer::clearDepth(const FrameTarget& target) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, target.drawable.x, target.drawable.y);
  // With depth writes masked off, glClear would leave the depth as it was.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glViewport(target.viewportOrigin.x, bottomOf(target), target.viewportSize.x,
             target.viewportSize.y);
}

Picture ScreenBuffer::read(const FrameTarget& target) {
  Picture p;
  p.width = target.viewportSize.x;
  p.height = target.viewportSize.y;
  if (p.empty()) return {};
  p.rgba.resize(static_cast<std::size_t>(p.width) * p.height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Drops errors left by earlier calls, so that the check below speaks for this glReadPixels
  // alone.
  while (glGetError() != GL_NO_ERROR) {
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadPixels(target.viewportOrigin.x, bottomOf(target), p.width, p.height, GL_RGBA,
               GL_UNSIGNED_BYTE, p.rgba.data());
  if (glGetError() != GL_NO_ERROR) {
    // Drivers that will not read a multisampled window directly resolve it
    // into a buffer of ours first.
    if (size_ != target.drawable || fbo_ == 0) {
      if (color_ == 0) glGenRenderbuffers(1, &color_);
      if (fbo_ == 0) glGenFramebuffers(1, &fbo_);
      glBindRenderbuffer(GL_RENDERBUFFER, color_);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, target.drawable.x, target.drawable.y);
      glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
      size_ = target.drawable;
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    glBlitFramebuffer(0, 0, target.drawable.x, target.drawable.y, 0, 0, target.drawable.x,
                      target.drawable.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glReadPixels(target.viewportOrigin.x, bottomOf(target), p.width, p.height, GL_RGBA,
                 GL_UNSIGNED_BYTE, p.rgba.data());
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // GL rows run from the bottom; pictures from the top.
  const std::size_t row = static_cast<std::size_t>(p.width) * 4;
  // Swaps rows in pairs from both ends: of 5 rows, 0 with 4 and 1 with 3, while row 2 stays.
  for (int y = 0; y < p.height / 2; ++y) {
    std::swap_ranges(p.rgba.begin() + y * row, p.rgba.begin() + (y + 1) * row,
                     p.rgba.begin() + (p.height - 1 - y) * row);
  }
  for (std::size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
  return p;
}

}  // namespace gunsim
