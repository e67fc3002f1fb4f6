#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace gunsim {

/// A reference to an object, or to a component on one, that reads as none once
/// that object is destroyed. Designer references are held this way, so code
/// that tests for none skips a target that went away, and code that does not
/// test is handed null, never freed memory.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): reads like a pointer
  Ref(T* target)          // NOLINT(google-explicit-constructor)
      : target_(target), life_(target == nullptr ? nullptr : ownerOf(*target).lifeline()) {
    // Here rather than on the class, so that a member may name a declared kind.
    static_assert(std::is_same_v<T, Object> || std::is_base_of_v<Component, T>,
                  "a Ref names an object or a component");
  }

  /// The target, or null when there is none or it has been destroyed.
  [[nodiscard]] T* get() const { return life_ != nullptr && life_->alive ? target_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  friend bool operator==(const Ref& ref, std::nullptr_t) { return ref.get() == nullptr; }
  friend bool operator==(const Ref& ref, const T* other) { return ref.get() == other; }

 private:
  static Object& ownerOf(T& target) {
    if constexpr (std::is_same_v<T, Object>) {
      return target;
    } else {
      return target.object();
    }
  }

  T* target_ = nullptr;
  std::shared_ptr<const Object::Lifeline> life_;
};

}  // namespace gunsim
