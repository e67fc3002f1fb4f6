#include "platform/render/shape_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace gunsim {

namespace {

constexpr int kRoundSegments = 32;
constexpr int kSphereRings = 16;
// Light that reaches the middle of a tube's bore, and its mouth.
constexpr float kBoreDepthLight = 0.15f;
constexpr float kBoreMouthLight = 0.6f;

class Builder {
 public:
  explicit Builder(ShapeGeometry& out) : out_(out) {}

  std::uint16_t vertex(glm::vec3 p, glm::vec3 n, float occlusion = 1.0f) {
    out_.vertices.push_back({p, n, occlusion});
    return static_cast<std::uint16_t>(out_.vertices.size() - 1);
  }
  void triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    out_.indices.insert(out_.indices.end(), {a, b, c});
  }
  /// A flat quad a-b-c-d, counter-clockwise seen from where `n` points.
  void quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    const auto i = vertex(a, n);
    vertex(b, n);
    vertex(c, n);
    vertex(d, n);
    triangle(i, i + 1, i + 2);
    triangle(i, i + 2, i + 3);
  }
  /// A flat disc at height y of radius r facing up (+1) or down (-1), with an
  /// optional hole of radius `inner`.
  void disc(float y, float r, float inner, float facing) {
    const glm::vec3 n{0.0f, facing, 0.0f};
    const auto first = static_cast<std::uint16_t>(out_.vertices.size());
    if (inner <= 0.0f) vertex({0.0f, y, 0.0f}, n);
    for (int i = 0; i <= kRoundSegments; ++i) {
      const float a = glm::two_pi<float>() * static_cast<float>(i) / kRoundSegments;
      vertex({r * std::cos(a), y, -r * std::sin(a)}, n);
      if (inner > 0.0f) vertex({inner * std::cos(a), y, -inner * std::sin(a)}, n);
    }
    for (int i = 0; i < kRoundSegments; ++i) {
      const auto k = static_cast<std::uint16_t>(i);
      if (inner <= 0.0f) {
        const std::uint16_t rim = first + 1 + k;
        if (facing > 0)
          triangle(first, rim, rim + 1);
        else
          triangle(first, rim + 1, rim);
      } else {
        const std::uint16_t o = first + 2 * k, in = o + 1, o2 = o + 2, in2 = o + 3;
        if (facing > 0) {
          triangle(o, o2, in2);
          triangle(o, in2, in);
        } else {
          triangle(o, in2, o2);
          triangle(o, in, in2);
        }
      }
    }
  }
  /// A wall of rings at the given heights, radius r, facing out (+1) or in (-1).
  void wall(std::initializer_list<std::pair<float, float>> ringsYLight, float r, float facing) {
    const auto first = static_cast<std::uint16_t>(out_.vertices.size());
    const int rings = static_cast<int>(ringsYLight.size());
    for (auto [y, light] : ringsYLight) {
      for (int i = 0; i <= kRoundSegments; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / kRoundSegments;
        const glm::vec3 n{std::cos(a), 0.0f, -std::sin(a)};
        vertex({r * n.x, y, r * n.z}, n * facing, light);
      }
    }
    stitchRings(first, rings, facing);
  }
  /// An ellipsoidal cap: a half-sphere of radius 0.5 in x and z and `height`
  /// in y, its flat side at `baseY`, bulging up (+1) or down (-1).
  void dome(float baseY, float height, float facing) {
    const auto first = static_cast<std::uint16_t>(out_.vertices.size());
    constexpr int kRings = kSphereRings / 2;
    for (int ring = 0; ring <= kRings; ++ring) {
      const float phi = glm::half_pi<float>() * static_cast<float>(ring) / kRings;
      for (int i = 0; i <= kRoundSegments; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / kRoundSegments;
        const glm::vec3 unit{std::cos(phi) * std::cos(a), std::sin(phi) * facing,
                             -std::cos(phi) * std::sin(a)};
        const glm::vec3 p{0.5f * unit.x, baseY + height * unit.y, 0.5f * unit.z};
        // The surface x²/a² + y²/b² = 1 has its normal along (x/a², y/b²).
        const glm::vec3 n =
            glm::normalize(glm::vec3(unit.x / 0.5f, unit.y / height, unit.z / 0.5f));
        vertex(p, n);
      }
    }
    stitchRings(first, kRings + 1, facing);
  }

 private:
  /// Joins `rings` rings of kRoundSegments + 1 vertices each, laid down from
  /// `first`, into a band of triangles facing outward (+1) or inward (-1).
  void stitchRings(std::uint16_t first, int rings, float facing) {
    constexpr int kRow = kRoundSegments + 1;
    for (int ring = 0; ring + 1 < rings; ++ring) {
      for (int i = 0; i < kRoundSegments; ++i) {
        const auto a = static_cast<std::uint16_t>(first + ring * kRow + i);
        const auto b = static_cast<std::uint16_t>(a + 1);
        const auto c = static_cast<std::uint16_t>(a + kRow);
        const auto d = static_cast<std::uint16_t>(c + 1);
        if (facing > 0) {
          triangle(a, b, d);
          triangle(a, d, c);
        } else {
          triangle(a, d, b);
          triangle(a, c, d);
        }
      }
    }
  }

  ShapeGeometry& out_;
};

