#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/audio/sound_layer.h"

namespace gunsim {

/// Seconds one sounding of `layer` lasts: its duration, or the time its decay
/// (a ring's: its longest partial's) takes to reach -80 dB.
float layerSeconds(const SoundLayer& layer);

/// `layerSeconds` in samples at `sampleRate`.
std::size_t layerSamples(const SoundLayer& layer, float sampleRate);

/// Writes one sounding of a noise, thump, click or ring layer into `out`, from
/// its start, at full gain before `layer.gain`. `seed` picks the noise.
void renderLayer(const SoundLayer& layer, std::uint64_t seed, float sampleRate,
                 std::span<float> out);

/// Adds the reverberation of what `mix` holds so far (a tail layer).
void addTail(const SoundLayer& tail, float sampleRate, std::span<float> mix);

}  // namespace gunsim
