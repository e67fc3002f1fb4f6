/*
 * Checks parsed scene and template JSON and turns it into trees of ObjectPlan and ComponentPlan.
 * An object's own settings are decoded here, while a component's field values are only matched to
 * their FieldInfo and passed on undecoded. A JSON pointer grows with each step down through
 * objects, components and children, and bad data is refused with it, so the first fault ends the
 * read with a LevelError naming its place.
 */
#include "platform/level/level_file_reader.h"

#include <array>
#include <string_view>

#include "platform/core/euler.h"
#include "platform/level/kinds.h"
#include "platform/level/level_pointer.h"

namespace gunsim {

namespace {

// Used only for the message about an unknown key: a new key needs a branch in readObject as well.
constexpr std::array<std::string_view, 10> kObjectKeys{
    "name",     "tag",   "active",   "layer",      "position",
    "rotation", "scale", "template", "components", "children"};

// A Codec's error says what was expected but not where, so it is caught and thrown again with the
// place in front, as in "/objects/0/position: expected [x, y, z]". No return follows the catch
// because refuse never returns.
template <class V>
V readValue(const Json& j, const std::string& pointer) {
  try {
    return Codec<V>::read(j, NoLookups{});
  } catch (const LevelError& e) {
    refuse(pointer, e.what());
  }
}

template <std::size_t N>
std::string joined(const std::array<std::string_view, N>& names) {
  std::string out;
  for (auto n : names) out += (out.empty() ? "" : ", ") + std::string(n);
  return out;
}

std::string fieldNames(const ComponentType& type) {
  std::string out;
  for (const auto& f : type.fields) {
    // Internal fields are left out, since a file that named one would be refused too.
    if (f.designer) out += (out.empty() ? "" : ", ") + f.name;
  }
  return out.empty() ? "none" : out;
}

std::string readName(const Json& j, const std::string& pointer) {
  auto name = readValue<std::string>(j, pointer);
  if (name.empty() || name == "." || name.find('/') != std::string::npos) {
    refuse(pointer, "a name is not empty, not \".\" and holds no '/'");
  }
  return name;
}

ComponentPlan readComponent(const Json& j, const std::string& pointer, const Kinds& kinds) {
  if (!j.is_object() || !j.contains("kind")) {
    refuse(pointer, R"(expected a component, {"kind": "...", "fields": {...}})");
  }
  ComponentPlan c;
  c.pointer = pointer;
  // Keys are checked before the kind is looked up, so a misspelt key is reported even when the
  // kind is unknown as well.
  for (const auto& [key, value] : j.items()) {
    if (key != "kind" && key != "fields") {
      refuse(pointerTo(pointer, key), "unknown key '" + key + "'; a component has kind, fields");
    }
  }
  const std::string kindPointer = pointerTo(pointer, "kind");
  const auto kind = readValue<std::string>(j["kind"], kindPointer);
  c.type = kinds.find(kind);
  if (c.type == nullptr) refuse(kindPointer, "unknown component kind '" + kind + "'");
  // Without fields the component keeps the values its constructor gives it.
  if (!j.contains("fields")) return c;

  const std::string fieldsPointer = pointerTo(pointer, "fields");
  const Json& fields = j["fields"];
  if (!fields.is_object()) refuse(fieldsPointer, R"(expected the fields, {"name": value, ...})");
  for (const auto& [name, value] : fields.items()) {
    const FieldInfo* f = c.type->field(name);
    const std::string fieldPointer = pointerTo(fieldsPointer, name);
    if (f == nullptr) {
      refuse(fieldPointer,
             kind + " has no field '" + name + "' (its fields: " + fieldNames(*c.type) + ")");
    }
    if (!f->designer) {
      refuse(fieldPointer, "'" + name + "' is internal to " + kind + ": level data cannot set it");
    }
    // The plan points into the fields vector of a type that Kinds owns, so the Kinds must outlive
    // the plan and the type must gain no fields after it is described.
    c.fields.emplace_back(f, value);
  }
  return c;
}

// Each key fills its own member of the plan and an absent key leaves that member as it was, so the
// order of keys does not matter. Children recurse once per level; parseLevelJson bounds that depth
// by refusing input nested past kDeepestNesting.
ObjectPlan readObject(const Json& j, const std::string& pointer, const Kinds& kinds,
                      bool needsName = true) {
  if (!j.is_object()) refuse(pointer, R"(expected an object, {"name": "...", ...})");
  ObjectPlan o;
  o.pointer = pointer;
  for (const auto& [key, value] : j.items()) {
    const std::string p = pointerTo(pointer, key);
    if (key == "name") {
      o.name = readName(value, p);
    } else if (key == "tag") {
      o.tag = readValue<std::string>(value, p);
    } else if (key == "active") {
      o.active = readValue<bool>(value, p);
    } else if (key == "layer") {
      o.layer = readValue<std::int32_t>(value, p);
    } else if (key == "position") {
      o.position = readValue<glm::vec3>(value, p);
    } else if (key == "rotation") {
      o.rotation = eulerDegrees(readValue<glm::vec3>(value, p));
    } else if (key == "scale") {
      o.scale = readValue<glm::vec3>(value, p);
    } else if (key == "template") {
      o.templateName = readValue<std::string>(value, p);
      if (o.templateName.empty()) refuse(p, "expected a template name");
    } else if (key == "components") {
      if (!value.is_array()) refuse(p, "expected a list of components");
      for (std::size_t i = 0; i < value.size(); ++i) {
        o.components.push_back(readComponent(value[i], pointerTo(p, i), kinds));
      }
    } else if (key == "children") {
      if (!value.is_array()) refuse(p, "expected a list of objects");
      for (std::size_t i = 0; i < value.size(); ++i) {
        o.children.push_back(readObject(value[i], pointerTo(p, i), kinds));
      }
    } else {
      refuse(p, "unknown key '" + key + "'; an object has " + joined(kObjectKeys));
    }
  }
  // Checked after the loop because either key may come first. An object that starts from a
  // template may go without a name.
  if (needsName && !o.name && o.templateName.empty()) refuse(pointer, "an object needs a \"name\"");
  return o;
}

}  // namespace

LevelFile readSceneFile(std::string file, const Json& json, const Kinds& kinds) {
  LevelFile out{std::move(file), {}};
  if (!json.is_object() || !json.contains("objects")) {
    // The empty pointer stands for the whole file, so the message carries no place in front.
    refuse("", R"(a scene is {"objects": [...]})");
  }
  for (const auto& [key, value] : json.items()) {
    if (key != "objects")
      refuse(pointerTo("", key), "unknown key '" + key + "'; a scene has objects");
  }
  // Reading a missing key from const JSON is undefined behaviour in the library, so the contains
  // check above has to come first.
  const Json& objects = json["objects"];
  if (!objects.is_array()) refuse("/objects", "expected a list of objects");
  for (std::size_t i = 0; i < objects.size(); ++i) {
    out.objects.push_back(readObject(objects[i], pointerTo("/objects", i), kinds));
  }
  return out;
}

LevelFile readTemplateFile(std::string file, const std::string& name, const Json& json,
                           const Kinds& kinds) {
  LevelFile out{std::move(file), {}};
  // The root may lack a name here, even without a template to start from, because the next line
  // supplies one; its children still need theirs.
  ObjectPlan root = readObject(json, "", kinds, false);
  if (!root.name) root.name = name;
  // A template's layout holds exactly one object. LevelTemplate::root() takes the front of the
  // list and relies on this.
  out.objects.push_back(std::move(root));
  return out;
}

}  // namespace gunsim
