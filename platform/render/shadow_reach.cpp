#include "platform/render/shadow_reach.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>

namespace gunsim {

namespace {

// A corner of a triangle being cut: where it falls in the map's square and
// in the camera's clip space, both straight-line functions over the triangle.
struct Corner {
  glm::vec3 light{0.0f};
  glm::vec4 clip{0.0f};
};

// A triangle cut by ten planes has at most thirteen corners.
using Polygon = std::array<Corner, 13>;

// Keeps the part of `in` (of `n` corners) where `side` is not negative.
template <class Side>
int cut(const Polygon& in, int n, Polygon& out, Side side) {
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const Corner& a = in[i];
    const Corner& b = in[(i + 1) % n];
    const float sa = side(a), sb = side(b);
    if (sa >= 0.0f) out[m++] = a;
    if ((sa >= 0.0f) != (sb >= 0.0f)) {
      const float t = sa / (sa - sb);
      out[m++] = {a.light + (b.light - a.light) * t, a.clip + (b.clip - a.clip) * t};
    }
  }
  return m;
}

bool overlap(const PixelRect& a, const PixelRect& b) {
  return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height &&
         b.y <= a.y + a.height;
}

PixelRect joined(const PixelRect& a, const PixelRect& b) {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.width, b.x + b.width);
  const int y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Joins overlapping rectangles until none overlap.
void join(std::vector<PixelRect>& rects) {
  for (std::size_t i = 0; i < rects.size(); ++i) {
    for (std::size_t j = i + 1; j < rects.size(); ++j) {
      if (!overlap(rects[i], rects[j])) continue;
      rects[i] = joined(rects[i], rects[j]);
      rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
      j = i;  // the grown one may now reach those already passed
    }
  }
}

}  // namespace

void shadowRects(const std::vector<LitVertex>& vertices, const std::vector<std::uint32_t>& indices,
                 std::size_t first, std::size_t count, const ShadowView& shadow,
                 const glm::mat4& viewProj, glm::vec3 eye, glm::ivec2 size,
                 std::vector<PixelRect>& out) {
  out.clear();
  if (!shadow.enabled) return;
  const glm::vec2 pixels{size};
  for (std::size_t i = first; i + 3 <= first + count; i += 3) {
    const glm::vec3 p0 = vertices[indices[i]].position;
    const glm::vec3 p1 = vertices[indices[i + 1]].position;
    const glm::vec3 p2 = vertices[indices[i + 2]].position;
    // Turned away from the eye: culled, never drawn.
    if (glm::dot(glm::cross(p1 - p0, p2 - p0), eye - p0) <= 0.0f) continue;
    Polygon a, b;
    for (int k = 0; k < 3; ++k) {
      const glm::vec4 p{k == 0 ? p0 : k == 1 ? p1 : p2, 1.0f};
      a[k] = {glm::vec3(shadow.lightViewProj * p), viewProj * p};
    }
    int n = 3;
    n = cut(a, n, b, [](const Corner& c) { return kShadowSquare - c.light.x; });
    n = cut(b, n, a, [](const Corner& c) { return kShadowSquare + c.light.x; });
    n = cut(a, n, b, [](const Corner& c) { return kShadowSquare - c.light.y; });
    n = cut(b, n, a, [](const Corner& c) { return kShadowSquare + c.light.y; });
    // Nearer the light than the map's near plane, a point is in front of
    // every caster and so lit.
    n = cut(a, n, b, [](const Corner& c) { return c.light.z + 1.0f; });
    // In the eye's view, in front of its near plane, where the corners project.
    n = cut(b, n, a, [](const Corner& c) { return c.clip.z + c.clip.w; });
    n = cut(a, n, b, [](const Corner& c) { return c.clip.w - c.clip.x; });
    n = cut(b, n, a, [](const Corner& c) { return c.clip.w + c.clip.x; });
    n = cut(a, n, b, [](const Corner& c) { return c.clip.w - c.clip.y; });
    n = cut(b, n, a, [](const Corner& c) { return c.clip.w + c.clip.y; });
    if (n == 0) continue;
    glm::vec2 lo{pixels}, hi{0.0f};
    for (int k = 0; k < n; ++k) {
      const glm::vec2 at =
          (glm::vec2(a[k].clip) / std::max(a[k].clip.w, 1e-6f) * 0.5f + 0.5f) * pixels;
      lo = glm::min(lo, at);
      hi = glm::max(hi, at);
    }
    lo = glm::max(glm::floor(lo) - 1.0f, glm::vec2(0.0f));
    hi = glm::min(glm::ceil(hi) + 1.0f, pixels);
    if (lo.x >= hi.x || lo.y >= hi.y) continue;
    out.push_back({static_cast<int>(lo.x), static_cast<int>(lo.y), static_cast<int>(hi.x - lo.x),
                   static_cast<int>(hi.y - lo.y)});
  }
  join(out);
}

}  // namespace gunsim
