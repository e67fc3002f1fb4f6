#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_time.h"

namespace gunsim {

struct Sound;
template <class T>
class Describe;

/// A sound player on an object: a current clip with pitch, volume and looping,
/// plus one-shots that play over it without replacing it. A sound lasts its
/// length divided by its pitch, and is seen as ended from the frame after.
class AudioSource final : public Component {
 public:
  static constexpr const char* kKind = "AudioSource";
  static void describe(Describe<AudioSource>& d);

  ~AudioSource() override;
  void created() override;

  const Sound* clip = nullptr;
  float pitch = 1.0f;
  float volume = 1.0f;
  bool loop = false;

  /// Plays the current clip from its start (replacing what it played before).
  void play();
  /// Plays `sound` once over whatever plays.
  void playOneShot(const Sound& sound, float volumeScale = 1.0f);
  /// Stops the clip and every one-shot.
  void stop();
  /// True while the clip or any one-shot still sounds.
  [[nodiscard]] bool isPlaying() const { return main_.voice != 0 || !shots_.empty(); }
  /// The clip sounding now (what `play` started, whatever `clip` says since), or null.
  [[nodiscard]] const Sound* playingClip() const { return main_.sound; }
  /// The one-shots still sounding, oldest first.
  [[nodiscard]] std::vector<const Sound*> oneShots() const;

  /// Ends the voices whose time is up; a looping clip plays on.
  void advance(Micros now);
  /// Moves its sounding voices to where its object is now.
  void place();

 private:
  struct Voice {
    std::uint64_t voice = 0;
    const Sound* sound = nullptr;
    Micros startedAt = 0;
    Micros duration = 0;
  };
  Voice begin(const Sound& sound, float pitch, float volume, bool loop);

  Voice main_;
  std::vector<Voice> shots_;
  bool registered_ = false;
};

}  // namespace gunsim
