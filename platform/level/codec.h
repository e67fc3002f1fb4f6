#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/level/load_context.h"

namespace gunsim {

class Component;
class Object;

using Json = nlohmann::json;

/// How one field type is read from level data and written to the state dump.
/// Specialise it beside a record type to make lists of that record loadable.
template <class V, class Enable = void>
struct Codec;

/// The objects of one build of a template in the order they were made, the
/// root first: where a kept reference finds its target in another build.
using TreeObjects = std::vector<Object*>;

/// How a prepared template keeps a field's value between builds: a plain value
/// as it is; a reference (specialised beside its Codec) as the place of its
/// target in the tree. A record that holds references specialises it too.
template <class V, class Enable = void>
struct Kept {
  using Form = V;
  static const V& keep(const V& v, const TreeObjects&) { return v; }
  static const V& give(const Form& f, const TreeObjects&) { return f; }
};

namespace codec_detail {
inline void expect(bool ok, const char* what) {
  if (!ok) throw LevelError(std::string("expected ") + what);
}

/// A JSON number as a float, refused where a float cannot hold it.
inline float toFloat(const Json& j) {
  const double v = j.get<double>();
  expect(std::abs(v) <= std::numeric_limits<float>::max(), "a number within float range");
  return static_cast<float>(v);
}
}  // namespace codec_detail

template <>
struct Codec<bool> {
  static bool read(const Json& j, const LoadContext&) {
    codec_detail::expect(j.is_boolean(), "true or false");
    return j.get<bool>();
  }
  static Json write(bool v) { return v; }
};

template <>
struct Codec<std::int32_t> {
  static std::int32_t read(const Json& j, const LoadContext&) {
    codec_detail::expect(j.is_number_integer(), "an integer");
    // Unsigned values past INT64_MAX would wrap when read as signed.
    const bool fits = j.is_number_unsigned() ? j.get<std::uint64_t>() <= INT32_MAX
                                             : j.get<std::int64_t>() >= INT32_MIN &&
                                                   j.get<std::int64_t>() <= INT32_MAX;
    codec_detail::expect(fits, "a 32-bit integer");
    return static_cast<std::int32_t>(j.get<std::int64_t>());
  }
  static Json write(std::int32_t v) { return v; }
};

template <>
struct Codec<float> {
  static float read(const Json& j, const LoadContext&) {
    codec_detail::expect(j.is_number(), "a number");
    return codec_detail::toFloat(j);
  }
  static Json write(float v) { return v; }
};

template <>
struct Codec<std::string> {
  static std::string read(const Json& j, const LoadContext&) {
    codec_detail::expect(j.is_string(), "a text");
    return j.get<std::string>();
  }
  static Json write(const std::string& v) { return v; }
};

template <>
struct Codec<glm::vec3> {
  static glm::vec3 read(const Json& j, const LoadContext&) {
    codec_detail::expect(
        j.is_array() && j.size() == 3 && j[0].is_number() && j[1].is_number() && j[2].is_number(),
        "[x, y, z]");
    using codec_detail::toFloat;
    return {toFloat(j[0]), toFloat(j[1]), toFloat(j[2])};
  }
  static Json write(const glm::vec3& v) { return Json::array({v.x, v.y, v.z}); }
};

template <>
struct Codec<glm::vec2> {
  static glm::vec2 read(const Json& j, const LoadContext&) {
    codec_detail::expect(j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number(),
                         "[x, y]");
    return {codec_detail::toFloat(j[0]), codec_detail::toFloat(j[1])};
  }
  static Json write(const glm::vec2& v) { return Json::array({v.x, v.y}); }
};

/// A colour: [r, g, b] or [r, g, b, a], each 0..1.
template <>
struct Codec<glm::vec4> {
  static glm::vec4 read(const Json& j, const LoadContext&) {
    codec_detail::expect(j.is_array() && (j.size() == 3 || j.size() == 4),
                         "[r, g, b] or [r, g, b, a]");
    for (const auto& e : j) codec_detail::expect(e.is_number(), "[r, g, b] or [r, g, b, a]");
    using codec_detail::toFloat;
    return {toFloat(j[0]), toFloat(j[1]), toFloat(j[2]), j.size() == 4 ? toFloat(j[3]) : 1.0f};
  }
  static Json write(const glm::vec4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
};

template <class V>
struct Codec<std::vector<V>> {
  static std::vector<V> read(const Json& j, const LoadContext& ctx) {
    codec_detail::expect(j.is_array(), "a list");
    std::vector<V> out;
    out.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      try {
        out.push_back(Codec<V>::read(j[i], ctx));
      } catch (const LevelError& e) {
        throw LevelError("[" + std::to_string(i) + "]: " + e.what());
      }
    }
    return out;
  }
  static Json write(const std::vector<V>& v) {
    Json out = Json::array();
    for (const auto& e : v) out.push_back(Codec<V>::write(e));
    return out;
  }
};

/// A list keeps each element its own way.
template <class V>
struct Kept<std::vector<V>> {
  using Form = std::vector<typename Kept<V>::Form>;
  static Form keep(const std::vector<V>& v, const TreeObjects& tree) {
    Form out;
    out.reserve(v.size());
    for (const auto& e : v) out.push_back(Kept<V>::keep(e, tree));
    return out;
  }
  static std::vector<V> give(const Form& f, const TreeObjects& tree) {
    std::vector<V> out;
    out.reserve(f.size());
    for (const auto& e : f) out.push_back(Kept<V>::give(e, tree));
    return out;
  }
};

}  // namespace gunsim
