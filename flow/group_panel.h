#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace gunsim {

class PaperTarget;
class Text;
template <class T>
class Describe;

/// The range's small panel on the group of hits: of the paper target struck
/// last that still shows marks, how many, how wide apart and the best ring
/// ("5 HITS · SPREAD 4.2 CM · BEST RING 9"). `panel` shows only while a
/// target holds a group.
class GroupPanel final : public Component {
 public:
  static constexpr const char* kKind = "GroupPanel";
  static void describe(Describe<GroupPanel>& d);

  std::vector<Ref<PaperTarget>> targets;  ///< the paper targets on the range
  Ref<Text> readout;                      ///< the line that tells the group
  Ref<Object> panel;                      ///< may be none: shown while there is a group

  void tick() override;
  [[nodiscard]] std::string check() const override;

  /// The line for a group of `hits` marks `spread` centimetres apart at the
  /// widest, the best of them scoring `bestRing` (0: off every ring).
  [[nodiscard]] static std::string line(std::int32_t hits, float spread, std::int32_t bestRing);

 private:
  const PaperTarget* shown_ = nullptr;
  std::uint64_t shownVersion_ = 0;
};

}  // namespace gunsim
