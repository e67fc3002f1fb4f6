#include "platform/level/level_json.h"

#include <gtest/gtest.h>

#include <string>

namespace gunsim {
namespace {

std::vector<std::uint8_t> bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

std::string repeated(const std::string& part, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += part;
  return out;
}

std::string lists(std::size_t depth) {
  return repeated("[", depth) + repeated("]", depth);
}

std::string objects(std::size_t depth) {
  return repeated(R"({"a": )", depth) + "1" + repeated("}", depth);
}

// Copying, comparing and printing JSON recurse once per level, so a file deep
// enough would end the game there; the parse itself must not be the one to
// build it.
TEST(LevelJson, NestingPastTheLimitIsRefusedAtTheValueThatGoesTooDeep) {
  const std::string tooDeep = ": level data nests at most 64 lists and objects deep";
  struct Case {
    std::string text;
    std::string refusal;  // "" where it parses
  };
  const Case cases[] = {
      {lists(64), ""},
      {objects(64), ""},
      {lists(65), repeated("/0", 64) + tooDeep},
      {objects(65), repeated("/a", 64) + tooDeep},
      {"[0, 1, " + lists(64) + "]", "/2" + repeated("/0", 63) + tooDeep},
      {R"({"x": [{"y": 2}, )" + objects(63) + "]}", "/x/1" + repeated("/a", 62) + tooDeep},
      // What the probe sent: far past any stack, refused as soon as it is too deep.
      {lists(1'000'000), repeated("/0", 64) + tooDeep},
      {objects(200'000), repeated("/a", 64) + tooDeep},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 80));
    try {
      const Json parsed = parseLevelJson(bytes(c.text));
      EXPECT_EQ(c.refusal, "") << "accepted";
      const Json copy = parsed;
      EXPECT_EQ(copy, parsed);
    } catch (const LevelError& e) {
      EXPECT_EQ(e.what(), c.refusal);
    }
  }
}

}  // namespace
}  // namespace gunsim
