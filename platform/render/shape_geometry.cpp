/*
 * Builds the triangle meshes of the basic shapes, each inside a unit cube centred on the origin,
 * so that a part's own size can stretch it. makeShape() hands a Builder to the code for one shape,
 * which appends vertices first and then triangles that refer to them by index. Flat faces get
 * vertices of their own, since a vertex holds one normal. Lathe and extrude turn a 2D profile into
 * a mesh, and profileProblem() must accept that profile first. capsuleCap() and bevelCut() round
 * proportions to coarse steps, so that shapeKey() gives nearly equal parts the same key.
 */
#include "platform/render/shape_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace gunsim {

namespace {

// A ring has one vertex more than this: the last lies on the first, so that index i + 1 needs no
// wrapping.
constexpr int kRoundSegments = 32;
constexpr int kSphereRings = 16;
// Light that reaches the middle of a tube's bore, and its mouth.
constexpr float kBoreDepthLight = 0.15f;
constexpr float kBoreMouthLight = 0.6f;

// Appends to a geometry it only refers to, which must outlive it. Indices are 16 bits wide and
// count from the geometry's first vertex, so a shape must stay within 65536 vertices. A lathe of
// 64 points comes to 63 * 66 = 4158, plus 34 for each end disc.
class Builder {
 public:
  explicit Builder(ShapeGeometry& out) : out_(out) {}

