#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/level/codec.h"

namespace gunsim {

class ComponentType;
class LevelTemplate;
struct FieldInfo;

/// A component as a level file lays it out: its kind and the designer values
/// of its fields, kept as JSON until the objects they may point at exist.
struct ComponentPlan {
  const ComponentType* type = nullptr;
  std::vector<std::pair<const FieldInfo*, Json>> fields;
  std::string pointer;  ///< where it stands in its file
};

/// An object as a level file lays it out. What is left out keeps the value of
/// the template it starts from, or the engine's default.
struct ObjectPlan {
  std::optional<std::string> name;
  std::optional<std::string> tag;
  std::optional<bool> active;
  std::optional<int> layer;
  std::optional<glm::vec3> position;
  std::optional<glm::quat> rotation;
  std::optional<glm::vec3> scale;
  std::string templateName;             ///< "" when it starts empty
  const LevelTemplate* base = nullptr;  ///< the template of that name, once all are read
  std::vector<ComponentPlan> components;
  std::vector<ObjectPlan> children;
  std::string pointer;
};

/// One scene or template file: its name for messages and its objects (a
/// template has exactly one, its root).
struct LevelFile {
  std::string file;  ///< "scenes/MainMenu.json", relative to the asset directory
  std::vector<ObjectPlan> objects;
};

}  // namespace gunsim
