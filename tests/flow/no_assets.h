#pragma once

#include <string_view>

#include "platform/level/load_context.h"

namespace gunsim::testing {

/// A load context with nothing in it, for codecs that read plain values.
class NoAssets final : public LoadContext {
 public:
  Object& object(std::string_view) const override { throw LevelError("no objects"); }
  const Template& templ(std::string_view) const override { throw LevelError("no templates"); }
  const AnimClip& clip(std::string_view) const override { throw LevelError("no clips"); }
  const Sound& sound(std::string_view) const override { throw LevelError("no sounds"); }
};

}  // namespace gunsim::testing