  std::uint16_t vertex(glm::vec3 p, glm::vec3 n, float occlusion = 1.0f) {
    out_.vertices.push_back({p, n, occlusion});
    return static_cast<std::uint16_t>(out_.vertices.size() - 1);
  }
  [[nodiscard]] std::size_t size() const { return out_.vertices.size(); }
  [[nodiscard]] glm::vec3 normalAt(std::uint16_t i) const { return out_.vertices[i].normal; }
  void triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    out_.indices.insert(out_.indices.end(), {a, b, c});
  }
  /// A triangle wound so that it faces where `n` points.
  void facing(std::uint16_t a, std::uint16_t b, std::uint16_t c, glm::vec3 n) {
    // The cross product points to the side from which a, b, c run anticlockwise; when that is away
    // from `n`, swapping two corners turns the triangle over. Only the direction of `n` counts, so
    // callers may pass a sum of normals. The three vertices must have been added already, as their
    // positions are read back.
    const auto& v = out_.vertices;
    const glm::vec3 face = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
    if (glm::dot(face, n) < 0.0f) std::swap(b, c);
    triangle(a, b, c);
  }
  /// A flat convex face around the origin, facing away from it.
  void outwardFace(std::initializer_list<glm::vec3> corners) {
    // The corners must follow one another round the face, but may run either way: both the normal
    // and the winding are turned outward here. The sum of the corners serves as the centre without
    // dividing, since only the sign of the dot product is used.
    const glm::vec3* p = corners.begin();
    glm::vec3 centre{0.0f};
    for (glm::vec3 c : corners) centre += c;
    glm::vec3 n = glm::normalize(glm::cross(p[1] - p[0], p[2] - p[0]));
    if (glm::dot(n, centre) < 0.0f) n = -n;
    const auto first = static_cast<std::uint16_t>(out_.vertices.size());
    for (glm::vec3 c : corners) vertex(c, n);
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
      facing(first, static_cast<std::uint16_t>(first + i),
             static_cast<std::uint16_t>(first + i + 1), n);
    }
  }
  /// A band between two corners `a` and `b` and the same two moved by `along`,
  /// each end with its own normal.
  void band(glm::vec3 a, glm::vec3 na, glm::vec3 b, glm::vec3 nb, glm::vec3 along) {
    const auto i = vertex(a, na);
    vertex(b, nb);
    vertex(b + along, nb);
    vertex(a + along, na);
    facing(i, i + 1, i + 2, na + nb);
    facing(i, i + 2, i + 3, na + nb);
  }
  /// A flat quad a-b-c-d, counter-clockwise seen from where `n` points.
  void quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    // Nothing checks the winding here, unlike in facing(): corners given clockwise make a quad
    // that faces away from its own normal.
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
    // The parameter hides the method facing() in this body, so the winding is chosen by hand
    // below. Angles run from +x toward -z, which is anticlockwise seen from above; the walls,
    // domes and lathe rings use the same direction.
    const glm::vec3 n{0.0f, facing, 0.0f};
    const auto first = static_cast<std::uint16_t>(out_.vertices.size());
    // A full disc is a fan: its centre comes first and the rim follows from first + 1. With a hole
    // there is no centre, and the rim and hole vertices alternate instead.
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
        // The rim has even offsets and the hole odd ones: for k = 3 the four corners are first + 6
        // to first + 9.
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
    // Rings must be listed from the bottom up, because stitchRings() takes its winding from their
    // order. Each ring carries its own light value, blended over the wall between rings.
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
      // Runs from 0 at the flat side to a quarter turn at the tip, where the whole last ring falls
      // on one point and half of the triangles next to it have no area.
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
    // Rings of a downward cap are laid from the top down, which by itself turns the winding over;
    // passing -1 turns it back, so both kinds of cap face out.
    stitchRings(first, kRings + 1, facing);
  }

 private:
  /// Joins `rings` rings of kRoundSegments + 1 vertices each, laid down from
  /// `first`, into a band of triangles facing outward (+1) or inward (-1).
  void stitchRings(std::uint16_t first, int rings, float facing) {
    // Vertex i of a ring and the one beside it on the next ring are 33 apart: for ring 1 and i =
    // 2, a is first + 35 and c is first + 68.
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

// Six quads with four vertices each: corners are not shared between faces, so the edges shade
// sharp.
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
  // The slope falls from the top edge at the back (-z) to the bottom edge at the front (+z), at 45
  // degrees in the unit shape.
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

// Both halves have level normals where they meet, so the seam does not show although its vertices
// are doubled.
void sphere(Builder& b) {
  b.dome(0.0f, 0.5f, 1.0f);
  b.dome(0.0f, 0.5f, -1.0f);
}

/// Normals of a 2D outline's edges at their two ends, pointing to the right of
/// the way the outline runs: shared across a corner gentler than about 40
/// degrees, so that a curve reads smooth and a corner stays sharp.
struct EdgeNormals {
  glm::vec2 start, end;
};
std::vector<EdgeNormals> edgeNormals(std::span<const glm::vec2> points, bool closed) {
  const std::size_t n = points.size();
  // An open outline has one edge fewer than points, and needs at least one point for the
  // subtraction to hold.
  const std::size_t edges = closed ? n : n - 1;
  std::vector<glm::vec2> flat(edges);
  for (std::size_t i = 0; i < edges; ++i) {
    const glm::vec2 t = points[(i + 1) % n] - points[i];
    const float len = glm::length(t);
    // Turns the edge a quarter to the right: one running up, (0, 1), gets the normal (1, 0). An
    // edge of no length gets a zero normal, which is never shared, so in a lathe a repeated point
    // keeps the corner sharp.
    flat[i] = len > 0.0f ? glm::vec2(t.y, -t.x) / len : glm::vec2(0.0f);
  }
  // The cosine of 40 degrees. Edges turning by 30 degrees (0.866) share the normal halfway between
  // them; at 45 degrees (0.707) each keeps its own.
  constexpr float kSmoothCos = 0.766f;
  const auto shared = [](glm::vec2 a, glm::vec2 b, glm::vec2 own) {
    return glm::dot(a, b) > kSmoothCos ? glm::normalize(a + b) : own;
  };
  std::vector<EdgeNormals> out(edges);
  for (std::size_t i = 0; i < edges; ++i) {
    const bool hasBefore = closed || i > 0, hasAfter = closed || i + 1 < edges;
    // Adding `edges` before taking 1 keeps the unsigned index from going below zero. At the ends
    // of an open outline these wrap to an edge that is no neighbour, which hasBefore and hasAfter
    // then rule out.
    const glm::vec2 before = flat[(i + edges - 1) % edges], after = flat[(i + 1) % edges];
    out[i].start = hasBefore ? shared(before, flat[i], flat[i]) : flat[i];
    out[i].end = hasAfter ? shared(flat[i], after, flat[i]) : flat[i];
  }
  return out;
}

/// Twice the signed area of a 2D outline: positive when it runs anticlockwise.
float signedArea(std::span<const glm::vec2> p) {
  float a = 0.0f;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const glm::vec2 u = p[i], v = p[(i + 1) % p.size()];
    // For the unit square taken anticlockwise the four terms are 0, 1, 1 and 0, giving 2.
    a += u.x * v.y - v.x * u.y;
  }
  return a;
}

float cross2(glm::vec2 a, glm::vec2 b) {
  return a.x * b.y - a.y * b.x;
}

