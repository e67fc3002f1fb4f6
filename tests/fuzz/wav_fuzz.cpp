// The WAV reader on the input's bytes.

#include "platform/level/wav_reader.h"

#include "platform/level/load_context.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    (void)gunsim::readWav("fuzzed", std::vector<std::uint8_t>(data, data + size));
  } catch (const gunsim::LevelError&) {
  }
  return 0;
}
