#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace gunsim {

/// The primitives a Mesh can be built from.
enum class Shape : std::uint8_t {
  box,
  cylinder,
  sphere,
  capsule,
  wedge,
  tube,
  bevel,    ///< a box with its edges and corners cut off
  lathe,    ///< a profile turned about y
  extrude,  ///< an outline in the y-z plane pushed through x
};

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

/// What a shape is made from beyond its kind, in the terms of the unit shape.
struct ShapeForm {
  float cap = 0.25f;      ///< capsule: its `capsuleCap`
  glm::vec3 bevel{0.0f};  ///< bevel: how far the cut reaches in from each face, 0..0.5
  /// lathe: (radius, height) pairs from one end to the other, radius 0..1 of
  /// the half-width, height 0..1 from the bottom; extrude: the outline's
  /// (z, y) corners, each 0..1 from the back and the bottom.
  std::span<const glm::vec2> profile;
};

/// Most points a lathe profile or an extruded outline may have.
inline constexpr std::size_t kMaxProfilePoints = 64;

/// The bevel of a "bevel" shape of `size` whose edges are cut `width` units
/// in from each face (0 picks a fifth of the shortest side).
[[nodiscard]] glm::vec3 bevelCut(glm::vec3 size, float width);

/// Why `profile` cannot make `shape` (a lathe wants two points, an outline
/// three that enclose an area, each 0..1), or "".
[[nodiscard]] const char* profileProblem(Shape shape, std::span<const glm::vec2> profile);

/// Draws with the same key have the same geometry.
[[nodiscard]] std::uint64_t shapeKey(Shape shape, const ShapeForm& form);

/// A primitive of extent 1 along x, y and z, centred on the origin, to be
/// scaled by the Mesh's size. Cylinder, capsule, tube and lathe run along y;
/// the wedge is full height at -z and slopes down to its bottom edge at +z.
/// The lathe and the extruded outline span only as far as their profile.
[[nodiscard]] ShapeGeometry makeShape(Shape shape, const ShapeForm& form = {});

}  // namespace gunsim
