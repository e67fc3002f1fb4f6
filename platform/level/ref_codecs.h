#pragma once

#include <algorithm>
#include <stdexcept>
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

namespace codec_detail {
/// The place of `o` in `tree`; a template's references stay within its tree.
inline int placeIn(const TreeObjects& tree, const Object& o) {
  for (std::size_t i = 0; i < tree.size(); ++i) {
    if (tree[i] == &o) return static_cast<int>(i);
  }
  throw std::logic_error("a template's reference to '" + o.path() + "' leaves its tree");
}

/// The place of `c` among its object's components.
inline std::size_t placeOn(const Component& c) {
  const auto& on = c.object().components();
  const auto at = std::find_if(on.begin(), on.end(), [&](const auto& k) { return k.get() == &c; });
  return static_cast<std::size_t>(at - on.begin());
}
}  // namespace codec_detail

/// An object of the tree, kept as its place in the order objects are made.
template <>
struct Kept<Ref<Object>> {
  using Form = int;  ///< -1 for none
  static Form keep(const Ref<Object>& o, const TreeObjects& tree) {
    return o ? codec_detail::placeIn(tree, *o) : -1;
  }
  static Ref<Object> give(Form f, const TreeObjects& tree) {
    return f < 0 ? nullptr : tree[static_cast<std::size_t>(f)];
  }
};

/// A component in the tree, kept as its object's place and its own place on it.
template <class T>
struct Kept<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  struct Form {
    int object = -1;  ///< -1 for none
    std::size_t component = 0;
  };
  static Form keep(const Ref<T>& c, const TreeObjects& tree) {
    if (!c) return {};
    return {codec_detail::placeIn(tree, c->object()), codec_detail::placeOn(*c)};
  }
  static Ref<T> give(const Form& f, const TreeObjects& tree) {
    if (f.object < 0) return nullptr;
    Component& c = *tree[static_cast<std::size_t>(f.object)]->components()[f.component];
    return static_cast<T*>(&c);
  }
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
