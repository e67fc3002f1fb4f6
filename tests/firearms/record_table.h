#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/level/component_type.h"

namespace gunsim::testing {

/// One field of a kind's record: its name, whether level data sets it, and
/// its default as the state dump writes it.
struct RecordField {
  std::string name;
  bool designer;
  Json value;
};

/// Checks that `type` lists exactly the fields of `expected`, in that order,
/// each designer-set or internal as given and holding its default when fresh.
inline void expectRecord(const ComponentType& type, const std::vector<RecordField>& expected) {
  const auto fresh = type.make();
  ASSERT_EQ(type.fields.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(type.fields[i].name, expected[i].name);
    EXPECT_EQ(type.fields[i].designer, expected[i].designer);
    const Json value = type.fields[i].dump(*fresh);
    if (value.is_number_float()) {
      EXPECT_NEAR(value.get<double>(), expected[i].value.get<double>(), 1e-6);
    } else {
      EXPECT_EQ(value, expected[i].value);
    }
  }
}

}  // namespace gunsim::testing
