/*
 * Measures, for each pixel, the distance to the nearest pixel on the other side of the outline,
 * then packs the signed result into a byte. Two grids are seeded from the coverage, transform()
 * turns each into squared distances, and distanceField() picks one by pixel.
 */
#include "platform/render/distance_field.h"

#include <algorithm>
#include <cmath>

namespace gunsim {

namespace {

// Marks a sample without a seed. It is finite because subtracting two infinities would give NaN.
constexpr float kFar = 1e20f;

// Squared distance from each sample to the nearest seed (a sample of 0) along
// one line, by the lower envelope of parabolas (Felzenszwalb and Huttenlocher).
void transformLine(float* f, int n, int stride, std::vector<float>& d, std::vector<int>& v,
                   std::vector<float>& z) {
  // Parabola v[k] is the lowest between z[k] and z[k + 1].
  int k = 0;
  v[0] = 0;
  z[0] = -kFar;
  z[1] = kFar;
  for (int q = 1; q < n; ++q) {
    float s = 0.0f;
    while (true) {
      const int p = v[k];
      // Where the parabolas of p and q cross: seeds at 0 and 4 give 16 / 8 = 2.
      s = ((f[q * stride] + static_cast<float>(q * q)) -
           (f[p * stride] + static_cast<float>(p * p))) /
          static_cast<float>(2 * q - 2 * p);
      if (s > z[k] || k == 0) break;
      --k;
    }
    if (s <= z[k]) s = z[k];
    ++k;
    v[k] = q;
    z[k] = s;
    z[k + 1] = kFar;
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[k + 1] < static_cast<float>(q)) ++k;
    const float dq = static_cast<float>(q - v[k]);
    // Goes to d first, since later samples still read f.
    d[q] = dq * dq + f[v[k] * stride];
  }
  for (int q = 0; q < n; ++q) f[q * stride] = d[q];
}

void transform(std::vector<float>& grid, int width, int height) {
  const int n = std::max(width, height);
  std::vector<float> d(n), z(n + 1);
  std::vector<int> v(n);
  // Rows add their squared offsets to the columns' results, which makes the sum Euclidean.
  for (int x = 0; x < width; ++x) transformLine(grid.data() + x, height, width, d, v, z);
  for (int y = 0; y < height; ++y) transformLine(grid.data() + y * width, width, 1, d, v, z);
}

}  // namespace

std::vector<std::uint8_t> distanceField(const std::vector<std::uint8_t>& coverage, int width,
                                        int height, float spread) {
  const std::size_t count = static_cast<std::size_t>(width) * height;
  // Pixels partly covered hold the edge; their coverage says where it crosses.
  std::vector<float> toInside(count), toOutside(count);
  for (std::size_t i = 0; i < count; ++i) {
    toInside[i] = coverage[i] == 0 ? kFar : 0.0f;
    toOutside[i] = coverage[i] == 255 ? kFar : 0.0f;
  }
  transform(toInside, width, height);
  transform(toOutside, width, height);

  std::vector<std::uint8_t> field(count);
  const float scale = 128.0f / spread;
  for (std::size_t i = 0; i < count; ++i) {
    float distance;  // pixels, positive inside
    if (coverage[i] == 0) {
      // Distances run between pixel centres, but the edge lies half a pixel nearer.
      distance = 0.5f - std::sqrt(toInside[i]);
    } else if (coverage[i] == 255) {
      distance = std::sqrt(toOutside[i]) - 0.5f;
    } else {
      distance = static_cast<float>(coverage[i]) / 255.0f - 0.5f;
    }
    // With a spread of 6, half a pixel inside gives 138.
    field[i] = static_cast<std::uint8_t>(std::clamp(128.0f + distance * scale, 0.0f, 255.0f));
  }
  return field;
}

}  // namespace gunsim
