#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/component.h"

namespace gunsim {

template <class T>
class Describe;

/// On the face of a paper target (the object whose collider the shots
/// strike): reads the group that the marks on it make. Its rings are circles
/// about its origin in its own x-y plane; a mark is a child tagged `markTag`,
/// and one that is hidden no longer counts. It looks again whenever it takes
/// "Damage", a mark leaves or joins it ("marksMoved"), or it is put back.
class PaperTarget final : public Component {
 public:
  static constexpr const char* kKind = "PaperTarget";
  static void describe(Describe<PaperTarget>& d);

  std::vector<float> rings;         ///< radii in units, the innermost first
  std::int32_t topScore = 10;       ///< what the innermost ring scores; each outer one a point less
  std::string markTag = "hitmark";  ///< the tag of the marks that shots leave
  std::int32_t hits = 0;            ///< internal: marks on it now
  float spread = 0.0f;              ///< internal: the widest two marks apart, centimetres
  std::int32_t bestRing = 0;        ///< internal: the best mark's score; 0 off every ring

  void created() override;
  void tick() override;
  void Damage(float amount);
  void marksMoved();
  void putBack();
  [[nodiscard]] std::string check() const override;

  /// The game frame of its last "Damage", 0 before the first.
  [[nodiscard]] std::uint64_t struckAt() const { return struckAt_; }
  /// Grows whenever the group is read again, so a panel can tell it changed.
  [[nodiscard]] std::uint64_t version() const { return version_; }

 private:
  void regroup();
  [[nodiscard]] std::int32_t score(float radius) const;

  // Takes the two marks' distance apart as the widest, when it is wider.
  void measure(std::size_t a, std::size_t b);

  static constexpr std::size_t kNoMark = ~std::size_t{0};
  std::vector<glm::vec2> group_;      // the marks as last read, in the order they lie on it
  std::vector<std::size_t> changed_;  // those of `group_` that came or moved at this read
  float widest_ = 0.0f;               // of `group_`, units
  std::array<std::size_t, 2> widestPair_{kNoMark, kNoMark};  // the two marks that far apart
  bool stale_ = false;
  std::uint64_t struckAt_ = 0;
  std::uint64_t version_ = 0;
};

}  // namespace gunsim
