#pragma once

#include <string>

#include "platform/level/codec.h"
#include "platform/level/object_plan.h"

namespace gunsim {

class Kinds;

/// Reads a scene file, {"objects": [...]}, into its layout, checking every
/// key, component kind and field name. Values are checked when built.
/// Throws LevelError "<JSON pointer>: <reason>".
LevelFile readSceneFile(std::string file, const Json& json, const Kinds& kinds);

/// Reads a template file, one object; its root is named `name` unless the
/// file names it.
LevelFile readTemplateFile(std::string file, const std::string& name, const Json& json,
                           const Kinds& kinds);

}  // namespace gunsim
