/*
 * A described component with fixed starting values, which tests put on an object and then read
 * back by field name.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"

namespace gunsim::testing {

/// A component with a field of every kind the dump and `expect field` read.
class Gauge final : public Component {
 public:
  static constexpr const char* kKind = "Gauge";
  static void describe(Describe<Gauge>& d) {
    // `internal` sets `shots` apart from the other fields, yet `expect field` still reads it by
    // name.
    d.field("rounds", &Gauge::rounds)
        .field("speed", &Gauge::speed)
        .field("armed", &Gauge::armed)
        .field("label", &Gauge::label)
        .field("aim", &Gauge::aim)
        .field("partner", &Gauge::partner)
        .field("marks", &Gauge::marks)
        .internal("shots", &Gauge::shots);
  }

  // Tests compare these defaults as text, so changing one breaks their tables.
  std::int32_t rounds = 12;
  float speed = 0.1f;
  bool armed = true;
  // Text that looks like a number, to tell the two apart.
  std::string label = "7";
  glm::vec3 aim{1.0f, 2.0f, 3.0f};
  Ref<Object> partner;
  std::vector<std::int32_t> marks{3, 1, 2};
  std::int32_t shots = 0;
};

}  // namespace gunsim::testing
