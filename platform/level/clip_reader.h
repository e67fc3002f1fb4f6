#pragma once

#include <string>

#include "platform/anim/anim_clip.h"
#include "platform/level/codec.h"

namespace gunsim {

/// Reads a clip file: {"length": s, "tracks": [{"target": path, "times": [..],
/// "positions": [[x,y,z]..], "rotations": [[x,y,z]..]}]}. Times rise within
/// [0, length]; positions and rotations, where given, have one entry per time.
/// Throws LevelError "<JSON pointer>: <reason>".
AnimClip readClip(std::string name, const Json& json);

}  // namespace gunsim
