#pragma once

#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace gunsim {

template <class T>
class Describe;

/// On the range: puts back everything downrange that the guns knocked about
/// whenever the player steps to another gun ("CurrentGun" changes). Each of
/// `props` goes back to where it stood when the range opened, at rest, loses
/// what was left on it since (slug marks), and is sent "putBack" with all that
/// is below it. Loading the range again builds it all afresh anyway.
class DownrangeReset final : public Component {
 public:
  static constexpr const char* kKind = "DownrangeReset";
  static void describe(Describe<DownrangeReset>& d);

  std::vector<Ref<Object>> props;  ///< what is put back

  void started() override;
  void tick() override;
  /// Puts every prop back now.
  void putBack();
  [[nodiscard]] std::string check() const override;

 private:
  struct Stand {
    glm::vec3 position;
    glm::quat rotation;
    std::unordered_set<std::uint64_t> parts;  ///< the prop and what was below it
  };

  std::vector<Stand> stands_;
  std::optional<std::int32_t> gun_;
};

}  // namespace gunsim
