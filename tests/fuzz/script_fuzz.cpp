// The headless script parser on the input's text.

#include "app/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    (void)gunsim::parseScript(std::string_view(reinterpret_cast<const char*>(data), size),
                              "fuzzed");
  } catch (const gunsim::ScriptError&) {
  }
  return 0;
}
