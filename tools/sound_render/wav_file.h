#pragma once

#include <string>

#include "platform/audio/sound.h"

namespace gunsim {

/// Writes a sound as a 16-bit mono PCM WAV file; false when the file cannot be written.
bool writeWav(const Sound& sound, const std::string& path);

}  // namespace gunsim
