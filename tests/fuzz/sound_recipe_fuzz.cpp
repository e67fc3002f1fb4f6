// One sound recipe from the input, made into samples as the loader does.

#include "platform/audio/sound_recipe.h"
#include "tests/fuzz/level_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gunsim;
  fuzz::readsAsJson(data, size, [](const Json& json) { return makeSound("fuzzed", json); });
  return 0;
}