/// Triangles filling an anticlockwise simple outline, by cutting off one ear
/// at a time (a corner whose triangle holds no other corner).
std::vector<std::uint16_t> fillOutline(std::span<const glm::vec2> p) {
  // `left` holds the corners not yet cut off, in outline order, and the result lists indices into
  // `p`, three to a triangle. A unit square from (0, 0) first loses corner 0 as triangle 3, 0, 1,
  // and the remaining 1, 2, 3 become the second.
  std::vector<std::uint16_t> left(p.size()), out;
  for (std::size_t i = 0; i < p.size(); ++i) left[i] = static_cast<std::uint16_t>(i);
  while (left.size() > 3) {
    bool cut = false;
    for (std::size_t i = 0; i < left.size() && !cut; ++i) {
      const std::uint16_t a = left[(i + left.size() - 1) % left.size()], b = left[i],
                          c = left[(i + 1) % left.size()];
      if (cross2(p[b] - p[a], p[c] - p[b]) <= 0.0f) continue;  // a dent, not an ear
      const bool holds = std::any_of(left.begin(), left.end(), [&](std::uint16_t k) {
        if (k == a || k == b || k == c) return false;
        // A corner lies in the triangle when it is to the right of none of its three sides, which
        // holds as a test because a, b, c run anticlockwise.
        return cross2(p[b] - p[a], p[k] - p[a]) >= 0.0f &&
               cross2(p[c] - p[b], p[k] - p[b]) >= 0.0f && cross2(p[a] - p[c], p[k] - p[c]) >= 0.0f;
      });
      if (holds) continue;
      out.insert(out.end(), {a, b, c});
      // Its two neighbours now become adjacent, which can make either of them an ear. Setting
      // `cut` ends the scan, so the loop does not go on over the shortened list.
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
      cut = true;
    }
    if (!cut) break;  // only for an outline that crosses itself; the rest stays open
  }
  if (left.size() == 3) out.insert(out.end(), {left[0], left[1], left[2]});
  return out;
}

void bevelBox(Builder& b, glm::vec3 cut) {
  constexpr float h = 0.5f;
  // How far each face reaches from the middle along each axis: a cut of 0.1 leaves 0.4. The clamp
  // keeps this above zero, so that the faces do not vanish or turn inside out.
  const glm::vec3 in = glm::vec3(h) - glm::clamp(cut, glm::vec3(0.0f), glm::vec3(0.499f));
  for (int axis = 0; axis < 3; ++axis) {
    // Over the three axes each of the twelve edges is cut once: a pass lays those running along u,
    // and the ones along v come in the pass whose axis is u. For x, that means the edges along y.
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    for (const float side : {-1.0f, 1.0f}) {
      // The face, shrunk by the cut.
      glm::vec3 c[4];
      for (int k = 0; k < 4; ++k) {
        c[k][axis] = side * h;
        c[k][u] = (k == 0 || k == 3 ? -1.0f : 1.0f) * in[u];
        c[k][v] = (k < 2 ? -1.0f : 1.0f) * in[v];
      }
      b.outwardFace({c[0], c[1], c[2], c[3]});
      // The cut along each of its edges that run along u, toward +v or -v.
      for (const float sv : {-1.0f, 1.0f}) {
        glm::vec3 e[4];
        for (int k = 0; k < 4; ++k) {
          // Two corners lie on this face and two on the neighbour toward v, each drawn in by its
          // cut.
          const bool onFace = k < 2;
          e[k][u] = (k == 0 || k == 3 ? -1.0f : 1.0f) * in[u];
          e[k][axis] = side * (onFace ? h : in[axis]);
          e[k][v] = sv * (onFace ? in[v] : h);
        }
        b.outwardFace({e[0], e[1], e[2], e[3]});
      }
    }
  }
  // Each corner of the cube becomes a triangle with one point on each of the three faces that met
  // there.
  for (const float sx : {-1.0f, 1.0f}) {
    for (const float sy : {-1.0f, 1.0f}) {
      for (const float sz : {-1.0f, 1.0f}) {
        b.outwardFace({{sx * h, sy * in.y, sz * in.z},
                       {sx * in.x, sy * h, sz * in.z},
                       {sx * in.x, sy * in.y, sz * h}});
      }
    }
  }
}

