#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace gunsim {

struct Room;
struct Sound;

/// Where the sound model's voices are heard. The model decides what plays and
/// for how long; an output only renders it.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  /// Readies `sound` for playing (start-up, not in a frame); a sound never
  /// readied is readied when it first plays. The sound must outlive the output.
  virtual void prepare(const Sound&) {}
  /// A voice begins: `sound` at `pitch` and `volume`, looping or once.
  virtual void start(std::uint64_t voice, const Sound& sound, float pitch, float volume,
                     bool loop) = 0;
  /// A voice is cut off or has ended.
  virtual void stop(std::uint64_t voice) = 0;
  /// Pauses or resumes everything (the window lost or got focus).
  virtual void setPaused(bool paused) = 0;

  /// Where a voice sounds, in world units; given just before its `start` it
  /// starts there. A sound that is not placed ignores it and stays centred.
  virtual void place(std::uint64_t /*voice*/, const glm::vec3& /*position*/) {}
  /// Where the listener stands and how it is turned (looking down its -z,
  /// its +y up), once a frame; also the moment to finish what waits on time.
  virtual void listen(const glm::vec3& /*position*/, const glm::quat& /*rotation*/) {}
  /// The room placed sounds reverberate in, or none (null).
  virtual void setRoom(const Room* /*room*/) {}
};

/// An output that renders nothing: headless runs and machines without sound.
class NullAudioOutput final : public AudioOutput {
 public:
  void start(std::uint64_t, const Sound&, float, float, bool) override {}
  void stop(std::uint64_t) override {}
  void setPaused(bool) override {}
};

}  // namespace gunsim