void box(Builder& b) {
  constexpr float h = 0.5f;
  b.quad({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
  b.quad({h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
  b.quad({h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
  b.quad({-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
  b.quad({-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
  b.quad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
}

void wedge(Builder& b) {
  constexpr float h = 0.5f;
  const glm::vec3 slope = glm::normalize(glm::vec3(0.0f, 1.0f, 1.0f));
  b.quad({h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
  b.quad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
  b.quad({-h, -h, h}, {h, -h, h}, {h, h, -h}, {-h, h, -h}, slope);
  for (float side : {-h, h}) {
    const glm::vec3 n{side > 0 ? 1.0f : -1.0f, 0.0f, 0.0f};
    const auto i = b.vertex({side, -h, -h}, n);
    b.vertex({side, -h, h}, n);
    b.vertex({side, h, -h}, n);
    if (side > 0)
      b.triangle(i, i + 2, i + 1);
    else
      b.triangle(i, i + 1, i + 2);
  }
}

void sphere(Builder& b) {
  b.dome(0.0f, 0.5f, 1.0f);
  b.dome(0.0f, 0.5f, -1.0f);
}

}  // namespace

std::optional<Shape> shapeNamed(std::string_view name) {
  constexpr std::array<std::pair<std::string_view, Shape>, 6> kNames{{{"box", Shape::box},
                                                                      {"cylinder", Shape::cylinder},
                                                                      {"sphere", Shape::sphere},
                                                                      {"capsule", Shape::capsule},
                                                                      {"wedge", Shape::wedge},
                                                                      {"tube", Shape::tube}}};
  for (auto [n, s] : kNames) {
    if (n == name) return s;
  }
  return std::nullopt;
}

float capsuleCap(glm::vec3 size) {
  if (size.y <= 0.0f) return 0.5f;
  const float cap = std::clamp(0.25f * (size.x + size.z) / size.y, 0.0f, 0.5f);
  return std::round(cap * 64.0f) / 64.0f;
}

ShapeGeometry makeShape(Shape shape, float cap) {
  ShapeGeometry g;
  Builder b(g);
  switch (shape) {
    case Shape::box:
      box(b);
      break;
    case Shape::wedge:
      wedge(b);
      break;
    case Shape::sphere:
      sphere(b);
      break;
    case Shape::cylinder:
      b.wall({{-0.5f, 1.0f}, {0.5f, 1.0f}}, 0.5f, 1.0f);
      b.disc(0.5f, 0.5f, 0.0f, 1.0f);
      b.disc(-0.5f, 0.5f, 0.0f, -1.0f);
      break;
    case Shape::capsule: {
      const float c = std::clamp(cap, 0.0f, 0.5f);
      b.wall({{-0.5f + c, 1.0f}, {0.5f - c, 1.0f}}, 0.5f, 1.0f);
      b.dome(0.5f - c, c, 1.0f);
      b.dome(-0.5f + c, c, -1.0f);
      break;
    }
    case Shape::tube: {
      const float inner = 0.5f * kTubeBore;
      b.wall({{-0.5f, 1.0f}, {0.5f, 1.0f}}, 0.5f, 1.0f);
      b.wall({{-0.5f, kBoreMouthLight}, {0.0f, kBoreDepthLight}, {0.5f, kBoreMouthLight}}, inner,
             -1.0f);
      b.disc(0.5f, 0.5f, inner, 1.0f);
      b.disc(-0.5f, 0.5f, inner, -1.0f);
      break;
    }
  }
  return g;
}

}  // namespace gunsim