void lathe(Builder& b, std::span<const glm::vec2> profile) {
  std::vector<glm::vec2> ry(profile.size());  // (radius, y) in the unit shape
  for (std::size_t i = 0; i < profile.size(); ++i) {
    // A profile's x of 0..1 becomes a radius of 0..0.5 and its y a height about the middle: (1,
    // 0.25) gives (0.5, -0.25). With normals to the right, a profile running up faces outward and
    // one running down faces the axis.
    ry[i] = {0.5f * profile[i].x, profile[i].y - 0.5f};
  }
  const std::vector<EdgeNormals> normals = edgeNormals(ry, false);

  // Edges do not share rings, since the normals on either side of a sharp corner differ.
  for (std::size_t e = 0; e + 1 < ry.size(); ++e) {
    if (ry[e] == ry[e + 1]) continue;
    // Two rings, one at each end of the edge, with that end's normal.
    const auto first = static_cast<std::uint16_t>(b.size());
    for (const auto& [p, n] :
         {std::pair{ry[e], normals[e].start}, std::pair{ry[e + 1], normals[e].end}}) {
      for (int i = 0; i <= kRoundSegments; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / kRoundSegments;
        const glm::vec3 d{std::cos(a), 0.0f, -std::sin(a)};
        b.vertex({p.x * d.x, p.y, p.x * d.z}, {n.x * d.x, n.y, n.x * d.z});
      }
    }
    constexpr int kRow = kRoundSegments + 1;
    for (int i = 0; i < kRoundSegments; ++i) {
      const auto k = static_cast<std::uint16_t>(first + i);
      const auto up = static_cast<std::uint16_t>(k + kRow);
      // Opposite corners' normals summed tell which way the quad faces, so the winding follows the
      // normals whichever way the profile runs.
      const glm::vec3 out = b.normalAt(k) + b.normalAt(up + 1);
      b.facing(k, up, static_cast<std::uint16_t>(up + 1), out);
      b.facing(k, static_cast<std::uint16_t>(up + 1), static_cast<std::uint16_t>(k + 1), out);
    }
  }
  // An end away from the axis is closed by a flat disc facing away from the rest.
  const glm::vec2 first = ry.front(), last = ry.back();
  // A first edge that is level already lies in the end's plane, so no disc is added: starting with
  // (0.5, 0), (1, 0) leaves a hole of half the full radius.
  if (first.x > 0.0f && ry[1].y != first.y) {
    b.disc(first.y, first.x, 0.0f, ry[1].y > first.y ? -1.0f : 1.0f);
  }
  const glm::vec2 before = ry[ry.size() - 2];
  if (last.x > 0.0f && before.y != last.y)
    b.disc(last.y, last.x, 0.0f, last.y > before.y ? 1.0f : -1.0f);
}

void extrude(Builder& b, std::span<const glm::vec2> outline) {
  std::vector<glm::vec2> zy(outline.size());
  for (std::size_t i = 0; i < outline.size(); ++i) zy[i] = outline[i] - glm::vec2(0.5f);
  // Both the outward normals and fillOutline() rely on an anticlockwise outline, so one given the
  // other way round is reversed.
  if (signedArea(zy) < 0.0f) std::reverse(zy.begin(), zy.end());
  // Anticlockwise in (z, y), the right of the way it runs is outside.
  const std::vector<EdgeNormals> normals = edgeNormals(zy, true);
  // The outline's first coordinate becomes z and its second y; the shape is drawn out along x.
  const auto at = [](glm::vec2 p, float x) { return glm::vec3(x, p.y, p.x); };
  const auto normal = [](glm::vec2 n) { return glm::vec3(0.0f, n.y, n.x); };
  for (std::size_t e = 0; e < zy.size(); ++e) {
    const glm::vec2 p = zy[e], q = zy[(e + 1) % zy.size()];
    if (p == q) continue;
    b.band(at(p, -0.5f), normal(normals[e].start), at(q, -0.5f), normal(normals[e].end),
           {1.0f, 0.0f, 0.0f});
  }
  // One filling serves both ends: each gets its own copy of the vertices, with the normal along x,
  // and facing() turns the triangles to suit.
  const std::vector<std::uint16_t> fill = fillOutline(zy);
  for (const float side : {-0.5f, 0.5f}) {
    const glm::vec3 n{side > 0.0f ? 1.0f : -1.0f, 0.0f, 0.0f};
    const auto first = static_cast<std::uint16_t>(b.size());
    for (glm::vec2 p : zy) b.vertex(at(p, side), n);
    for (std::size_t i = 0; i < fill.size(); i += 3) {
      b.facing(first + fill[i], first + fill[i + 1], first + fill[i + 2], n);
    }
  }
}

}  // namespace

std::optional<Shape> shapeNamed(std::string_view name) {
  // Names must match exactly, case included. A new shape needs an entry here, a larger count and a
  // case in makeShape().
  constexpr std::array<std::pair<std::string_view, Shape>, 9> kNames{{{"box", Shape::box},
                                                                      {"cylinder", Shape::cylinder},
                                                                      {"sphere", Shape::sphere},
                                                                      {"capsule", Shape::capsule},
                                                                      {"wedge", Shape::wedge},
                                                                      {"tube", Shape::tube},
                                                                      {"bevel", Shape::bevel},
                                                                      {"lathe", Shape::lathe},
                                                                      {"extrude", Shape::extrude}}};
  for (auto [n, s] : kNames) {
    if (n == name) return s;
  }
  return std::nullopt;
}

