/*
 * Synthesises the samples of sound layers. `renderLayer` picks a generator by type, and each
 * generator shapes its raw signal with an `Envelope`; a ring sums partials that have one each.
 * Tails work differently: `renderLayer` leaves them silent, and `addTail` runs a mix that already
 * holds the other layers through parallel combs and then all-pass filters in series.
 * `layerSamples` gives the length a buffer needs to hold one whole sounding.
 */
#include "platform/audio/layer_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/audio/state_variable_filter.h"
#include "platform/audio/white_noise.h"

namespace gunsim {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// exp(-kSixtyDb) is -60 dB in amplitude.
constexpr float kSixtyDb = 6.907755f;
// Filters are retuned this often while a band sweeps.
constexpr std::size_t kRetuneEvery = 32;

/// Per-sample factor that falls 60 dB over `seconds`.
float fallPerSample(float seconds, float sampleRate) {
  // Over 0.5 s at 48000 samples a second the factor is applied 24000 times, and the product is
  // exp(-6.907755), or 0.001.
  return std::exp(-kSixtyDb / (seconds * sampleRate));
}

/// Linear attack, hold, then an exponential decay, one sample at a time.
class Envelope {
 public:
  Envelope(const SoundLayer& layer, float decay, float sampleRate)
      : attack_(layer.attack * sampleRate),
        holdEnd_(attack_ + layer.hold * sampleRate),
        fall_(fallPerSample(decay, sampleRate)) {}

  float next() {
    const float n = static_cast<float>(n_++);
    // The ramp skips both 0 and 1: an attack of 3 samples gives 0.25, 0.5 and 0.75 before the hold
    // starts at 1.
    if (n < attack_) return (n + 1.0f) / (attack_ + 1.0f);
    if (n < holdEnd_) return 1.0f;
    level_ *= fall_;
    return level_;
  }

 private:
  float attack_;
  float holdEnd_;
  float fall_;
  float level_ = 1.0f;
  std::size_t n_ = 0;
};

/// A sine by rotation: one multiply-add pair a sample, no sin() call.
class Rotor {
 public:
  Rotor(float freq, float phase, float sampleRate) {
    const double w = static_cast<double>(kTwoPi) * freq / sampleRate;
    c_ = std::cos(w);
    s_ = std::sin(w);
    x_ = std::cos(static_cast<double>(phase));
    y_ = std::sin(static_cast<double>(phase));
  }
  float next() {
    // Doubles keep the rounding error of repeated rotation small, as the point is never pulled
    // back to the unit circle.
    const double x = x_ * c_ - y_ * s_;
    y_ = x_ * s_ + y_ * c_;
    x_ = x;
    return static_cast<float>(y_);
  }

 private:
  double c_, s_, x_, y_;
};

void renderNoise(const SoundLayer& l, std::uint64_t seed, float rate, std::span<float> out) {
  WhiteNoise noise(seed);
  Envelope env(l, l.decay, rate);
  StateVariableFilter highPass, lowPass;
  const bool useLow = l.low > 20.0f || l.lowEnd > 20.0f;
  // A cutoff at or above 0.45 of the rate at both ends of the sweep (21600 Hz at 48000) leaves the
  // low-pass out.
  const bool useHigh = l.high < 0.45f * rate || l.highEnd < 0.45f * rate;
  const float span = static_cast<float>(std::max<std::size_t>(out.size(), 1));
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (i % kRetuneEvery == 0) {
      // Cutoffs glide geometrically, as the ear hears pitch.
      const float f = static_cast<float>(i) / span;
      if (useLow) highPass.tune(l.low * std::pow(l.lowEnd / l.low, f), l.resonance, rate);
      // Halfway through a sweep from 8000 to 2000 the cutoff is 8000 * 0.25^0.5 = 4000, not the
      // linear 5000.
      if (useHigh) lowPass.tune(l.high * std::pow(l.highEnd / l.high, f), l.resonance, rate);
    }
    float v = noise.next();
    if (useLow) v = highPass.highPass(v);
    if (useHigh) v = lowPass.lowPass(v);
    out[i] = v * env.next();
  }
}

void renderThump(const SoundLayer& l, float rate, std::span<float> out) {
  Envelope env(l, l.decay, rate);
  // After `drop` seconds 1/e of the extra pitch is left: a thump from 150 to 50 then stands near
  // 87 Hz.
  const float glide = std::exp(-1.0f / (l.drop * rate));
  float above = l.from - l.to;
  float phase = 0.0f;
  for (float& s : out) {
    s = std::sin(phase) * env.next();
    phase += kTwoPi * (l.to + above) / rate;
    // Wrapping keeps the phase small, where a float still resolves it finely.
    if (phase > kTwoPi) phase -= kTwoPi;
    above *= glide;
  }
}

void renderClick(const SoundLayer& l, std::uint64_t seed, float rate, std::span<float> out) {
  WhiteNoise noise(seed);
  Envelope env(l, l.decay, rate);
  Rotor tone(l.freq, 0.0f, rate);
  float previous = 0.0f;
  for (float& s : out) {
    // A first difference of the noise: the tick has no low end.
    const float n = noise.next();
    const float tick = 0.5f * (n - previous);
    previous = n;
    s = (tone.next() * (1.0f - l.noise) + tick * l.noise) * env.next();
  }
}

