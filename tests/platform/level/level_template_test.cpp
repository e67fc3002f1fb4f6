#include "platform/level/level_template.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/game_kinds.h"
#include "app/state_dump.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/level/assets.h"
#include "platform/level/kinds.h"
#include "tests/platform/level/asset_folder.h"

namespace gunsim {
namespace {

// Everything a build decides about a tree, depth first: each object's
// settings, its id counted from the root's, and its components' kinds and
// fields (references show as paths).
nlohmann::ordered_json treeOf(const Object& root) {
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  auto visit = [&](auto& self, const Object& o) -> void {
    nlohmann::ordered_json components = nlohmann::ordered_json::array();
    for (const auto& c : o.components()) {
      components.push_back({{"kind", c->kind()}, {"fields", componentFields(*c)}});
    }
    const glm::vec3 p = o.localPosition(), s = o.localScale();
    const glm::quat r = o.localRotation();
    out.push_back({{"path", o.path()},
                   {"id", o.id() - root.id()},
                   {"tag", o.tag()},
                   {"active", o.activeSelf()},
                   {"layer", o.layer()},
                   {"placement", {p.x, p.y, p.z, r.w, r.x, r.y, r.z, s.x, s.y, s.z}},
                   {"components", components}});
    for (const auto& child : o.children()) self(self, *child);
  };
  visit(visit, root);
  return out;
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each of the game's templates, cloned from its prepared copy, against the
// same template placed alone in a scene, which the loader reads from the
// level data field by field.
TEST(LevelTemplateTest, ACloneIsTheTreeTheLevelDataBuildsForEveryTemplateOfTheGame) {
  const std::filesystem::path game = GUNSIM_TEST_DIR "/../assets";
  testing::AssetFolder folder;
  std::istringstream index(readFile(game / AssetRoot::kIndexName));
  std::vector<std::string> templates;
  for (std::string line; std::getline(index, line);) {
    if (line.empty() || line.front() == '#') continue;
    folder.write(line, readFile(game / line));
    const std::filesystem::path file(line);
    if (file.parent_path() == "templates") templates.push_back(file.stem().string());
  }
  for (const std::string& name : templates) {
    folder.write("scenes/alone_" + name + ".json",
                 R"({"objects": [{"template": ")" + name + "\"}]}");
  }
  Kinds kinds;
  addGameKinds(kinds);
  Assets assets = loadAssets(folder.path(), kinds);
  MemoryPrefs prefs;
  World world(kinds, prefs);
  world.log().setEcho(false);

  ASSERT_GT(templates.size(), 10u);
  for (const std::string& name : templates) {
    SCOPED_TRACE(name);
    const auto read = assets.buildScene("alone_" + name, world);
    ASSERT_EQ(read.size(), 1u);
    const auto cloned = assets.findTemplate(name)->build(world);
    EXPECT_EQ(treeOf(*cloned).dump(1), treeOf(*read.front()).dump(1));
  }
}

}  // namespace
}  // namespace gunsim
