#pragma once

#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/audio/audio_output.h"
#include "platform/core/game_time.h"

namespace gunsim {

class AudioSource;
struct Room;

/// Every audio source in the world, advanced once a frame, and the output
/// that renders their voices (silent unless one is set), with the listener
/// and the room they are heard in.
class AudioSystem {
 public:
  void add(AudioSource& source);
  void remove(AudioSource& source);
  void advance(Micros now);

  /// Moves the listener (a pose in world units) and every sounding voice to
  /// where its source is now.
  void listen(const glm::vec3& position, const glm::quat& rotation);
  /// The room placed sounds reverberate in, or null; it must live until it
  /// is replaced or cleared.
  void setRoom(const Room* room);
  [[nodiscard]] const Room* room() const { return room_; }

  void setOutput(AudioOutput* output);
  [[nodiscard]] AudioOutput& output() { return *output_; }
  /// Whether an output that renders sound is set (the silent one is not).
  [[nodiscard]] bool heard() const { return output_ != &silent_; }
  std::uint64_t nextVoice() { return ++voices_; }

 private:
  NullAudioOutput silent_;
  AudioOutput* output_ = &silent_;
  const Room* room_ = nullptr;
  std::vector<AudioSource*> sources_;
  std::uint64_t voices_ = 0;
};

}  // namespace gunsim
