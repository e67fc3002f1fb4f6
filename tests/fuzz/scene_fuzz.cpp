// One scene file from the input, loaded with the shipped templates and clips:
// read, linked to its templates and built in the loader's trial world.

#include "platform/level/level_file_reader.h"
#include "tests/fuzz/level_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gunsim;
  static const fuzz::ShippedFolder folder;
  folder.loadWith("scenes/fuzzed.json", data, size, [](std::string file, const Json& json) {
    return readSceneFile(std::move(file), json, fuzz::gameKinds());
  });
  return 0;
}
