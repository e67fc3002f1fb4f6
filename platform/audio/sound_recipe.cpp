#include "platform/audio/sound_recipe.h"

namespace gunsim {

Sound makeSound(std::string name, const Json& recipe) {
  Sound s;
  s.name = std::move(name);
  if (!recipe.is_object() || !recipe.contains("length") || !recipe["length"].is_number()) {
    throw LevelError("a sound recipe needs a \"length\" in seconds");
  }
  s.length = recipe["length"].get<float>();
  s.samples.assign(static_cast<std::size_t>(s.length * static_cast<float>(s.sampleRate)), 0);
  return s;
}

}  // namespace gunsim
