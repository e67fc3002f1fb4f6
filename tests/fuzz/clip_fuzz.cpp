// One clip file from the input, read as the loader reads it. Malformed JSON
// is the parser's business; everything after it is the clip reader's.

#include "platform/level/clip_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const gunsim::Json json = gunsim::Json::parse(data, data + size, nullptr, false);
  if (json.is_discarded()) return 0;
  try {
    (void)gunsim::readClip("fuzzed", json);
  } catch (const gunsim::LevelError&) {
  } catch (const gunsim::Json::exception&) {
    // The loader turns these into a refusal naming the file.
  }
  return 0;
}