float capsuleCap(glm::vec3 size) {
  if (size.y <= 0.0f) return 0.5f;
  // The mean radius across x and z, as a share of the height, so that the caps stay round once
  // stretched: for a size of (1, 4, 1) it is 0.25 * 2 / 4 = 0.125. At 0.5 the two caps meet and no
  // straight wall is left.
  const float cap = std::clamp(0.25f * (size.x + size.z) / size.y, 0.0f, 0.5f);
  return std::round(cap * 64.0f) / 64.0f;
}

glm::vec3 bevelCut(glm::vec3 size, float width) {
  const float shortest = std::min({size.x, size.y, size.z});
  if (shortest <= 0.0f) return glm::vec3(0.0f);
  // Without a width the cut is a fifth of the shortest side. Dividing by each side makes it
  // equally wide on all once the part is stretched: 0.1 on (1, 2, 4) is about 0.1, 0.05 and 0.025.
  const float w = width > 0.0f ? width : 0.2f * shortest;
  // Quantised, so that parts of nearly the same proportions share geometry.
  return glm::round(glm::min(glm::vec3(w) / size, glm::vec3(0.45f)) * 4096.0f) / 4096.0f;
}

// Gives an empty text, not null, when there is nothing wrong, so callers test the first character.
const char* profileProblem(Shape shape, std::span<const glm::vec2> profile) {
  if (shape != Shape::lathe && shape != Shape::extrude) return "";
  if (profile.size() > kMaxProfilePoints) return "a profile has at most 64 points";
  for (glm::vec2 p : profile) {
    // Written as a negated test so that NaN, which fails every comparison, is turned down too.
    if (!(p.x >= 0.0f && p.x <= 1.0f && p.y >= 0.0f && p.y <= 1.0f)) {
      return "profile points are each 0..1";
    }
  }
  if (shape == Shape::lathe)
    return profile.size() < 2 ? "a lathe profile wants 2 points or more" : "";
  if (profile.size() < 3 || std::abs(signedArea(profile)) < 1e-6f) {
    return "an extruded outline wants 3 points or more around an area";
  }
  return "";
}

std::uint64_t shapeKey(Shape shape, const ShapeForm& form) {
  // FNV-1a over what tells one geometry from another.
  std::uint64_t h = 1469598103934665603ull;
  // Takes the float's exact bits, low byte first, so the smallest difference in a value changes
  // what is mixed in.
  const auto mix = [&h](float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 4; ++i) h = (h ^ ((bits >> (8 * i)) & 0xffu)) * 1099511628211ull;
  };
  // Only what makeShape() reads for the shape goes into the key: a box gives the same key whatever
  // its cap or profile. A field newly used by a shape must be mixed in here as well, or differing
  // forms would get one key.
  mix(static_cast<float>(shape));
  if (shape == Shape::capsule) mix(form.cap);
  if (shape == Shape::bevel) {
    for (int i = 0; i < 3; ++i) mix(form.bevel[i]);
  }
  if (shape == Shape::lathe || shape == Shape::extrude) {
    for (glm::vec2 p : form.profile) {
      mix(p.x);
      mix(p.y);
    }
  }
  return h;
}

ShapeGeometry makeShape(Shape shape, const ShapeForm& form) {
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
    case Shape::bevel:
      bevelBox(b, form.bevel);
      break;
    case Shape::lathe:
      // lathe() reads the second point and the last but one unchecked, so a refused profile must
      // stop here; the geometry is then returned empty.
      if (*profileProblem(shape, form.profile) == '\0') lathe(b, form.profile);
      break;
    case Shape::extrude:
      if (*profileProblem(shape, form.profile) == '\0') extrude(b, form.profile);
      break;
    case Shape::capsule: {
      const float c = std::clamp(form.cap, 0.0f, 0.5f);
      // The wall takes what the caps leave: with c = 0.125 it runs from -0.375 to 0.375.
      b.wall({{-0.5f + c, 1.0f}, {0.5f - c, 1.0f}}, 0.5f, 1.0f);
      b.dome(0.5f - c, c, 1.0f);
      b.dome(-0.5f + c, c, -1.0f);
      break;
    }
    case Shape::tube: {
      const float inner = 0.5f * kTubeBore;
      b.wall({{-0.5f, 1.0f}, {0.5f, 1.0f}}, 0.5f, 1.0f);
      // The ring in the middle is needed for the light to fall off: with the two mouths alone it
      // would stay at 0.6 all the way through.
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
