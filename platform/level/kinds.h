#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "platform/level/component_type.h"
#include "platform/level/describe.h"

namespace gunsim {

/// Every component class the game knows, by kind name. A class is added with
/// `add<T>()`; it names itself in `static constexpr const char* kKind` and lists
/// its fields and operations in `static void describe(Describe<T>&)`.
class Kinds {
 public:
  /// Adds T once; a second class under a name already taken is a programming
  /// error and throws std::logic_error naming the kind.
  template <class T>
  const ComponentType& add() {
    if (auto found = byType_.find(typeid(T)); found != byType_.end()) return *found->second;
    if (byName_.find(T::kKind) != byName_.end()) {
      throw std::logic_error(std::string("two component classes call themselves '") + T::kKind +
                             "'");
    }
    auto type = std::make_unique<ComponentType>();
    type->kind = T::kKind;
    type->make = [] { return std::make_unique<T>(); };
    // Without an override, &T::tick names the base class's empty step.
    type->ticks = !std::is_same_v<decltype(&T::tick), void (Component::*)()>;
    Describe<T> describe(*type);
    T::describe(describe);
    const ComponentType& added = *type;
    byType_.emplace(typeid(T), &added);
    byName_.emplace(added.kind, std::move(type));
    return added;
  }

  /// The type of T, added on first use.
  template <class T>
  const ComponentType& of() {
    return add<T>();
  }

  /// The type named `kind`, or null.
  [[nodiscard]] const ComponentType* find(std::string_view kind) const {
    auto found = byName_.find(std::string(kind));
    return found == byName_.end() ? nullptr : found->second.get();
  }

  [[nodiscard]] const std::map<std::string, std::unique_ptr<ComponentType>>& all() const {
    return byName_;
  }

 private:
  std::map<std::string, std::unique_ptr<ComponentType>> byName_;
  std::unordered_map<std::type_index, const ComponentType*> byType_;
};

}  // namespace gunsim
