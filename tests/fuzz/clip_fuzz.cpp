// One clip file from the input, read as the loader reads it.

#include "platform/level/clip_reader.h"
#include "tests/fuzz/level_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gunsim;
  fuzz::readsAsJson(data, size, [](const Json& json) { return readClip("fuzzed", json); });
  return 0;
}
