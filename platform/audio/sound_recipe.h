#pragma once

#include <string>

#include "platform/audio/sound.h"
#include "platform/audio/sound_categories.h"
#include "platform/level/codec.h"

namespace gunsim {

/// Makes a sound from its recipe in level data (assets/sounds/NAME.json; the
/// format is in assets/sounds/README.md). The same recipe always gives the same
/// samples. A recipe that names a `category` takes its peak and placing from
/// `categories`. Throws LevelError with a reason when the recipe is malformed
/// or names a category that `categories` does not have.
Sound makeSound(std::string name, const Json& recipe, const SoundCategories& categories = {});

/// Reads and checks a recipe as `makeSound` does, refusing the same, but
/// leaves its samples to be made the first time they are wanted
/// (`Sound::pcm`): a run that plays nothing aloud never makes them. Its
/// length and everything else are known at once.
Sound readSound(std::string name, const Json& recipe, const SoundCategories& categories = {});

}  // namespace gunsim
