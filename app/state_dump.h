#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace gunsim {

class Component;
class World;
struct FieldInfo;

/// The state of a running game as one JSON object, keys in this order: `time`
/// (seconds), `frame`, `scene`, `prefs` (key to value), `log` (lines) and
/// `objects`: every object of the scene, then of those that survive loads,
/// depth first, each with `path`, `name`, `tag`, `active` (in the scene),
/// `position` (world), `rotation` (world, Euler degrees in level data's
/// order, to a thousandth), `scale` (its own) and `components`, a list of
/// `kind`, `fields` (every field, designer and internal, by name and in
/// declaration order, as its codec writes it), `pendingCalls` (operation name
/// to timed calls waiting) and, for the engine components that have it,
/// `live` (see liveState).
[[nodiscard]] nlohmann::ordered_json stateDump(World& world);

/// One field of a component, as the dump shows it: what its codec writes,
/// with floats written as the shortest decimal that reads back as the same
/// float (0.05, not 0.05000000074505806).
[[nodiscard]] nlohmann::json fieldValue(const FieldInfo& field, const Component& component);

/// One value of a component's `live` state, as the dump shows it, or none when
/// the component keeps no value of that name.
[[nodiscard]] std::optional<nlohmann::json> liveValue(const Component& component,
                                                      std::string_view name);

/// The fields of one component, as in the dump.
[[nodiscard]] nlohmann::ordered_json componentFields(const Component& component);

/// Writes the dump to the file `target`, or to `out` for "-". Returns "" or
/// why the file could not be written.
[[nodiscard]] std::string writeStateDump(World& world, const std::string& target,
                                         std::ostream& out);

}  // namespace gunsim
