/*
 * Runs firstDifference on pairs of texts from a table and checks the number of the first differing
 * line, counted from 1, and that line as it stands in both.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/replay_run.h"

namespace gunsim {
namespace {

struct Texts {
  std::string a;
  std::string b;
  std::optional<std::size_t> line;  ///< none: the same
  std::string first;
  std::string second;
};

class FirstDifferenceTest : public ::testing::TestWithParam<Texts> {};

TEST_P(FirstDifferenceTest, NamesTheFirstLineWhereTwoDumpsPart) {
  const Texts& t = GetParam();
  const auto d = firstDifference(t.a, t.b);
  // Has to end the test on a mismatch: past it, a difference found means t.line has a value to
  // dereference.
  ASSERT_EQ(d.has_value(), t.line.has_value());
  if (!d) return;
  EXPECT_EQ(d->line, *t.line);
  EXPECT_EQ(d->first, t.first);
  EXPECT_EQ(d->second, t.second);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FirstDifferenceTest,
    ::testing::Values(Texts{"{\n \"time\": 1\n}", "{\n \"time\": 1\n}", std::nullopt, "", ""},
                      Texts{"", "", std::nullopt, "", ""}, Texts{"a\nb\nc", "a\nx\nc", 2, "b", "x"},
                      Texts{"a\nb", "a", 2, "b", "(the text ends)"},
                      Texts{"a", "a\nb", 2, "(the text ends)", "b"}));

}  // namespace
}  // namespace gunsim
