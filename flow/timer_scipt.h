#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"

namespace gunsim {

template <class T>
class Describe;

/// The banner rotator: every 2 s it shows the next of three banner pairs and
/// hides every other banner, and it opens a banner's web address on a tap.
class TimerScipt final : public Component {
 public:
  static constexpr const char* kKind = "TimerScipt";
  static void describe(Describe<TimerScipt>& d);

  /// The banner pair shown last: 0 when the game starts, advanced by every
  /// rotator before each showing, kept across scene changes.
  static std::int32_t bannerno;

  std::vector<Ref<Object>> firstbanners;   ///< entries 0 to 2 are shown in turn
  std::vector<Ref<Object>> secondbanners;  ///< entry i is shown with firstbanners[i]

  void started() override;
  /// Why the banner lists cannot work (fewer than three banners, an empty entry), or "".
  [[nodiscard]] std::string check() const override;

  Sequence WaitAndPrint(float waitTime);
  void mybannershow(int banno);
  /// Opens `link` with the system's handler; only http and https addresses go out.
  void urllink(std::string link);
};

}  // namespace gunsim
