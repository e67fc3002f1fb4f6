#pragma once

#include <AL/alc.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_output.h"

namespace gunsim {

class Log;

/// Renders the sound model's voices through OpenAL Soft: one buffer per sound,
/// made once and kept, and a fixed pool of sources that voices borrow. Every
/// call returns at once; the device mixes on its own thread. One at a time
/// per process (it makes its context current).
class OpenAlOutput final : public AudioOutput {
 public:
  /// Sources in the pool: voices sounding at once. A voice started with all
  /// of them busy takes the one of the oldest voice.
  static constexpr std::size_t kVoices = 32;

  /// Opens the default device, or returns null when none opens.
  static std::unique_ptr<OpenAlOutput> open();
  ~OpenAlOutput() override;
  OpenAlOutput(const OpenAlOutput&) = delete;
  OpenAlOutput& operator=(const OpenAlOutput&) = delete;

  void prepare(const Sound& sound) override;
  void start(std::uint64_t voice, const Sound& sound, float pitch, float volume,
             bool loop) override;
  void stop(std::uint64_t voice) override;
  void setPaused(bool paused) override;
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
    float pitch = 1.0f;
    float gain = 1.0f;
  };
  /// The state of a voice that holds a source, or nothing once it is stopped
  /// or its source was taken.
  [[nodiscard]] std::optional<VoiceState> voice(std::uint64_t voice) const;
  /// Buffers made so far: one per distinct sound.
  [[nodiscard]] std::size_t buffers() const { return buffers_.size(); }
  /// OpenAL errors met so far; each dropped the call that met it.
  [[nodiscard]] int errors() const { return errors_; }
  [[nodiscard]] std::string deviceName() const;

 private:
  struct Slot {
    unsigned source = 0;
    std::uint64_t voice = 0;  ///< 0 when free
    std::uint64_t order = 0;  ///< when it was taken, to find the oldest
    bool waiting = false;     ///< started while paused: plays on resume
  };

  OpenAlOutput(ALCdevice* device, ALCcontext* context);
  unsigned bufferFor(const Sound& sound);
  Slot& freeSlot();
  Slot* find(std::uint64_t voice);
  const Slot* find(std::uint64_t voice) const;
  void release(Slot& slot);
  bool failed();

  ALCdevice* device_;
  ALCcontext* context_;
  std::vector<Slot> slots_;
  std::unordered_map<const Sound*, unsigned> buffers_;
  std::uint64_t taken_ = 0;
  bool paused_ = false;
  bool devicePaused_ = false;
  int errors_ = 0;
};

/// The game's sound output: OpenAL on the default device, or, where none
/// opens (no sound card), the null output after one log line.
std::unique_ptr<AudioOutput> openAudioOutput(Log& log);

}  // namespace gunsim
