#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/arg.h"
#include "platform/level/codec.h"

namespace gunsim {

class Component;
struct AnimClip;

/// A designer field's value taken from one build of a template, given to the
/// same component of another build (`tree`: that build's objects).
using KeptValue = std::function<void(Component&, const TreeObjects& tree)>;

/// One field of a component class, as level data and the state dump see it.
struct FieldInfo {
  std::string name;
  bool designer = true;  ///< designer fields are set by level data; internal ones only dumped
  std::function<void(Component&, const Json&, const LoadContext&)> load;
  std::function<Json(const Component&)> dump;
  /// Takes the value the field has on a component of a built tree (`tree`:
  /// its objects), so that later builds get it without reading level data.
  std::function<KeptValue(const Component&, const TreeObjects& tree)> keep;
  /// For a field that names an animation clip: the clip it holds now.
  std::function<const AnimClip*(const Component&)> clip;
};

/// One operation that can be called by its name (timed calls, messages, controls).
struct OperationInfo {
  std::string name;
  ArgType arg = ArgType::none;
  std::function<void(Component&, const Arg&)> run;
};

/// What the engine knows of a component class: its kind name, how to make one,
/// its fields in declaration order and its named operations.
class ComponentType {
 public:
  std::string kind;
  std::function<std::unique_ptr<Component>()> make;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  /// Whether the class has a `tick` of its own; only those join the tick list.
  bool ticks = true;

  [[nodiscard]] const FieldInfo* field(std::string_view name) const;
  [[nodiscard]] const OperationInfo* operation(std::string_view name) const;
};

/// Runs `op` with `arg`, converting between int and float; a text where a
/// number is wanted, or nothing where an argument is needed, returns false.
bool runOperation(const OperationInfo& op, Component& target, const Arg& arg);

}  // namespace gunsim
