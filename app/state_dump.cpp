#include "app/state_dump.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ostream>

#include <glm/gtc/quaternion.hpp>

#include "app/live_state.h"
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

OrderedJson vector(const glm::vec3& v) {
  OrderedJson j = {v.x, v.y, v.z};
  tidyFloats(j);
  return j;
}

// A thousandth of a degree is finer than any turn a test looks for, and keeps
// a level's [0, 90, 0] from reading back as 89.99999.
double roundedDegrees(float radians) {
  const double degrees = std::round(glm::degrees(static_cast<double>(radians)) * 1000.0) / 1000.0;
  return degrees == 0.0 ? 0.0 : degrees;
}

// The Euler angles of a turn, in degrees, in the order level data writes them
// (z about z first, then x, then y): the matrix is Ry·Rx·Rz.
OrderedJson eulerDegreesOf(const glm::quat& rotation) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));  // m[column][row]
  const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sinX);
  float y = 0.0f;
  float z = 0.0f;
  if (std::abs(sinX) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Facing straight up or down, y and z turn about one axis: y takes it all.
    y = std::atan2(-m[0][2], m[0][0]);
  }
  return {roundedDegrees(x), roundedDegrees(y), roundedDegrees(z)};
}

// Timed calls waiting to run, by operation name; operations with none are left out.
OrderedJson pendingCalls(const Component& component) {
  OrderedJson calls = OrderedJson::object();
  for (const OperationInfo& op : component.type().operations) {
    if (const int n = component.pendingCalls(op.name); n > 0) calls[op.name] = n;
  }
  return calls;
}

OrderedJson componentEntry(const Component& component) {
  OrderedJson entry = {{"kind", component.kind()},
                       {"fields", componentFields(component)},
                       {"pendingCalls", pendingCalls(component)}};
  if (OrderedJson live = liveState(component); !live.empty()) {
    tidyFloats(live);
    entry["live"] = std::move(live);
  }
  return entry;
}

}  // namespace

Json fieldValue(const FieldInfo& field, const Component& component) {
  Json value = field.dump(component);
  tidyFloats(value);
  return value;
}

std::optional<Json> liveValue(const Component& component, std::string_view name) {
  const OrderedJson live = liveState(component);
  const auto at = live.find(std::string(name));
  if (at == live.end()) return std::nullopt;
  Json value = Json(*at);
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
    OrderedJson components = OrderedJson::array();
    for (const auto& c : o.components()) components.push_back(componentEntry(*c));
    objects.push_back({{"path", o.path()},
                       {"name", o.name()},
                       {"tag", o.tag()},
                       {"active", o.activeInScene()},
                       {"position", vector(o.position())},
                       {"rotation", eulerDegreesOf(o.rotation())},
                       {"scale", vector(o.localScale())},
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
