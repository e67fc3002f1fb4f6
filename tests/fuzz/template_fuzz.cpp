// One template file from the input, loaded with the shipped templates and
// clips: read, linked to the templates it starts from and built once.

#include "platform/level/level_file_reader.h"
#include "tests/fuzz/level_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gunsim;
  static const fuzz::ShippedFolder folder;
  folder.loadWith("templates/fuzzed.json", data, size, [](std::string file, const Json& json) {
    return readTemplateFile(std::move(file), "fuzzed", json, fuzz::gameKinds());
  });
  return 0;
}
