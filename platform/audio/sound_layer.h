#pragma once

#include <vector>

namespace gunsim {

/// One layer of a sound recipe, as read from assets/sounds/NAME.json. Times are
/// in seconds, frequencies in Hz, gains linear. assets/sounds/README.md says
/// what each field does and its default.
struct SoundLayer {
  enum class Type { Noise, Thump, Click, Ring, Tail };

  Type type = Type::Noise;
  std::vector<float> at{0.0f};  ///< start times; the layer sounds once at each
  float gain = 1.0f;
  float attack = 0.001f;  ///< linear rise to full level
  float hold = 0.0f;      ///< time at full level
  float decay = 0.1f;     ///< time to fall 60 dB (a tail: the reverberation time)
  float duration = 0.0f;  ///< cut after this long; 0 lets the decay reach -80 dB
  bool reverse = false;   ///< played backwards over the same span

  // Noise: band from `low` to `high`, moving to `lowEnd`/`highEnd` over the layer.
  float low = 20.0f;
  float high = 18'000.0f;
  float lowEnd = 20.0f;
  float highEnd = 18'000.0f;
  float resonance = 0.707f;  ///< Q of both band edges

  // Thump: a sine falling from `from` to `to`, two thirds of the way per `drop`.
  float from = 150.0f;
  float to = 50.0f;
  float drop = 0.03f;

  // Click: a resonance at `freq` struck with a share `noise` of broadband tick.
  float freq = 3'000.0f;
  float noise = 0.5f;

  // Ring: inharmonic partials; higher ones die sooner by (f0 / f) ^ damping.
  std::vector<float> freqs;
  std::vector<float> gains;
  float damping = 0.5f;

  // Tail: reverberation of the layers above it, darkened above `tone`,
  // starting `delay` after the dry sound.
  float tone = 4'000.0f;
  float delay = 0.01f;
};

}  // namespace gunsim
