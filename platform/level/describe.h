/*
 * Turns member pointers into the type-erased functions of a ComponentType, so that loading,
 * dumping, keeping and named calls all work through a plain Component reference. Each listing call
 * appends to the ComponentType given to the constructor and returns the builder, so calls chain
 * and their order becomes the declaration order. Codec and Kept do the work for each value type.
 */
#pragma once

#include <string>
#include <type_traits>

#include "platform/level/component_type.h"

namespace gunsim {

/// Filled by a component class's `static void describe(Describe<T>&)`: the one
/// place where its fields (in declaration order) and named operations are listed.
template <class T>
class Describe {
 public:
  explicit Describe(ComponentType& type) : type_(type) {}

  /// A designer field: set by level data, starting from the constructor's value.
  template <class V, class B>
  requires std::is_base_of_v<B, T> Describe& field(std::string name, V B::*member) {
    // A member declared in a base B becomes a member pointer of T, so that add deals with one
    // class only.
    add(std::move(name), static_cast<V T::*>(member), true);
    return *this;
  }

  /// An internal field: never read from level data, shown in the state dump.
  template <class V, class B>
  requires std::is_base_of_v<B, T> Describe& internal(std::string name, V B::*member) {
    add(std::move(name), static_cast<V T::*>(member), false);
    return *this;
  }

  Describe& operation(std::string name, void (T::*fn)()) {
    type_.operations.push_back(
        {std::move(name), ArgType::none, [fn](Component& c, const Arg&) { (self(c).*fn)(); }});
    return *this;
  }
  Describe& operation(std::string name, void (T::*fn)(int)) {
    // std::get throws std::bad_variant_access unless the argument holds an int, so callers go
    // through runOperation, which converts a float first.
    type_.operations.push_back(
        {std::move(name), ArgType::integer,
         [fn](Component& c, const Arg& a) { (self(c).*fn)(std::get<int>(a)); }});
    return *this;
  }
  Describe& operation(std::string name, void (T::*fn)(float)) {
    type_.operations.push_back({std::move(name), ArgType::number, [fn](Component& c, const Arg& a) {
                                  (self(c).*fn)(std::get<float>(a));
                                }});
    return *this;
  }
  Describe& operation(std::string name, void (T::*fn)(std::string)) {
    type_.operations.push_back({std::move(name), ArgType::text, [fn](Component& c, const Arg& a) {
                                  (self(c).*fn)(std::get<std::string>(a));
                                }});
    return *this;
  }

 private:
  // The cast is unchecked: the component must really be a T, as those from this type's `make` are.
  static T& self(Component& c) { return static_cast<T&>(c); }
  static const T& self(const Component& c) { return static_cast<const T&>(c); }

  template <class V>
  void add(std::string name, V T::*member, bool designer) {
    FieldInfo f;
    f.name = std::move(name);
    f.designer = designer;
    f.load = [member](Component& c, const Json& j, const LoadContext& ctx) {
      self(c).*member = Codec<V>::read(j, ctx);
    };
    f.dump = [member](const Component& c) { return Codec<V>::write(self(c).*member); };
    // Internal fields leave `keep` empty, and calling an empty std::function throws.
    // LevelTemplate::prepare asks only fields named in a plan, and readComponent lets none but
    // designer fields in.
    if (designer) {
      f.keep = [member](const Component& c, const TreeObjects& tree) -> KeptValue {
        // Kept's plain form returns a reference into the component, so the closure stores its own
        // Form and no longer needs the component it came from.
        return [member, kept = typename Kept<V>::Form(Kept<V>::keep(self(c).*member, tree))](
                   Component& to, const TreeObjects& into) {
          self(to).*member = Kept<V>::give(kept, into);
        };
      };
    }
    if constexpr (std::is_same_v<V, const AnimClip*>) {
      f.clip = [member](const Component& c) { return self(c).*member; };
    }
    type_.fields.push_back(std::move(f));
  }

  ComponentType& type_;
};

}  // namespace gunsim
