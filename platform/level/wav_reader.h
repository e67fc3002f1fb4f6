#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/sound.h"

namespace gunsim {

/// Reads a WAV file's bytes: 16-bit PCM, mono or stereo (mixed down to mono),
/// any sample rate. Throws LevelError with a reason for anything else.
Sound readWav(std::string name, const std::vector<std::uint8_t>& bytes);

}  // namespace gunsim
