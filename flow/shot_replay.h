#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/interlude.h"
#include "platform/core/ref.h"
#include "platform/replay/frame_ring.h"

namespace gunsim {

class Firearm;
class GamePlayScript;
class ReplayStage;
template <class T>
class Describe;

/// The range's slow motion of the last shot. Every frame of the range is
/// noted (what each drawn object's pose was, every emitter's particles), and
/// Play shows the two seconds around the last shot again at a tenth of their
/// speed from a camera beside the gun that fired, close on its ejection port:
/// the flash, the slide, the casing turning in the air. Meanwhile the range
/// stands still (its clock, its guns, its sounds, its store) and is shown
/// again as it was once the replay ends or a tap cuts it short. The replay
/// itself is silent. With no shot taken yet, Play does nothing.
class ShotReplay final : public Component, public Interlude {
 public:
  static constexpr const char* kKind = "ShotReplay";
  static void describe(Describe<ShotReplay>& d);

  /// Recorded time shown before the shot and after it, seconds of game time.
  static constexpr double kBefore = 0.25;
  static constexpr double kAfter = 1.75;
  /// The replay's speed against the live game.
  static constexpr double kSlowdown = 0.1;

  Ref<GamePlayScript> range;  ///< whose `Guns` are watched for shots
  glm::vec3 viewOffset{0.42f, 0.14f,
                       -0.1f};  ///< the camera from the port, in the gun's axes, units
  float fieldOfView = 40.0f;    ///< of the replay camera, vertical degrees
  std::string caption = "SLOW MOTION \u00d70.1 \u2014 TAP TO RETURN";

  ShotReplay();
  ~ShotReplay() override;

  [[nodiscard]] std::string check() const override;
  void activated() override;
  void deactivated() override;

  /// Starts the replay of the last shot; nothing without one, or while one plays.
  void Play();

  // Interlude
  void frameEnded(World& world) override;
  [[nodiscard]] bool holding() const override { return playing_; }
  void heldFrame(World& world, Micros dt) override;
  [[nodiscard]] const World& stage() const override;
  void objectJoined(Object& object) override;
  void componentJoined(Component& component) override;
  void objectLeft(Object& object) override;
  void activityChanged(Object& object) override;

  /// The replay camera, drawn while the replay holds the range.
  [[nodiscard]] const Camera& replayCamera() const;

 private:
  /// A gun of `range` and what was last seen of it.
  struct Watched {
    const Object* gun;  ///< the entry of `Guns` it was found for
    Ref<Firearm> firearm;
    std::uint64_t shotsSeen;
  };

  /// Notes a shot of any watched gun in this frame, with the view beside it.
  void watchShots();
  /// Finds the firearm of every gun of `range` again, once the list changed.
  void watchGuns();
  [[nodiscard]] const FrameRing& clip() const { return keptCurrent_ ? kept_ : recent_; }
  void finish();

  std::unique_ptr<ReplayStage> stage_;
  FrameRing recent_;              ///< the last two seconds
  FrameRing kept_;                ///< the two seconds around the last shot, once they are over
  bool keptCurrent_ = false;      ///< whether `kept_` holds the last shot
  std::vector<Watched> watched_;  ///< by gun of `range`
  std::optional<Micros> shotAt_;
  glm::vec3 viewAt_{0.0f};
  glm::quat viewFacing_{1.0f, 0.0f, 0.0f, 0.0f};

  bool playing_ = false;
  Micros playAt_ = 0;  ///< the recorded moment shown
  Micros playTo_ = 0;
};

}  // namespace gunsim
