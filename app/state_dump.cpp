#include "app/state_dump.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ostream>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/level/component_type.h"

namespace gunsim {

using OrderedJson = nlohmann::ordered_json;

namespace {

// Every number a codec writes as a fraction holds a float.
double shortestFloat(double value) {
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text - 1, static_cast<float>(value));
  if (ec != std::errc{}) return value;
  *end = '\0';
  return std::strtod(text, nullptr);
}

template <class J>
void tidyFloats(J& j) {
  if (j.is_number_float()) {
    j = shortestFloat(j.template get<double>());
  } else if (j.is_structured()) {
    for (auto& e : j) tidyFloats(e);
  }
}

}  // namespace

Json fieldValue(const FieldInfo& field, const Component& component) {
  Json value = field.dump(component);
  tidyFloats(value);
  return value;
}

OrderedJson componentFields(const Component& component) {
  OrderedJson fields = OrderedJson::object();
  for (const FieldInfo& f : component.type().fields) {
    fields[f.name] = OrderedJson(fieldValue(f, component));
  }
  return fields;
}

OrderedJson stateDump(World& world) {
  OrderedJson dump;
  dump["time"] = world.time();
  dump["frame"] = world.frame();
  dump["scene"] = world.sceneName();

  OrderedJson prefs = OrderedJson::object();
  for (const auto& [key, value] : world.prefs().all()) prefs[key] = value;
  dump["prefs"] = std::move(prefs);
  dump["log"] = world.log().lines();

  OrderedJson objects = OrderedJson::array();
  world.forEachObject([&objects](Object& o) {
    const glm::vec3 p = o.position();
    OrderedJson position = {p.x, p.y, p.z};
    tidyFloats(position);
    OrderedJson components = OrderedJson::array();
    for (const auto& c : o.components()) {
      components.push_back({{"kind", c->kind()}, {"fields", componentFields(*c)}});
    }
    objects.push_back({{"path", o.path()},
                       {"name", o.name()},
                       {"tag", o.tag()},
                       {"active", o.activeInScene()},
                       {"position", std::move(position)},
                       {"components", std::move(components)}});
  });
  dump["objects"] = std::move(objects);
  return dump;
}

std::string writeStateDump(World& world, const std::string& target, std::ostream& out) {
  const std::string text =
      stateDump(world).dump(2, ' ', false, OrderedJson::error_handler_t::replace) + "\n";
  if (target == "-") {
    out << text << std::flush;
    return {};
  }
  std::ofstream file(target, std::ios::trunc);
  if (file) file << text;
  if (file) file.close();
  if (!file) return target + ": cannot write the dump (" + std::strerror(errno) + ")";
  return {};
}

}  // namespace gunsim
