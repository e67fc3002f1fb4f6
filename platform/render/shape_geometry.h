#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace gunsim {

/// The primitives a Mesh can be built from.
enum class Shape : std::uint8_t { box, cylinder, sphere, capsule, wedge, tube };

/// The shape named as in level data ("box", "tube", ...), or none.
[[nodiscard]] std::optional<Shape> shapeNamed(std::string_view name);

/// One corner of a primitive: where it is, which way it faces, and how much of
/// the surrounding light reaches it (1 open, 0 fully occluded; the inside of a
/// tube is dark so that a bore reads as a hole).
struct ShapeVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  float occlusion = 1.0f;
};

/// Triangles of a primitive, counter-clockwise seen from outside.
struct ShapeGeometry {
  std::vector<ShapeVertex> vertices;
  std::vector<std::uint16_t> indices;
};

/// Bore of a tube as a fraction of its outer diameter.
inline constexpr float kTubeBore = 0.6f;

/// How far each rounded end of a capsule of `size` reaches into the unit
/// shape along y (0..0.5): the ends are half-spheres once scaled by `size`.
/// Quantised, so that capsules of nearly the same proportions share geometry.
[[nodiscard]] float capsuleCap(glm::vec3 size);

/// A primitive of extent 1 along x, y and z, centred on the origin, to be
/// scaled by the Mesh's size. Cylinder, capsule and tube run along y; the
/// wedge is full height at -z and slopes down to its bottom edge at +z.
/// `cap` is the capsule's `capsuleCap` and is ignored by the other shapes.
[[nodiscard]] ShapeGeometry makeShape(Shape shape, float cap = 0.25f);

}  // namespace gunsim
