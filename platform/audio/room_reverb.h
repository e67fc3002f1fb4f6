#pragma once

#include <string>

#include "platform/audio/room.h"
#include "platform/core/component.h"

namespace gunsim {

template <class T>
class Describe;

/// The reverberation of the place a scene shows (the range's hall), heard on
/// every placed sound while it is active. A scene without one is dry. Where
/// the device has no effects extension (or there is no sound), it does nothing.
class RoomReverb final : public Component {
 public:
  static constexpr const char* kKind = "RoomReverb";
  static void describe(Describe<RoomReverb>& d);

  ~RoomReverb() override;
  void activated() override;
  void deactivated() override;
  [[nodiscard]] std::string check() const override;

  float decay = 0.8f;        ///< seconds for the reverberation to fall 60 dB, 0.1..20
  float level = 0.3f;        ///< its level beside the dry sound, 0..1
  float reflections = 0.3f;  ///< the first reflections' level, 0..3
  float predelay = 0.012f;   ///< seconds to the first reflection, 0..0.3
  float damping = 0.6f;      ///< how fast the highs die against the lows, 0.1..2

 private:
  void leave();
  Room room_;
};

}  // namespace gunsim
