#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_time.h"
#include "platform/core/ref.h"

namespace gunsim {

struct AnimClip;
template <class T>
class Describe;

/// Plays clips on its object, one at a time: `play` stops the clip before.
/// A clip ends once its length divided by its speed has passed; the player
/// sees that while advancing, after the frame's ticks and timed calls, so the
/// clip counts as playing for the rest of that frame.
class AnimationPlayer final : public Component {
 public:
  static constexpr const char* kKind = "AnimationPlayer";
  static void describe(Describe<AnimationPlayer>& d);

  ~AnimationPlayer() override;
  void created() override;
  /// Refuses clips whose tracks name parts that are not below this object.
  [[nodiscard]] std::string check() const override;

  /// Holds a clip, so that it can be played by its name.
  void addClip(const AnimClip& clip);

  /// Plays the clip of that name; a name the player does not hold is logged.
  void play(std::string_view name);
  void play(const AnimClip& clip);
  /// Plays the default clip.
  void play();
  /// Stops every clip.
  void stop();
  /// Stops every clip and leaves the parts where `clip` ends (a motion cut
  /// short, put back at rest).
  void settle(const AnimClip& clip);
  [[nodiscard]] bool isPlaying() const { return current_ != nullptr; }
  [[nodiscard]] const AnimClip* current() const { return current_; }
  /// Seconds into the current clip by the world's clock, in clip time (speed
  /// applied) and at most its length; 0 when none plays.
  [[nodiscard]] float time() const;

  /// Whether a clip of that name is held (or listed, before `created`).
  [[nodiscard]] bool holds(std::string_view name) const;
  /// Length of a held clip in seconds at speed 1 (0 for a name not held).
  [[nodiscard]] float length(std::string_view name) const;
  [[nodiscard]] float speed(std::string_view name) const;
  /// Playback speed factor of a clip; takes effect from the next play.
  void setSpeed(std::string_view name, float speed);
  void setDefault(const AnimClip& clip);
  [[nodiscard]] const AnimClip* defaultClip() const { return defaultClip_; }

  /// Moves the posed parts on and ends the clip when its time is up.
  void advance(Micros now);

 private:
  struct State {
    const AnimClip* clip;
    float speed;
    /// The parts its tracks move, found by their paths on the first pose and
    /// looked up again only once one is gone.
    std::vector<Ref<Object>> parts;
  };
  State* state(std::string_view name);
  const State* state(std::string_view name) const;
  State& hold(const AnimClip& clip);
  void pose(const AnimClip& clip, float clipTime);
  // The part that track `track` of `clip` moves; kept when `clip` is held.
  [[nodiscard]] Object* part(const AnimClip& clip, std::size_t track);

  std::vector<const AnimClip*> clips_;
  const AnimClip* defaultClip_ = nullptr;
  std::vector<State> states_;
  const AnimClip* current_ = nullptr;
  Micros startedAt_ = 0;
  Micros duration_ = 0;
  float speed_ = 1.0f;
  bool registered_ = false;
};

}  // namespace gunsim
