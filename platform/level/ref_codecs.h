#pragma once

#include <type_traits>

#include "platform/anim/anim_clip.h"
#include "platform/audio/sound.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/template.h"
#include "platform/level/codec.h"

namespace gunsim {

/// A scene object: its path in the file, or null.
template <>
struct Codec<Ref<Object>> {
  static Ref<Object> read(const Json& j, const LoadContext& ctx) {
    if (j.is_null()) return nullptr;
    codec_detail::expect(j.is_string(), "an object path or null");
    return &ctx.object(j.get<std::string>());
  }
  static Json write(const Ref<Object>& o) { return o ? Json(o->path()) : Json(nullptr); }
};

/// A component on another object: the path of the object that carries it.
template <class T>
struct Codec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static Ref<T> read(const Json& j, const LoadContext& ctx) {
    if (j.is_null()) return nullptr;
    codec_detail::expect(j.is_string(), "an object path or null");
    Object& o = ctx.object(j.get<std::string>());
    T* found = o.get<T>();
    if (found == nullptr) {
      throw LevelError("object '" + j.get<std::string>() + "' has no " + T::kKind);
    }
    return found;
  }
  static Json write(const Ref<T>& c) { return c ? Json(c->object().path()) : Json(nullptr); }
};

/// A template: its name, or null.
template <>
struct Codec<const Template*> {
  static const Template* read(const Json& j, const LoadContext& ctx) {
    if (j.is_null()) return nullptr;
    codec_detail::expect(j.is_string(), "a template name or null");
    return &ctx.templ(j.get<std::string>());
  }
  static Json write(const Template* t) { return t == nullptr ? Json(nullptr) : Json(t->name()); }
};

/// An animation clip: its name, or null.
template <>
struct Codec<const AnimClip*> {
  static const AnimClip* read(const Json& j, const LoadContext& ctx) {
    if (j.is_null()) return nullptr;
    codec_detail::expect(j.is_string(), "a clip name or null");
    return &ctx.clip(j.get<std::string>());
  }
  static Json write(const AnimClip* c) { return c == nullptr ? Json(nullptr) : Json(c->name); }
};

/// A sound clip: its name, or null.
template <>
struct Codec<const Sound*> {
  static const Sound* read(const Json& j, const LoadContext& ctx) {
    if (j.is_null()) return nullptr;
    codec_detail::expect(j.is_string(), "a sound name or null");
    return &ctx.sound(j.get<std::string>());
  }
  static Json write(const Sound* s) { return s == nullptr ? Json(nullptr) : Json(s->name); }
};

}  // namespace gunsim
