#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/anim_clip.h"
#include "platform/audio/sound.h"
#include "platform/level/level_template.h"
#include "platform/level/object_plan.h"

namespace gunsim {

class Object;
class World;

/// Everything Assets holds. It never moves once made, so that templates and
/// scene builders can keep pointing at it.
class AssetStore {
 public:
  std::map<std::string, LevelFile, std::less<>> scenes;
  std::map<std::string, std::unique_ptr<LevelTemplate>, std::less<>> templates;
  std::map<std::string, AnimClip, std::less<>> clips;
  std::map<std::string, Sound, std::less<>> sounds;

  /// Lookups by name for fields; each throws LevelError for an unknown name.
  [[nodiscard]] const Template& templ(std::string_view name) const;
  [[nodiscard]] const AnimClip& clip(std::string_view name) const;
  [[nodiscard]] const Sound& sound(std::string_view name) const;

  /// The top-level objects of a scene, detached, fields set.
  [[nodiscard]] std::vector<std::unique_ptr<Object>> buildScene(std::string_view name,
                                                                World& world) const;
};

}  // namespace gunsim
