#pragma once

#include <string>

#include "platform/audio/sound.h"
#include "platform/level/codec.h"

namespace gunsim {

/// Makes a sound from its recipe in level data (assets/sounds/NAME.json; the
/// format is in assets/sounds/README.md). The same recipe always gives the same
/// samples. Throws LevelError with a reason when the recipe is malformed.
Sound makeSound(std::string name, const Json& recipe);

}  // namespace gunsim