void renderRing(const SoundLayer& l, std::uint64_t seed, float rate, std::span<float> out) {
  std::fill(out.begin(), out.end(), 0.0f);
  WhiteNoise phases(seed);
  for (std::size_t p = 0; p < l.freqs.size(); ++p) {
    const float f = l.freqs[p];
    const float g = p < l.gains.size() ? l.gains[p] : 1.0f / static_cast<float>(p + 1);
    // Higher partials die sooner when `damping` is positive: with 0.5, a partial at four times the
    // first frequency gets half the decay.
    const float decay = l.decay * std::pow(l.freqs[0] / f, l.damping);
    Envelope env(l, decay, rate);
    Rotor partial(f, phases.next() * std::numbers::pi_v<float>, rate);
    for (float& s : out) s += g * partial.next() * env.next();
  }
}

/// A comb with a low-pass in its loop: the building block of the tail.
class DampedComb {
 public:
  DampedComb(std::size_t delay, float feedback, float damp)
      : line_(delay, 0.0f), feedback_(feedback), damp_(damp) {}
  float process(float in) {
    const float out = line_[pos_];
    // One-pole low-pass: a `damp` of 0 passes the echo unchanged, and nearer 1 each trip round the
    // loop loses more treble.
    store_ = out + damp_ * (store_ - out);
    line_[pos_] = in + store_ * feedback_;
    if (++pos_ == line_.size()) pos_ = 0;
    return out;
  }

 private:
  std::vector<float> line_;
  float feedback_;
  float damp_;
  float store_ = 0.0f;
  std::size_t pos_ = 0;
};

class AllPass {
 public:
  explicit AllPass(std::size_t delay) : line_(delay, 0.0f) {}
  float process(float in) {
    const float delayed = line_[pos_];
    const float out = delayed - kGain * in;
    line_[pos_] = in + kGain * delayed;
    if (++pos_ == line_.size()) pos_ = 0;
    return out;
  }

 private:
  static constexpr float kGain = 0.7f;
  std::vector<float> line_;
  std::size_t pos_ = 0;
};

std::size_t samplesOf(float seconds, float rate) {
  // At least one sample, since the delay lines read an element before they check for wrapping.
  return std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(seconds * rate)));
}

}  // namespace

float layerSeconds(const SoundLayer& l) {
  if (l.duration > 0.0f) return l.duration;
  float decay = l.decay;
  if (l.type == SoundLayer::Type::Ring) {
    for (float f : l.freqs) decay = std::max(decay, l.decay * std::pow(l.freqs[0] / f, l.damping));
  }
  // The level falls 60 dB in `decay` seconds, so 80 dB take 4/3 of that: attack 0.01 and decay 0.3
  // without hold give 0.41 s.
  return l.attack + l.hold + decay * (4.0f / 3.0f);
}

std::size_t layerSamples(const SoundLayer& l, float rate) {
  return samplesOf(layerSeconds(l), rate);
}

void renderLayer(const SoundLayer& l, std::uint64_t seed, float rate, std::span<float> out) {
  switch (l.type) {
    case SoundLayer::Type::Noise:
      renderNoise(l, seed, rate, out);
      break;
    case SoundLayer::Type::Thump:
      renderThump(l, rate, out);
      break;
    case SoundLayer::Type::Click:
      renderClick(l, seed, rate, out);
      break;
    case SoundLayer::Type::Ring:
      renderRing(l, seed, rate, out);
      break;
    case SoundLayer::Type::Tail:
      std::fill(out.begin(), out.end(), 0.0f);
      break;
  }
}

void addTail(const SoundLayer& tail, float rate, std::span<float> mix) {
  // Mutually prime comb lengths keep the echoes from lining up into a pitch.
  constexpr std::array<float, 4> kCombSeconds{0.0297f, 0.0371f, 0.0411f, 0.0437f};
  constexpr std::array<float, 2> kAllPassSeconds{0.0050f, 0.0017f};
  const float damp = std::exp(-kTwoPi * tail.tone / rate);
  std::vector<DampedComb> combs;
  for (float d : kCombSeconds) {
    // The gain per trip makes the loop fall 60 dB in `tail.decay` seconds: a 0.0297 s comb with a
    // 1.5 s decay feeds back 10^-0.0594, about 0.87.
    combs.emplace_back(samplesOf(d, rate), std::pow(10.0f, -3.0f * d / tail.decay), damp);
  }
  std::vector<AllPass> diffusers;
  for (float d : kAllPassSeconds) diffusers.emplace_back(samplesOf(d, rate));

  const std::size_t lag = static_cast<std::size_t>(std::lround(tail.delay * rate));
  // The combs read this copy, as `mix` is overwritten in the loop and would otherwise feed the
  // tail back into itself.
  const std::vector<float> dry(mix.begin(), mix.end());
  const float scale = tail.gain / static_cast<float>(combs.size());
  // A lag as long as the mix or longer adds nothing.
  for (std::size_t i = lag; i < mix.size(); ++i) {
    const float in = dry[i - lag];
    float wet = 0.0f;
    for (DampedComb& c : combs) wet += c.process(in);
    for (AllPass& a : diffusers) wet = a.process(wet);
    mix[i] += wet * scale;
  }
}

}  // namespace gunsim
