#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/audio_output.h"
#include "platform/core/game_time.h"

namespace gunsim {

class AudioSource;

/// Every audio source in the world, advanced once a frame, and the output
/// that renders their voices (silent unless one is set).
class AudioSystem {
 public:
  void add(AudioSource& source);
  void remove(AudioSource& source);
  void advance(Micros now);

  void setOutput(AudioOutput* output) { output_ = output == nullptr ? &silent_ : output; }
  [[nodiscard]] AudioOutput& output() { return *output_; }
  std::uint64_t nextVoice() { return ++voices_; }

 private:
  NullAudioOutput silent_;
  AudioOutput* output_ = &silent_;
  std::vector<AudioSource*> sources_;
  std::uint64_t voices_ = 0;
};

}  // namespace gunsim
