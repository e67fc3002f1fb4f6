/*
 * Finds a component class's fields and operations by name with linear scans, the first match
 * winning, and runs an operation once the argument fits its declared type. The functions that
 * Describe stores read the argument with std::get, so runOperation hands them exactly the
 * alternative they were declared with.
 */
#include "platform/level/component_type.h"

namespace gunsim {

const FieldInfo* ComponentType::field(std::string_view name) const {
  for (const auto& f : fields) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

const OperationInfo* ComponentType::operation(std::string_view name) const {
  for (const auto& op : operations) {
    if (op.name == name) return &op;
  }
  return nullptr;
}

bool runOperation(const OperationInfo& op, Component& target, const Arg& arg) {
  switch (op.arg) {
    case ArgType::none:
      // An argument given to an operation that takes none is dropped, not refused.
      op.run(target, Arg{});
      return true;
    case ArgType::integer:
      if (auto* i = std::get_if<int>(&arg)) {
        op.run(target, *i);
      } else if (auto* f = std::get_if<float>(&arg)) {
        // The cast cuts toward zero: 2.9 runs as 2, -2.9 as -2.
        op.run(target, static_cast<int>(*f));
      } else {
        return false;
      }
      return true;
    case ArgType::number:
      if (auto* f = std::get_if<float>(&arg)) {
        op.run(target, *f);
      } else if (auto* i = std::get_if<int>(&arg)) {
        op.run(target, static_cast<float>(*i));
      } else {
        return false;
      }
      return true;
    case ArgType::text:
      if (!std::holds_alternative<std::string>(arg)) return false;
      op.run(target, arg);
      return true;
  }
  return false;
}

}  // namespace gunsim
