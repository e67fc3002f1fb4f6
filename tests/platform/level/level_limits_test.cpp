/*
 * Asset folders are written from strings, loaded, and the text of the refusal is compared word for
 * word, with "" standing for a folder that loads. Helpers build JSON of a chosen depth or object
 * count, and the tests pass tables of such folders to expectRefusals, which checks them against
 * the fixture's one Kinds. Launcher is a component made for these tests, naming templates in a
 * plain field, in a list and inside a record. The tables work against four limits: 24 levels of
 * objects, 64 levels of JSON, 10000 objects in one template or scene, and 100000 in the folder.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/core/template.h"
#include "platform/level/describe.h"
#include "platform/level/kinds.h"
#include "platform/level/ref_codecs.h"
#include "platform/platform_kinds.h"
#include "tests/platform/level/asset_folder.h"

namespace gunsim {

/// A record holding a template, as a kind's list field might: the loader has
/// to find templates inside it without being told.
struct Drop {
  const Template* what = nullptr;
  std::int32_t weight = 1;
};

// Reading goes through Codec<const Template*>, so a template inside a record takes the same path
// as one named directly by a field, and the cycle test can follow it through "loot".
template <>
struct Codec<Drop> {
  static Drop read(const Json& j, const LoadContext& ctx) {
    // The shape is checked ahead of the lookup of "template". "weight" may be left out and is then
    // 1, the same as the member's default.
    codec_detail::expect(j.is_object() && j.contains("template"), R"({"template": "..."})");
    return {Codec<const Template*>::read(j["template"], ctx),
            j.contains("weight") ? Codec<std::int32_t>::read(j["weight"], ctx) : 1};
  }
  static Json write(const Drop& d) { return {{"template", Codec<const Template*>::write(d.what)}}; }
};

namespace {

// A kind that names templates to build later, in each way a field can.
class Launcher final : public Component {
 public:
  static constexpr const char* kKind = "Launcher";
  // The names given here are the keys that the "fields" of the JSON below use, and they end up in
  // the expected refusals, as in /components/0/fields/shell. Renaming one changes both.
  static void describe(Describe<Launcher>& d) {
    d.field("shell", &Launcher::shell)
        .field("drops", &Launcher::drops)
        .field("loot", &Launcher::loot)
        .field("count", &Launcher::count);
  }
  const Template* shell = nullptr;
  std::vector<const Template*> drops;
  std::vector<Drop> loot;
  // Holds no template. The case with 200 000 lists puts them here, and expects to hear of the
  // depth, not of a list standing where a number belongs.
  std::int32_t count = 0;
};

using Files = std::map<std::string, std::string>;

struct Case {
  const char* shape;
  Files files;
  std::string refusal;  // "" where the folder loads
};

// Holds the kinds the folders are loaded with. GoogleTest makes a new fixture for each test, so a
// registration lasts for one test and is shared by the cases inside it.
class LevelLimitsTest : public ::testing::Test {
 protected:
  LevelLimitsTest() {
    addPlatformKinds(kinds);
    kinds.add<Launcher>();
  }

  void expectRefusals(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.shape);
      // Made anew for each case, so that files of one case can't be loaded, or counted towards the
      // limits, in the next.
      testing::AssetFolder folder;
      for (const auto& [path, text] : c.files) folder.write(path, text);
      EXPECT_EQ(folder.refusal(kinds), c.refusal);
    }
  }

  Kinds kinds;
};

std::string repeated(const std::string& part, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += part;
  return out;
}

// A scene of one object with `levels` levels of children below and including it.
std::string nestedScene(std::size_t levels) {
  // `levels` must be at least 1, since levels - 1 is unsigned and would wrap at 0. Two levels give
  // {"objects": [{"name": "o", "children": [{"name": "o"}]}]}: one opening part, the innermost
  // object, one closing part.
  return R"({"objects": [)" + repeated(R"({"name": "o", "children": [)", levels - 1) +
         R"({"name": "o"})" + repeated("]}", levels - 1) + "]}";
}

// Padded to two digits so that names sort in the order of their numbers up to 99: t09 comes before
// t10, where t9 would come after it. The expected refusals name the exact template at which a
// chain or a sum goes over.
std::string name(const char* stem, std::size_t i) {
  return stem + std::string(i < 10 ? "0" : "") + std::to_string(i);
}

// Templates stem00 .. stem<count-1>, each made by `make(i)`.
template <class Make>
Files templates(const char* stem, std::size_t count, Make make) {
  Files out;
  // Files is a map, so the templates are also written in name order.
  for (std::size_t i = 0; i < count; ++i) out["templates/" + name(stem, i) + ".json"] = make(i);
  return out;
}

// Has no leading ": ", unlike kNestsTooDeep, because it follows either a path inside the file or
// the file name alone. For templates the chain that led there is appended after it.
const std::string kTooDeep =
    "objects nest more than 24 levels deep (each template an object starts from counts as a level)";
const std::string kNestsTooDeep = ": level data nests at most 64 lists and objects deep";

// JSON depth counts lists and objects alike. In a nested scene, object k sits at depth 1 + 2k, so
// the 25th is at 51 and gets as far as the object limit, while the 32nd is at 65 and is refused
// while parsing, hence 31 "/children/0". The value of "count" opens at depth 7, so 58 more lists
// reach 65; "layers" opens at 2, so it takes 63. The sound's lists are never closed, yet the depth
// is what gets reported.
TEST_F(LevelLimitsTest, ObjectsAndValuesNestedPastTheLimitsAreRefusedWhereTheyGoTooDeep) {
  expectRefusals({
      {"24 levels of children", {{"scenes/deep.json", nestedScene(24)}}, ""},
      {"25 levels of children",
       {{"scenes/deep.json", nestedScene(25)}},
       "scenes/deep.json: /objects/0" + repeated("/children/0", 24) + ": " + kTooDeep},
      // Parsed, read and built level by level, these used to end the game.
      {"12 000 levels of children",
       {{"scenes/deep.json", nestedScene(12'000)}},
       "scenes/deep.json: /objects/0" + repeated("/children/0", 31) + kNestsTooDeep},
      {"a field value 200 000 lists deep",
       {{"scenes/deep.json", R"({"objects": [{"name": "o", "components": [{"kind": "Launcher",
          "fields": {"count": )" +
                                 repeated("[", 200'000) + repeated("]", 200'000) + "}}]}]}"}},
       "scenes/deep.json: /objects/0/components/0/fields/count" + repeated("/0", 58) +
           kNestsTooDeep},
      {"a sound recipe 1000 lists deep",
       {{"sounds/deep.json", R"({"length": 1, "layers": )" + repeated("[", 1000)}},
       "sounds/deep.json: /layers" + repeated("/0", 63) + kNestsTooDeep},
      {"templates whose children start from the next, 20 of them",
       templates("t", 20,
                 [](std::size_t i) {
                   // Each link costs two levels, the child and the template it starts from. With
                   // t00 at level 1, t12 stands at 1 + 2 * 12 = 25, the first past 24.
                   return i == 19 ? std::string("{}")
                                  : R"({"children": [{"name": "c", "template": ")" +
                                        name("t", i + 1) + R"("}]})";
                 }),
       "templates/t12.json: " + kTooDeep +
           " through t00 -> t01 -> t02 -> t03 -> t04 -> t05 -> t06 -> t07 -> t08 -> t09 -> "
           "t10 -> t11 -> t12"},
      {"templates each starting from the next, 30 of them",
       templates("b", 30,
                 [](std::size_t i) {
                   // Without a child in between, a link costs one level, so the chain gets as far
                   // as b24, at 1 + 24 = 25.
                   return i == 29 ? std::string("{}")
                                  : R"({"template": ")" + name("b", i + 1) + R"("})";
                 }),
       "templates/b24.json: " + kTooDeep + " through b00 -> b01 -> b02 -> b03 -> b04 -> b05 -> " +
           "b06 -> b07 -> b08 -> b09 -> b10 -> b11 -> b12 -> b13 -> b14 -> b15 -> b16 -> b17 -> " +
           "b18 -> b19 -> b20 -> b21 -> b22 -> b23 -> b24"},
  });
}

// Each child named apart: "<stem>0", "<stem>1", ...
std::string children(const char* stem, std::size_t count, const std::string& rest = "") {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    // `rest` is pasted as raw text after the name, so it has to bring its own leading comma.
    // children("b", 2, R"(, "template": "row")") gives two objects, b0 and b1, that both start
    // from row, without the brackets of a list.
    out += std::string(out.empty() ? "" : ", ") + R"({"name": ")" + stem + std::to_string(i) +
           "\"" + rest + "}";
  }
  return out;
}

// A template of 100 objects, and one of 1 + 99 * 100 + `plain` objects.
Files block(std::size_t plain) {
  // A child that starts from row counts as the root of that row, so it adds 100 objects, not 101.
  // With `plain` at 99 the block builds 1 + 9900 + 99 = 10000 objects. `plain` has to be at least
  // 1, as a comma is written before those children.
  return {
      {"templates/row.json", R"({"children": [)" + children("r", 99) + "]}"},
      {"templates/block.json", R"({"children": [)" + children("b", 99, R"(, "template": "row")") +
                                   ", " + children("p", plain) + "]}"}};
}

// The scene adds a lamp to a block of exactly 10000 objects, so the refusal points at /objects/1.
// In the last case a template builds 1 + 4n objects, n being the size of the one before: 1, 5, 21,
// 85, 341, 1365, 5461, then 21845 at f07, the first past 10000.
TEST_F(LevelLimitsTest, TemplatesAreMeasuredOnceAndRefusedPastTheObjectLimit) {
  Files scene = block(99);
  scene["scenes/range.json"] = R"({"objects": [{"template": "block"}, {"name": "Lamp"}]})";
  // Each of these is checked by building it, so together they are bounded too.
  Files copies = block(99);
  // Block and row make 10100 objects and each copy adds 10000: 90100 after u07, 100100 after u08.
  // No single template is over its own limit here, only the sum.
  for (std::size_t i = 0; i < 9; ++i) {
    copies["templates/" + name("u", i) + ".json"] = R"({"template": "block"})";
  }
  expectRefusals({
      {"10 000 objects", block(99), ""},
      {"10 001 objects", block(100),
       "templates/block.json: builds more than 10000 objects (the templates it starts from "
       "included)"},
      {"a scene past the limit", scene,
       "scenes/range.json: /objects/1: the scene builds more than 10000 objects (the templates "
       "it starts from included)"},
      {"nine templates that are the block", copies,
       "templates/u08.json: the templates and scenes up to here build more than 100000 objects "
       "in all, each built once"},
      // 1.3 KB that would build four million objects, none of them used.
      {"templates of four children each from the one before",
       templates("f", 12,
                 [](std::size_t i) {
                   return i == 0 ? std::string(R"({"components": [{"kind": "Launcher"}]})")
                                 : R"({"children": [)" +
                                       children("c", 4,
                                                R"(, "template": ")" + name("f", i - 1) + "\"") +
                                       "]}";
                 }),
       "templates/f07.json: builds more than 10000 objects (the templates it starts from "
       "included)"},
  });
}

// `fields` is the raw text between the braces of "fields", such as "shell": "gun" with its quotes.
std::string launcher(const std::string& fields) {
  return R"({"components": [{"kind": "Launcher", "fields": {)" + fields + "}}]}";
}

// A chain may run through fields, lists, records, children and the template a file starts from;
// the refusal names the file and the place that close the loop. The brass case is told from brass,
// not from gun, since it comes first by name. The last folder has to load: reaching casing or
// spark by two ways is no loop, nor is a scene object that starts from rifle and also launches
// rifle, because no template leads back to that object.
TEST_F(LevelLimitsTest, ATemplateThatBuildsItselfAgainIsRefusedWhateverTheChain) {
  expectRefusals({
      {"a gun that is its own casing",
       {{"templates/gun.json", launcher(R"("shell": "gun")")}},
       "templates/gun.json: /components/0/fields/shell: template 'gun' builds itself again "
       "(gun -> gun), without end"},
      {"a round whose child drops the gun",
       {{"templates/gun.json", launcher(R"("shell": "round")")},
        {"templates/spark.json", "{}"},
        {"templates/round.json",
         R"({"children": [{"name": "Spark", "components": [{"kind": "Launcher",
            "fields": {"drops": ["spark", "gun"]}}]}]})"}},
       "templates/round.json: /children/0/components/0/fields/drops: template 'gun' builds "
       "itself again (gun -> round -> gun), without end"},
      {"a casing that starts from brass, whose loot is the gun",
       {{"templates/gun.json", launcher(R"("shell": "casing")")},
        {"templates/casing.json", R"({"template": "brass"})"},
        {"templates/brass.json", launcher(R"("loot": [{"template": "gun", "weight": 2}])")}},
       "templates/casing.json: /template: template 'brass' builds itself again "
       "(brass -> gun -> casing -> brass), without end"},
      {"a gun whose magazine starts from a template that fires the gun",
       {{"templates/gun.json", R"({"children": [{"name": "Mag", "template": "mag"}]})"},
        {"templates/mag.json", launcher(R"("shell": "gun")")}},
       "templates/mag.json: /components/0/fields/shell: template 'gun' builds itself again "
       "(gun -> mag -> gun), without end"},
      {"two guns sharing a casing that drops a spark",
       {{"templates/pistol.json", launcher(R"("shell": "casing")")},
        {"templates/rifle.json", launcher(R"("shell": "casing", "drops": ["spark"])")},
        {"templates/casing.json", launcher(R"("loot": [{"template": "spark"}])")},
        {"templates/spark.json", "{}"},
        {"scenes/range.json", R"({"objects": [{"name": "Gun", "template": "rifle",
           "components": [{"kind": "Launcher", "fields": {"shell": "rifle"}}]}]})"}},
       ""},
  });
}

}  // namespace
}  // namespace gunsim
