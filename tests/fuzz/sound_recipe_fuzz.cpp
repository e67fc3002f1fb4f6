// One sound recipe from the input, made into samples as the loader does.

#include "platform/audio/sound_recipe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const gunsim::Json json = gunsim::Json::parse(data, data + size, nullptr, false);
  if (json.is_discarded()) return 0;
  try {
    (void)gunsim::makeSound("fuzzed", json);
  } catch (const gunsim::LevelError&) {
  } catch (const gunsim::Json::exception&) {
    // The loader turns these into a refusal naming the file.
  }
  return 0;
}
