#pragma once

#include <cmath>
#include <numbers>

namespace gunsim {

/// A two-pole state-variable filter (trapezoidal form): stable while its
/// cutoff moves, so band sweeps can retune it every few samples.
class StateVariableFilter {
 public:
  /// Sets the cutoff in Hz (kept below Nyquist) and the resonance Q (> 0).
  void tune(float cutoff, float q, float sampleRate) {
    const float limit = 0.49f * sampleRate;
    const float fc = cutoff < limit ? cutoff : limit;
    const float g = std::tan(std::numbers::pi_v<float> * fc / sampleRate);
    k_ = 1.0f / q;
    a1_ = 1.0f / (1.0f + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }

  /// Filters one sample and returns the low-pass output.
  float lowPass(float in) {
    step(in);
    return low_;
  }
  /// Filters one sample and returns the high-pass output.
  float highPass(float in) {
    step(in);
    return in - k_ * band_ - low_;
  }

 private:
  void step(float in) {
    const float v3 = in - s2_;
    band_ = a1_ * s1_ + a2_ * v3;
    low_ = s2_ + a2_ * s1_ + a3_ * v3;
    s1_ = 2.0f * band_ - s1_;
    s2_ = 2.0f * low_ - s2_;
  }

  float k_ = 1.0f, a1_ = 0.0f, a2_ = 0.0f, a3_ = 0.0f;
  float s1_ = 0.0f, s2_ = 0.0f, band_ = 0.0f, low_ = 0.0f;
};

}  // namespace gunsim
