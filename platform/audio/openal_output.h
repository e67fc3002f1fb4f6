#pragma once

#include <AL/alc.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_output.h"

namespace gunsim {

class Log;

/// Renders the sound model's voices through OpenAL Soft: one buffer per sound,
/// made once and kept, and a fixed pool of sources that voices borrow. Placed
/// sounds are heard from where they play, relative to the listener, and
/// reverberate in the room through the effects extension where the device has
/// it. A stopped voice fades out over one mix of the device instead of being
/// cut. Every call returns at once; the device mixes on its own thread. One at
/// a time per process (it makes its context current).
class OpenAlOutput final : public AudioOutput {
 public:
  /// Sources in the pool: voices sounding at once. A voice started with all
  /// of them busy takes the one of the oldest voice.
  static constexpr std::size_t kVoices = 32;
  /// Units from the listener within which a placed sound is heard at its full
  /// level; beyond, it falls off by half the inverse of the distance.
  static constexpr float kFullLevelWithin = 2.0f;
  static constexpr float kRolloff = 0.5f;
  /// Seconds of the device's clock that a fading voice keeps its source: a few
  /// mixes, so that the fade has run out before the source is stopped.
  static constexpr double kFadeHold = 0.1;

  /// Opens the default device, or returns null when none opens.
  static std::unique_ptr<OpenAlOutput> open();
  /// A device that mixes only when `render` asks, into stereo floats at
  /// `sampleRate` samples a second (tests, offline mixes), or null.
  static std::unique_ptr<OpenAlOutput> openLoopback(int sampleRate);
  ~OpenAlOutput() override;
  OpenAlOutput(const OpenAlOutput&) = delete;
  OpenAlOutput& operator=(const OpenAlOutput&) = delete;

  void prepare(const Sound& sound) override;
  void start(std::uint64_t voice, const Sound& sound, float pitch, float volume,
             bool loop) override;
  void stop(std::uint64_t voice) override;
  void setPaused(bool paused) override;
  void place(std::uint64_t voice, const glm::vec3& position) override;
  void listen(const glm::vec3& position, const glm::quat& rotation) override;
  void setRoom(const Room* room) override;

  /// Mixes the next `stereo.size() / 2` frames (left, right) of a loopback
  /// device; does nothing on a device that mixes by itself.
  void render(std::span<float> stereo);

  /// Stops or restarts the device's mixing altogether, where the device can
  /// (ALC_SOFT_pause_device): a game in the background keeps no sound thread
  /// busy. Whether the device is paused now.
  bool pauseDevice(bool paused);
  [[nodiscard]] bool devicePaused() const { return devicePaused_; }

  /// What the device does with one voice, for tests and diagnostics.
  struct VoiceState {
    bool sounding = false;  ///< the device is playing it now
    bool paused = false;
    bool looping = false;
    bool placed = false;  ///< heard from its position (else centred)
    float pitch = 1.0f;
    float gain = 1.0f;
    glm::vec3 position{0.0f};
  };
  /// The state of a voice that holds a source, or nothing once it is stopped
  /// or its source was taken.
  [[nodiscard]] std::optional<VoiceState> voice(std::uint64_t voice) const;
  /// Buffers made so far: one per distinct sound.
  [[nodiscard]] std::size_t buffers() const { return buffers_.size(); }
  /// Sources still fading out after their voice stopped.
  [[nodiscard]] std::size_t fading() const;
  /// Whether the device reverberates rooms (it has the effects extension).
  [[nodiscard]] bool hasRoomEffects() const { return effectSlot_ != 0; }
  /// OpenAL errors met so far; each dropped the call that met it.
  [[nodiscard]] int errors() const { return errors_; }
  [[nodiscard]] std::string deviceName() const;

 private:
  struct Slot {
    unsigned source = 0;
    std::uint64_t voice = 0;                    ///< 0 when free or fading
    std::uint64_t order = 0;                    ///< when it was taken, to find the oldest
    bool waiting = false;                       ///< started while paused: plays on resume
    std::optional<std::int64_t> fadingSince{};  ///< device clock, ns, once stopped
  };
  struct Effects;

  OpenAlOutput(ALCdevice* device, ALCcontext* context, bool loopback);
  static std::unique_ptr<OpenAlOutput> make(ALCdevice* device, const ALCint* attributes,
                                            bool loopback);
  unsigned bufferFor(const Sound& sound);
  Slot& freeSlot();
  Slot* find(std::uint64_t voice);
  const Slot* find(std::uint64_t voice) const;
  void release(Slot& slot);
  void releaseFinishedFades();
  [[nodiscard]] std::int64_t clock() const;
  bool failed();

  ALCdevice* device_;
  ALCcontext* context_;
  bool loopback_;
  std::unique_ptr<Effects> effects_;
  unsigned effect_ = 0;
  unsigned effectSlot_ = 0;
  std::vector<Slot> slots_;
  std::unordered_map<const Sound*, unsigned> buffers_;
  std::uint64_t taken_ = 0;
  std::uint64_t placedVoice_ = 0;  ///< a voice placed before its start, and where
  glm::vec3 placedAt_{0.0f};
  glm::vec3 listener_{0.0f};
  bool paused_ = false;
  bool devicePaused_ = false;
  int errors_ = 0;
};

/// The game's sound output: OpenAL on the default device, or, where none
/// opens (no sound card), the null output after one log line.
std::unique_ptr<AudioOutput> openAudioOutput(Log& log);

}  // namespace gunsim
